#pragma once
// NetworkDialog: what the network settings and test dialog (TForm5) does, over its controls as a
// form view: it fills them from the settings when shown, takes them over on OK, connects to the
// chosen relay server, runs the single heartbeat and online check, and starts the IO test. It is
// also the plain form part of the dialog's network view (log, IO levels, last-receive field,
// Connect and DisCon); the receive lamp is the window's.
//
// The dialog speaks English whenever the language is not "CN", its captions and its messages alike.

#include "core/NetworkView.h"

#include <QString>
#include <optional>

class IFeedback;
class IFormView;
class INetworkControl;
class INetworkIo;
class IPrompter;
struct ProgramState;

class NetworkDialog final : public INetworkView
{
public:
    struct Parts
    {
        IFormView& form; // the dialog's controls
        ProgramState& state;
        IFeedback& feedback; // the main window: its message panel
        IPrompter& prompter;
        INetworkControl& control;
        INetworkIo& io;
    };

    explicit NetworkDialog(Parts parts);

    // The dialog is shown: its controls take the settings and the connection state.
    void Show();
    // The protocol list was clicked: Connect is usable with TCP only.
    void ProtocolChosen();
    // The auto switch box changed: the no-answer field and its labels follow it.
    void AutoSwitchChanged();
    // A port field was left: a non-empty field is taken over at once.
    void TcpPortLeft();
    void UdpPortLeft();

    // The buttons.
    void Connect();
    void DisCon();
    void CheckCommunication();
    void CheckOnline();
    void Clear();
    void IoSet();
    void IoRead();
    // Takes the settings over; false when a field holds no number (the dialog stays open then;
    // what was taken over before the failing field stays taken).
    [[nodiscard]] bool Ok();

    // INetworkView, the form part
    void setPinLevel(int pin, int level) override;
    void appendLog(const QString& line) override;
    [[nodiscard]] int logLineCount() const override;
    void clearLog() override;
    void showReceived(const QDateTime& when) override;
    void showConnected(bool connected) override;

private:
    [[nodiscard]] QString pick(const QString& en, const QString& cn) const;
    // The number in a field; an error box naming the text and the focus on the field when it
    // is none.
    [[nodiscard]] std::optional<int> number(const QString& field);
    void portLeft(const QString& field, qint32& setting);
    // A period field raised to the floor; the field shows what is taken.
    [[nodiscard]] std::optional<int> period(const QString& field);

    IFormView& m_form;
    ProgramState& m_state;
    IFeedback& m_feedback;
    IPrompter& m_prompter;
    INetworkControl& m_control;
    INetworkIo& m_io;
};
