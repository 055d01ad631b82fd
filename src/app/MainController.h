#pragma once
// MainController: connects the main window's buttons, menu entries and timers to the device
// logic: the serial poll and the reply dispatcher, the search, the read/set/restore/restart
// operations, the mode switch, the relay connection and the network and options dialogs.

#include "core/ReplySink.h"

#include <QObject>
#include <memory>

class DeviceSearch;
class IClock;
class ParameterFileActions;
class ParameterOperations;
class PortRecovery;
class QtClientSocket;
class QtDatagramSocket;
class RelayConnection;
class ReceiveAssembler;
class ReplyDispatcher;
class ReplyWatch;
class SmsSender;
class TForm1;
class TForm5;
class TForm_ChangeMode;
class TForm_Number;
class TForm_options;
struct ProgramState;

class MainController : public QObject, private IReplySink
{
    Q_OBJECT
public:
    MainController(ProgramState& state, TForm1& window, const IClock& clock);
    ~MainController() override;

    [[nodiscard]] DeviceSearch& search() { return *m_search; }
    [[nodiscard]] ParameterOperations& operations() { return *m_operations; }
    [[nodiscard]] ReplyDispatcher& dispatcher() { return *m_dispatcher; }
    [[nodiscard]] ReplyWatch& replyWatch() { return *m_watch; }
    [[nodiscard]] ReceiveAssembler& receiver() { return *m_assembler; }
    [[nodiscard]] PortRecovery& portRecovery() { return *m_recovery; }
    [[nodiscard]] TForm_ChangeMode& changeModeDialog() { return *m_changeMode; }
    [[nodiscard]] RelayConnection& relay() { return *m_relay; }
    [[nodiscard]] SmsSender& smsSender() { return *m_sms; }
    [[nodiscard]] TForm5& networkDialog() { return *m_networkDialog; }
    [[nodiscard]] TForm_options& optionsDialog() { return *m_optionsDialog; }
    [[nodiscard]] TForm_Number& numberDialog() { return *m_numberDialog; }

private:
    void connectControls();
    // Blocks from the relay reach the dispatcher, which is made after the link they need.
    void DispatchReply(const QByteArray& block) override;
    void showNetworkDialog();
    // A parameter file was loaded: the fields it holds otherwise than the device's last read are
    // marked, and counted in the status panel and the log.
    void showFileDifferences();

    ProgramState& m_state;
    TForm1& m_window;
    QtClientSocket* m_tcp = nullptr;    // child QObject
    QtDatagramSocket* m_udp = nullptr;  // child QObject
    RelayConnection* m_relay = nullptr; // child QObject
    ReplyWatch* m_watch = nullptr;      // child QObject
    PortRecovery* m_recovery = nullptr; // child QObject
    std::unique_ptr<ParameterOperations> m_operations;
    std::unique_ptr<ParameterFileActions> m_files;
    DeviceSearch* m_search = nullptr; // child QObject
    SmsSender* m_sms = nullptr;       // child QObject
    std::unique_ptr<ReplyDispatcher> m_dispatcher;
    ReceiveAssembler* m_assembler = nullptr;  // child QObject
    TForm_ChangeMode* m_changeMode = nullptr; // child of the window
    TForm5* m_networkDialog = nullptr;        // child of the window
    TForm_options* m_optionsDialog = nullptr; // child of the window
    TForm_Number* m_numberDialog = nullptr;   // child of the window
};
