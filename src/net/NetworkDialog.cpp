/*
 * Drives the network settings dialog through an IFormView. Show copies the ProgramState fields
 * into the controls, the port-leave handlers and Ok copy them back, and the buttons hand work to
 * INetworkControl and INetworkIo. Every numeric field goes through number, which turns text that
 * is not a plain decimal integer into an error box and puts the focus on that field; period also
 * raises values below Settings::kMinPeriodSeconds. The INetworkView overrides are the write side
 * the connection uses: pin lists, the log memo, the last-receive field and the Connect/DisCon
 * enabled state.
 */
#include "net/NetworkDialog.h"

#include "core/Feedback.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/NetworkIo.h"
#include "core/OperationError.h"
#include "core/Prompter.h"
#include "core/WindowRules.h"
#include "net/LocalTimeText.h"
#include "net/NetworkControl.h"
#include "net/NetworkDialogCatalogue.h"
#include "store/Settings.h"

#include <array>

namespace C = NetworkDialogCatalogue;

namespace {

// Pairs a pin number with the designer name of its level list; the reference binds to a
// namespace-scope catalogue string, which has static storage, so the array holds no copy.
struct PinList
{
    int pin;
    const QString& list;
};

// The pins the IO replies name, and the level list of each.
const std::array<PinList, 4> kPins{{
    {5, C::Out5},
    {8, C::Out8},
    {6, C::In6},
    {10, C::In10},
}};

// The query the CheckOnline button sends as a SendData payload.
const QByteArray kCheckOnline = QByteArrayLiteral("CheckOnLine?");

} // namespace

NetworkDialog::NetworkDialog(Parts parts)
    : m_form(parts.form)
    , m_state(parts.state)
    , m_feedback(parts.feedback)
    , m_prompter(parts.prompter)
    , m_control(parts.control)
    , m_io(parts.io)
{}

// The argument order swaps here: callers pass English first, while pickCn takes Chinese first.
QString NetworkDialog::pick(const QString& en, const QString& cn) const
{
    return m_state.pickCn(cn, en);
}

void NetworkDialog::Show()
{
    m_form.setText(C::Heartbeat, QString::number(m_state.HeartInterval));
    // Any protocol text other than "UDP" selects the TCP entry.
    m_form.setItemIndex(C::Protocol, m_state.Protocol == QLatin1String("UDP") ? C::kProtocolUdp
                                                                              : C::kProtocolTcp);
    m_form.setText(C::TcpPort, QString::number(m_state.TcpPort));
    m_form.setText(C::UdpPort, QString::number(m_state.UdpPort));
    m_form.setChecked(C::HeartbeatEnabled, m_state.HeartEnabled);
    m_form.setChecked(C::AutoSwitch, m_state.AutoChange);
    // Setting the box is a click: its rule follows (the in-memory form has no events).
    AutoSwitchChanged();
    m_form.setText(C::NoAnswer, QString::number(m_state.NoBackTimes));
    m_form.setChecked(C::OnlineEnabled, m_state.CheckOnlineEnabled);
    m_form.setText(C::Online, QString::number(m_state.CheckOnlineInterval));
    // CurrentServer 1 selects the first entry; any other value, 0 included, selects the second.
    m_form.setItemIndex(C::Server, m_state.CurrentServer == 1 ? C::kServerNo1 : C::kServerNo2);
    // Connect and DisCon follow the live connection, not a stored setting.
    showConnected(m_control.isConnected());
}

void NetworkDialog::ProtocolChosen()
{
    // Only the list position is read here; the Protocol setting itself changes only on Ok.
    m_form.setEnabled(C::ConnectButton, m_form.itemIndex(C::Protocol) == C::kProtocolTcp);
}

void NetworkDialog::AutoSwitchChanged()
{
    const bool on = m_form.checked(C::AutoSwitch);
    // The field's own label (from FormCatalogue::labelName), the field and its trailing "Times"
    // label are switched together.
    for (const QString& name :
         {FormCatalogue::labelName(C::NoAnswer), C::NoAnswer, C::NoAnswerTimes})
        m_form.setEnabled(name, on);
}

std::optional<int> NetworkDialog::number(const QString& field)
{
    const QString text = m_form.text(field);
    bool ok = false;
    // toInt with base 10 fails on empty text and on values outside the int range, so both reach
    // the error box.
    const int value = text.toInt(&ok, 10);
    // toInt ignores surrounding spaces, so the trimmed comparison is what rejects them: "80" gives
    // 80, while " 80" fails. A sign is accepted, so "-5" passes as -5.
    if (ok && text.trimmed() == text)
        return value;
    // Both texts name the rejected input; the English one comes from OperationError, and the
    // Chinese one is built here.
    m_prompter.error(pick(OperationError::notAnInteger(text).message(),
                          QStringLiteral("'%1'不是有效的整数值").arg(text)));
    m_form.focus(field);
    return std::nullopt;
}

void NetworkDialog::portLeft(const QString& field, qint32& setting)
{
    // An emptied field changes nothing and shows no error. Non-empty text that is no number shows
    // the error box and keeps the old setting.
    if (m_form.text(field).isEmpty())
        return;
    if (const auto value = number(field))
        setting = *value;
}

void NetworkDialog::TcpPortLeft()
{
    portLeft(C::TcpPort, m_state.TcpPort);
}

void NetworkDialog::UdpPortLeft()
{
    portLeft(C::UdpPort, m_state.UdpPort);
}

void NetworkDialog::Connect()
{
    // Any current connection or attempt is dropped first, even when the checks below then fail.
    m_control.Disconnect();
    const bool first = m_form.itemIndex(C::Server) == C::kServerNo1;
    // The chosen server becomes current before its address is checked, so it stays current even
    // when that address is blank.
    m_state.CurrentServer = first ? 1 : 2;
    const QString& host = first ? m_state.ServerIP : m_state.ServerIP2;
    if (host.isEmpty()) {
        m_prompter.warning(first ? pick(QStringLiteral("Server1 IP can not be blank!"),
                                        QStringLiteral("服务器一IP不能为空！"))
                                 : pick(QStringLiteral("Server2 IP can not be blank!"),
                                        QStringLiteral("服务器二IP不能为空！")));
        return;
    }
    // The stored port is kept in step with the field by TcpPortLeft; the field text is still
    // parsed again below for the actual connect.
    if (m_state.TcpPort == 0) {
        m_prompter.warning(pick(QStringLiteral("Server Port can not be blank!"),
                                QStringLiteral("服务器端口不能为空！")));
        m_form.focus(C::TcpPort);
        return;
    }
    // A field that holds no port, or a port the connection cannot take, fails at once.
    bool ok = false;
    const QString text = m_form.text(C::TcpPort);
    const int port = text.toInt(&ok, 10);
    if (ok && text.trimmed() == text && m_control.Connect(host, port))
        return;
    // The same failure text goes to the warning box and to the operation panel.
    const QString failed = pick(QStringLiteral("Connect error!"), QStringLiteral("连接出错！"));
    m_prompter.warning(failed);
    m_feedback.setStatus(StatusPanel::Operation, failed);
}

void NetworkDialog::DisCon()
{
    m_control.Disconnect();
}

void NetworkDialog::CheckCommunication()
{
    m_control.HeartbeatTick();
}

void NetworkDialog::CheckOnline()
{
    m_control.NetworkSend(PayloadKind::SendData, kCheckOnline);
}

void NetworkDialog::Clear()
{
    clearLog();
}

void NetworkDialog::IoSet()
{
    const int out5 = m_form.itemIndex(C::Out5);
    const int out8 = m_form.itemIndex(C::Out8);
    // The value is defined for chosen levels only: nothing is sent before both are chosen.
    if (out5 < 0 || out8 < 0) {
        m_prompter.warning(pick(QStringLiteral("Please choose the levels of both outputs first!"),
                                QStringLiteral("请先选择两个输出的电平！")));
        return;
    }
    // Each list holds Low at 0 and High at 1, so the two digits encode the outputs: out5 High with
    // out8 Low gives 1*10+0 = 10, and both High gives 11.
    m_io.SetIo(out5 * 10 + out8);
}

void NetworkDialog::IoRead()
{
    m_io.ReadIo();
}

std::optional<int> NetworkDialog::period(const QString& field)
{
    auto value = number(field);
    // A value below the floor is replaced and written back into the field. Text that is no number
    // returns nothing and leaves the field as typed.
    if (value && *value < Settings::kMinPeriodSeconds) {
        value = Settings::kMinPeriodSeconds;
        m_form.setText(field, QString::number(*value));
    }
    return value;
}

bool NetworkDialog::Ok()
{
    m_state.Protocol = m_form.itemIndex(C::Protocol) == C::kProtocolTcp ? QStringLiteral("TCP")
                                                                        : QStringLiteral("UDP");
    // A bad TCP port returns before the status panel or the check boxes are touched.
    const auto tcpPort = number(C::TcpPort);
    if (!tcpPort)
        return false;
    m_state.TcpPort = *tcpPort;
    const auto udpPort = number(C::UdpPort);
    if (!udpPort)
        return false;
    m_state.UdpPort = *udpPort;
    // The protocol status is shown only once both ports are taken.
    m_feedback.setStatus(StatusPanel::Operation, WindowRules::NetworkProtocolStatus(m_state));

    // The three boxes are stored before NoAnswer is parsed, so they are kept even when that field
    // fails.
    m_state.AutoChange = m_form.checked(C::AutoSwitch);
    m_state.HeartEnabled = m_form.checked(C::HeartbeatEnabled);
    m_state.CheckOnlineEnabled = m_form.checked(C::OnlineEnabled);
    const auto noAnswer = number(C::NoAnswer);
    if (!noAnswer) {
        // The timers were switched with their boxes before the failing field.
        m_control.applyTimers();
        return false;
    }
    m_state.NoBackTimes = *noAnswer;

    const auto heartbeat = period(C::Heartbeat);
    if (heartbeat)
        m_state.HeartInterval = *heartbeat;
    // The online period is read only when the heartbeat period was good, so at most one error box
    // appears per Ok.
    const auto online = heartbeat ? period(C::Online) : std::nullopt;
    if (online)
        m_state.CheckOnlineInterval = *online;
    // Timers are applied whenever NoAnswer passed, even if a period failed, using whatever
    // intervals are stored at that point.
    m_control.applyTimers();
    return heartbeat && online;
}

void NetworkDialog::setPinLevel(int pin, int level)
{
    // A pin not in kPins changes nothing; level is used as the list index as given.
    for (const PinList& p : kPins) {
        if (p.pin == pin)
            m_form.setItemIndex(p.list, level);
    }
}

void NetworkDialog::appendLog(const QString& line)
{
    const QString text = m_form.text(C::Log);
    // Lines are joined by newlines with no trailing one, which the count in logLineCount depends
    // on.
    m_form.setText(C::Log, text.isEmpty() ? line : text + QLatin1Char('\n') + line);
}

int NetworkDialog::logLineCount() const
{
    const QString text = m_form.text(C::Log);
    // Newlines plus one: "a\nb" gives 2; an empty memo gives 0.
    return text.isEmpty() ? 0 : int(text.count(QLatin1Char('\n'))) + 1;
}

void NetworkDialog::clearLog()
{
    m_form.setText(C::Log, QString());
}

void NetworkDialog::showReceived(const QDateTime& when)
{
    m_form.setText(C::LastReceive, LocalTimeText(when));
}

void NetworkDialog::showConnected(bool connected)
{
    // The two buttons are set opposite to each other.
    m_form.setEnabled(C::ConnectButton, !connected);
    m_form.setEnabled(C::DisConButton, connected);
}
