#pragma once
// MainController: connects the main window's buttons, menu entries and timers to the device
// logic: the serial poll and the reply dispatcher, the search, the read/set/restore/restart
// operations and the mode switch.

#include <QObject>
#include <memory>

class DeviceSearch;
class IClock;
class ParameterFileActions;
class ParameterOperations;
class PortRecovery;
class ReceiveAssembler;
class ReplyDispatcher;
class ReplyWatch;
class SmsTextLogger;
class TForm1;
class TForm_ChangeMode;
class UnconnectedNetwork;
struct ProgramState;

class MainController : public QObject
{
    Q_OBJECT
public:
    MainController(ProgramState& state, TForm1& window, const IClock& clock);
    ~MainController() override;

    [[nodiscard]] DeviceSearch& search() { return *m_search; }
    [[nodiscard]] ParameterOperations& operations() { return *m_operations; }
    [[nodiscard]] ReplyDispatcher& dispatcher() { return *m_dispatcher; }
    [[nodiscard]] ReplyWatch& replyWatch() { return *m_watch; }
    [[nodiscard]] PortRecovery& portRecovery() { return *m_recovery; }
    [[nodiscard]] TForm_ChangeMode& changeModeDialog() { return *m_changeMode; }

private:
    void connectControls();

    ProgramState& m_state;
    TForm1& m_window;
    std::unique_ptr<UnconnectedNetwork> m_network;
    ReplyWatch* m_watch = nullptr;      // child QObject
    PortRecovery* m_recovery = nullptr; // child QObject
    std::unique_ptr<ParameterOperations> m_operations;
    std::unique_ptr<ParameterFileActions> m_files;
    DeviceSearch* m_search = nullptr; // child QObject
    std::unique_ptr<SmsTextLogger> m_sms;
    std::unique_ptr<ReplyDispatcher> m_dispatcher;
    std::unique_ptr<ReceiveAssembler> m_assembler;
    TForm_ChangeMode* m_changeMode = nullptr; // child of the window
};
