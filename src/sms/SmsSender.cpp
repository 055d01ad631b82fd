/*
 * Runs SMS sending from the page's controls, either to one number or as a group run through the
 * entries of the target number box. Send checks the form and modem state, prepares a group run
 * (first entry, progress bar, step timer interval), locks the controls and calls sendOne, which
 * builds the frame with SmsFrame::Build and writes it to the link. A run moves on in two ways:
 * through handleSmsReply, when a report names the number just sent to, or through Tick, when the
 * step timer fires first. Both end in next, completed or stopped. m_running, m_sentTo and the
 * state's GroupStopRequested carry the run between these calls.
 */
#include "sms/SmsSender.h"

#include "core/Conversions.h"
#include "core/Feedback.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/Link.h"
#include "core/Prompter.h"
#include "sms/SmsFrame.h"

#include <QTimer>
#include <algorithm>
#include <climits>

namespace {

const QString kProtocol = QStringLiteral("ComboBoxSmsProtocol");
const QString kDataType = QStringLiteral("ComboBoxSmsDataType");
const QString kNumber = QStringLiteral("ComboBoxTargetNumber");
const QString kNumberEdit = QStringLiteral("ButtonNumberEdit");
const QString kMessage = QStringLiteral("MemoSmsMessage");
const QString kGroupSend = QStringLiteral("CheckBoxGroupSend");
const QString kInterval = QStringLiteral("EditSmsInterval");
const QString kNewVersion = QStringLiteral("CheckBoxNewVersion");
const QString kShowCode = QStringLiteral("CheckBoxShowCode");
const QString kSend = QStringLiteral("ButtonSmsSend");
const QString kProgress = QStringLiteral("ProgressBarSms");

// What a run locks: Stop, the message text and the new version and show code boxes stay usable.
const QString kLocked[] = {kSend,     kNumber,     kGroupSend, kDataType,
                           kProtocol, kNumberEdit, kInterval};

struct RefusalText
{
    SmsFrame::Refusal refusal;
    const char* en;
    const char* cn;
};

// sendOne looks up the warning for a refusal here; every refusal but None has exactly one entry.
const RefusalText kRefusals[] = {
    {SmsFrame::Refusal::NumberNotInCodePage, "Target number holds characters that can not be sent!",
     "目标手机号码含有无法发送的字符！"},
    {SmsFrame::Refusal::NumberTooLong, "Target number is too long!", "目标手机号码太长！"},
    {SmsFrame::Refusal::TextNotInCodePage,
     "Message holds characters that can not be sent as ASCII: choose UCS2!",
     "信息内容含有无法以ASCII发送的字符，请选择UCS2！"},
    {SmsFrame::Refusal::TextNotHex, "Message must be hex digits for the data type HEX!",
     "数据类型为HEX时信息内容必须为十六进制数字！"},
    {SmsFrame::Refusal::TextTooLong, "Message is too long!", "信息内容太长！"},
};

} // namespace

SmsSender::SmsSender(ProgramState& state, IFormView& form, IFeedback& feedback, ILink& serial,
                     QTimer& step, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_form(form)
    , m_feedback(feedback)
    , m_serial(serial)
    , m_step(step)
    , m_text(state, feedback)
{}

QString SmsSender::pick(const QString& en, const QString& cn) const
{
    return m_state.pick(en, cn);
}

bool SmsSender::groupSend() const
{
    return m_form.checked(kGroupSend);
}

void SmsSender::Send()
{
    // Set before the checks, so it names SMS even when Send stops at a warning.
    m_state.CurrentOperation = QStringLiteral("SMS");
    IPrompter& boxes = m_feedback.prompter();
    if (m_form.text(kNumber).isEmpty() || m_form.text(kMessage).isEmpty()) {
        boxes.warning(pick(QStringLiteral("Target number or message can not be null!"),
                           QStringLiteral("目标手机号码或信息内容不能为空！")));
        return;
    }
    // While SmsModemReady is false nothing can be sent; Stop sets it back to true.
    if (!m_state.SmsModemReady) {
        boxes.warning(pick(
            QStringLiteral("SMS modem is Configuration status,you can not send message!"),
            QStringLiteral("当前SMS modem处于配置状态，如果你在读取或设置参数状态后，请重启它！")));
        return;
    }
    if (groupSend()) {
        const int count = int(m_form.items(kNumber).size());
        // A run starts at the list's first entry: without one there is nobody to send to.
        if (count == 0) {
            boxes.warning(pick(QStringLiteral("The number list is empty: group sending has nobody "
                                              "to send to!"),
                               QStringLiteral("号码列表为空，群发没有发送对象！")));
            return;
        }
        // The run begins at the first entry, and the bar shows position 1 of count.
        m_form.setItemIndex(kNumber, 0);
        m_form.setPosition(kProgress, 1, count);
        m_form.setVisible(kProgress, true);
        bool ok = false;
        int seconds = m_form.text(kInterval).trimmed().toInt(&ok);
        // A non-number or a value below the minimum is replaced by the minimum and written back
        // into the field, so the page shows the interval in use.
        if (!ok || seconds < kMinIntervalSeconds) {
            seconds = kMinIntervalSeconds;
            m_form.setText(kInterval, QString::number(seconds));
        }
        // A huge interval must not wrap round.
        m_step.setInterval(std::min(seconds, INT_MAX / 1000) * 1000);
    }
    // lock also starts the step timer; for a single send, sendOne stops it again.
    lock(true);
    // Cleared so a stop request from an earlier run does not end this one at its first step.
    m_state.GroupStopRequested = false;
    m_running = true;
    // The first message goes out at once, and the rest follow on reports or timer ticks; a refusal
    // has already ended the run inside sendOne.
    sendOne();
}

bool SmsSender::sendOne()
{
    // Indices are clamped into the enums' ranges, so a box with no selection, index -1, gives
    // TypeB or Hex.
    const SmsFrame::Message message{
        SmsFrame::Protocol(std::clamp(m_form.itemIndex(kProtocol), 0, 1)),
        m_form.checked(kNewVersion),
        SmsFrame::DataType(std::clamp(m_form.itemIndex(kDataType), 0, 2)),
        m_form.text(kNumber),
        m_form.text(kMessage),
    };
    const SmsFrame::Built built = SmsFrame::Build(message);
    if (built.refusal != SmsFrame::Refusal::None) {
        // Nothing goes out as '?' or as a wrong byte: the run ends here.
        endRun();
        // Only the entry matching the refusal is shown.
        for (const RefusalText& r : kRefusals) {
            if (r.refusal == built.refusal)
                m_feedback.prompter().warning(
                    pick(QString::fromUtf8(r.en), QString::fromUtf8(r.cn)));
        }
        return false;
    }
    // The write's outcome is not looked at: the serial layer reports its own failures.
    (void)m_serial.send(built.frame);
    // Kept so handleSmsReply can tell the report on this message from a late one.
    m_sentTo = message.number;
    // Set again because messages sent by next do not pass through Send.
    m_state.CurrentOperation = QStringLiteral("SMS");
    const QString sending =
        pick(QStringLiteral("Sending message......"), QStringLiteral("正在发送信息......"));
    m_feedback.setStatus(StatusPanel::Operation, sending);
    m_feedback.appendLog(sending);
    const QString hex = Conversions::BytesToHex(built.frame, true);
    if (m_state.ShowCommands)
        m_feedback.appendLog(QStringLiteral("Sending:") + hex);
    if (m_form.checked(kShowCode))
        m_feedback.appendLog(QStringLiteral("(HEX:)") + hex);
    // A single send needs no timer; in a run the timer is restarted if a report stopped it, so
    // each message gets a full interval before Tick moves on.
    if (!groupSend())
        m_step.stop();
    else if (!m_step.isActive())
        m_step.start();
    return true;
}

void SmsSender::lock(bool locked)
{
    for (const QString& name : kLocked)
        m_form.setEnabled(name, !locked);
    // The timer follows the lock: running while the controls are locked, stopped once they are
    // freed.
    locked ? m_step.start() : m_step.stop();
}

void SmsSender::Stop()
{
    // Read before m_running is cleared below; only a group run that was under way gets the stopped
    // messages.
    const bool runWasOn = m_running && groupSend();
    lock(false);
    m_state.GroupStopRequested = true;
    // Stop also frees a modem held in configuration status, so Send is allowed again.
    m_state.SmsModemReady = true;
    m_running = false;
    // The run ends now, whether or not the modem still reports on the message under way (a
    // report that comes is shown, and moves nothing on).
    if (runWasOn)
        stopped();
}

void SmsSender::endRun()
{
    lock(false);
    m_state.GroupStopRequested = true;
    // Shared by completed, stopped and a refusal in sendOne; the progress bar is hidden only here.
    m_form.setVisible(kProgress, false);
    m_running = false;
}

void SmsSender::completed()
{
    // Shows the bar full, count of count, before endRun hides it.
    m_form.setPosition(kProgress, int(m_form.items(kNumber).size()),
                       int(m_form.items(kNumber).size()));
    endRun();
    const QString done = pick(QStringLiteral("Group Messages be Sent completely!"),
                              QStringLiteral("短信群发完毕！"));
    m_feedback.appendLog(done);
    m_feedback.setStatus(StatusPanel::Operation, done);
}

void SmsSender::stopped()
{
    endRun();
    m_feedback.appendLog(pick(QStringLiteral("Group Messages sending be stopped!"),
                              QStringLiteral("短信群发过程中被中止！")));
    m_feedback.setStatus(StatusPanel::Operation,
                         pick(QStringLiteral("Group Messages sending be stopped!"),
                              QStringLiteral("短信群发过程中补中止！")));
}

void SmsSender::next()
{
    const int count = int(m_form.items(kNumber).size());
    // The bar counts from 1, so after the entry at index 0 the next index is 1 and the bar shows 2
    // of count.
    const int index = m_form.itemIndex(kNumber) + 1;
    m_form.setItemIndex(kNumber, index);
    m_form.setPosition(kProgress, index + 1, count);
    sendOne();
}

void SmsSender::handleSmsReply(const QByteArray& block)
{
    // Blocks not starting with the report's 0x7B go to the text logger and leave the run alone.
    if (!block.startsWith('\x7B')) {
        m_text.handleSmsReply(block);
        return;
    }
    const SmsFrame::Report report = SmsFrame::ReadReport(block, m_form.checked(kNewVersion));
    // An empty result equals neither code, so a report cut short is not logged but can still end
    // or advance a send below.
    if (report.result == 0x01 || report.result == 0x02) {
        const bool sent = report.result == 0x01;
        const QString en = QStringLiteral("Send to:") + report.number +
                           (sent ? QStringLiteral(" Successfully") : QStringLiteral(" Failed"));
        const QString cn = QStringLiteral("发送至") + report.number +
                           (sent ? QStringLiteral("成功！") : QStringLiteral("失败！"));
        // The log line adds an exclamation mark to the English text; the status panel shows it
        // without one.
        m_feedback.appendLog(pick(en + QLatin1Char('!'), cn));
        m_feedback.setStatus(StatusPanel::Operation, pick(en, cn));
    }
    // Outside a group run any report, whatever its number, ends the single send and frees the
    // controls.
    if (!groupSend()) {
        lock(false);
        m_state.GroupStopRequested = true;
        m_running = false;
        return;
    }
    // In a run only the report on the message under way moves on: a late one, after the step
    // timer has sent the next message or after Stop, is shown and nothing more.
    if (!m_running || report.number != m_sentTo)
        return;
    // Stopped so Tick cannot advance the run a second time for this message; sendOne starts it
    // again for the next one.
    m_step.stop();
    const int count = int(m_form.items(kNumber).size());
    // At the last entry the run completes; otherwise it moves to the next entry unless a stop was
    // requested.
    if (m_form.itemIndex(kNumber) >= count - 1)
        completed();
    else if (!m_state.GroupStopRequested)
        next();
    else
        stopped();
}

void SmsSender::Tick()
{
    // Reached when the step interval passes with no matching report; the run then advances just as
    // it would on a report.
    if (!groupSend() || !m_running)
        return;
    const int count = int(m_form.items(kNumber).size());
    if (m_form.itemIndex(kNumber) >= count - 1)
        completed();
    else if (m_state.GroupStopRequested)
        stopped();
    else
        next();
}
