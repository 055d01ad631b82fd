/*
 * Routes each received block to the handler for the current operation and device kind.
 * DispatchReply restarts the answer wait, then sends the block to the SMS reply handler unless a
 * device operation is running. Otherwise it goes to the DTU branch or the SMS modem branch, which
 * pick a handler by a two-digit reply code. The DTU branch tells serial frames, which begin with
 * "7B", from network frames, which begin with "A881". Handlers enable buttons, show status and
 * boxes, decode records and start follow-ups: Restart, ReadBack or RestartSmsModem. setAccepted
 * stores the restart question in m_restartQuestion, and verified asks it after the read-back.
 */
#include "protocol/ReplyDispatcher.h"

#include "core/Conversions.h"
#include "core/Feedback.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "core/NetworkView.h"
#include "core/Prompter.h"
#include "core/Receiving.h"
#include "core/SmsReplyHandler.h"
#include "params/ParameterCodec.h"
#include "protocol/DeviceSearch.h"
#include "protocol/ParameterOperations.h"
#include "protocol/ReplyWatch.h"
#include "serial/SerialPortSession.h"
#include "store/CodePage.h"

namespace {

// Characters a..b (1-based, inclusive) of the hex text; what lies beyond its end is not there.
QString cut(const QString& hex, qsizetype from, qsizetype to)
{
    // Returns empty for a start before 1, an end before the start, or a start past the end, so a
    // short block yields empty fields rather than garbage.
    if (from < 1 || to < from || from > hex.size())
        return {};
    // Turns the 1-based inclusive range into a 0-based start and length, and mid clips at the end:
    // on "7B9201", cut(3, 4) gives "92" and cut(5, 100) gives "01".
    return hex.mid(from - 1, to - from + 1);
}

// The inner part of "HW(V1.0)": between the first "(" and the first ")", or nothing.
QString inParentheses(const QString& text)
{
    const qsizetype open = text.indexOf(QLatin1Char('('));
    const qsizetype close = text.indexOf(QLatin1Char(')'));
    // A ")" before the first "(" also yields nothing, so "a)b(c)" gives an empty string, not a
    // reversed range.
    if (open < 0 || close < 0 || open > close)
        return {};
    return text.mid(open + 1, close - open - 1);
}

// The records of a read reply: four digits of length from character lengthAt, then that many
// bytes of records (what the block holds of them).
QString records(const QString& hex, qsizetype lengthAt)
{
    // With lengthAt 5, characters 5..8 give the byte count n and the records are characters
    // 9..8+2n: n = 3 means the six hex characters 9..14.
    const int n = Conversions::HexToInt(cut(hex, lengthAt, lengthAt + 3));
    return cut(hex, lengthAt + 4, lengthAt + 3 + 2 * qsizetype(n));
}

struct PinText
{
    int pin;
    int value;
    const char* log;
    const char* status; // nullptr: as the log
    const char* cn;
};

// pinReport takes the first entry that matches both pin and level. Pins 5 and 8 answer the IO set
// (code 05) and pins 6 and 10 answer the IO read (code 07). A level other than 0 or 1 matches no
// entry.
const PinText kPinTexts[] = {
    {5, 0, " IO output status(5 pin):Low", nullptr, "的IO输入状态(5脚)：低电平"},
    {5, 1, " IO output status(5 pin):High", nullptr, "的IO输入状态(5脚)：高电平"},
    {8, 0, " IO output status(8 pin):Low", nullptr, "的IO输入状态(8脚)：低电平"},
    {8, 1, " IO output status(8 pin):High", nullptr, "的IO输入状态(8脚)：高电平"},
    {6, 0, " IO intput status(6 pin):Low", " IO input status(6 pin):Low",
     "的IO输入状态(6脚)：低电平"},
    {6, 1, " IO input status(6 pin):High", nullptr, "的IO的输入状态(6脚)：高电平"},
    {10, 0, " IO input status(10 pin):Low", nullptr, "的IO输入状态(10脚)：低电平"},
    {10, 1, " IO input status(10 pin):High", nullptr, "的IO输入状态(10脚)：高电平"},
};

// Turns the serial receive path off for a while and back to what it was: a reply handled in
// network mode must not switch on the serial receiving that the network mode keeps off.
class ReceivePause
{
public:
    // The earlier state is read before stopping, so the destructor can restore exactly that state.
    explicit ReceivePause(IReceiving& receiving)
        : m_receiving(receiving)
        , m_wasActive(receiving.isActive())
    {
        m_receiving.stop();
    }
    ~ReceivePause()
    {
        // Only a path that was on is switched back on, so a pause taken while receiving was off
        // leaves it off.
        if (m_wasActive)
            m_receiving.start();
    }
    // Copying is refused so that no second destructor can start receiving again.
    ReceivePause(const ReceivePause&) = delete;
    ReceivePause& operator=(const ReceivePause&) = delete;

private:
    IReceiving& m_receiving;
    bool m_wasActive;
};

} // namespace

ReplyDispatcher::ReplyDispatcher(Context context)
    : m(context)
{}

QString ReplyDispatcher::pick(const QString& en, const QString& cn) const
{
    return m.state.pick(en, cn);
}

void ReplyDispatcher::status(const QString& en, const QString& cn)
{
    // Status texts always go to the operation panel, in the language chosen by the state.
    m.feedback.setStatus(StatusPanel::Operation, pick(en, cn));
}

void ReplyDispatcher::enable(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        m.form.setEnabled(QLatin1String(name), true);
}

void ReplyDispatcher::DispatchReply(const QByteArray& block)
{
    // First: a follow-up this reply starts (the restart after a set) waits for its own answer.
    m.watch.replyArrived();
    // The compact hex text is built once and used for all matching below. The logged form is built
    // separately, and only when ShowCommands is on.
    const QString hex = Conversions::BytesToHex(block, false);
    if (m.state.ShowCommands)
        m.feedback.appendLog(QStringLiteral("Receive:") + Conversions::BytesToHex(block, true));

    const QString& op = m.state.CurrentOperation;
    // The names are compared literally, "Restar" included. Any other operation, an empty one too,
    // hands the block to the SMS reply handler.
    const bool deviceOperation = op == QLatin1String("Search") || op == QLatin1String("Read") ||
                                 op == QLatin1String("Set") || op == QLatin1String("Restar") ||
                                 op == QLatin1String("Verify") || op == QLatin1String("Restore");
    if (!deviceOperation) {
        m.sms.handleSmsReply(block);
        return;
    }
    // A DeviceKind other than 0 or 1 drops the block without any message.
    if (m.state.DeviceKind == 0)
        dtuBranch(block, hex);
    else if (m.state.DeviceKind == 1)
        smsModemBranch(hex);
}

// hex is taken by value because a serial reply may be trimmed before its code is read.
void ReplyDispatcher::dtuBranch(const QByteArray& block, QString hex)
{
    // A reply from the network is read whole: its records may hold any byte, braces and bars
    // ("{" 7B, "|" 7C) of a text value too.
    const bool fromNetwork = hex.startsWith(QLatin1String("A881"));
    // "7B" and "7C" are looked for at any character position, not only at byte boundaries.
    const qsizetype start = hex.indexOf(QLatin1String("7B"));
    // Leading bytes before the first "7B" are cut off only when a "7C" also appears. On
    // "00117B92…7C", start is 4 and the text becomes "7B92…". Without a "7C" the untrimmed text
    // matches neither prefix and is ignored.
    if (!fromNetwork && start >= 0 && hex.contains(QLatin1String("7C")))
        hex = hex.mid(start);

    if (hex.startsWith(QLatin1String("7B"))) {
        // The code is the byte right after the opening 7B.
        dtuSerialReply(cut(hex, 3, 4), hex);
    } else if (hex.startsWith(QLatin1String("A881"))) {
        // The answering DTU becomes the target, whatever its reply says.
        m.state.TargetGPRSID = QString::fromLatin1(block.mid(2, 11));
        // Bytes 2..12 give the identifier and bytes 13..16 the zone. The code then sits at byte
        // 17, which is hex characters 35..36.
        m.state.TargetZone = QString::fromLatin1(block.mid(13, 4));
        dtuNetworkReply(cut(hex, 35, 36), hex);
    }
}

void ReplyDispatcher::searchAnswered(const QString& hex, bool smsModem)
{
    // The search loop is stopped before any box is shown for the answer.
    m.search.stopLoop();
    if (smsModem)
        enable({"SpeedButton9", "N12", "RadioButtonDtu", "RadioButtonSmsModem"});
    else
        enable({"RadioButtonDtu", "RadioButtonSmsModem", "SpeedButton9", "N12", "SpeedButton20",
                "SpeedButton21", "SpeedButton22"});

    // The search answer uses the same layout as read records: its length is at characters 5..8 and
    // its ANSI text follows from character 9.
    const int n = Conversions::HexToInt(cut(hex, 5, 8));
    const QString text =
        CodePage::fromAnsi(Conversions::HexToBytes(cut(hex, 9, 8 + 2 * qsizetype(n))));
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    QString hardware = comma < 0 ? QString() : text.left(comma);
    // Without a comma the whole text counts as software and the hardware is empty.
    QString software = comma < 0 ? text : text.mid(comma + 1);
    if (m.state.BrandingCode != kCustomerBranding) {
        // Without the customer branding only the part inside parentheses is kept.
        // "HW(V1.0),SW(V2.3)" gives "V1.0" and "V2.3", while a version with no parentheses becomes
        // empty.
        hardware = inParentheses(hardware);
        software = inParentheses(software);
    }

    IPrompter& boxes = m.feedback.prompter();
    if (smsModem) {
        status(QStringLiteral("Searched SMS Modem Successfully! Hardware:") + hardware +
                   QStringLiteral(",Software:") + software,
               QStringLiteral("成功搜索到SMS Modem！ 硬件：") + hardware +
                   QStringLiteral(",软件：") + software);
        boxes.information(pick(QStringLiteral("Searched SMS Modem Successfully!\r\nHardware:") +
                                   hardware + QStringLiteral(",Software:") + software,
                               QStringLiteral("成功搜索到SMS Modem！\r\n硬件：") + hardware +
                                   QStringLiteral(",软件：") + software));
    } else {
        const QString en = QStringLiteral("Searched DTU Successfully!\r\nHardware:") + hardware +
                           QStringLiteral(",Software:") + software;
        const QString cn = QStringLiteral("成功搜索到DTU！\r\n硬件：") + hardware +
                           QStringLiteral(",软件：") + software;
        status(en, cn);
        boxes.information(pick(en, cn));
    }
    // The search view is updated only after the information box call has returned.
    m.search.showIdle();
    m.search.answered(hardware, software);
}

void ReplyDispatcher::setAccepted(const QString& question, const QString& restarted,
                                  const QString& setDone)
{
    // Receiving waits while the box is open, so the answer to a restart started from it is
    // collected only after the box has closed.
    ReceivePause pause(m.receiving);
    IPrompter& boxes = m.feedback.prompter();
    if (m.state.CurrentOperation == QLatin1String("Set")) {
        // With Verify after set the question waits for the read-back.
        m_restartQuestion = question;
        // When the read-back went out, the question waits for verified. When it did not, the
        // question is asked now.
        if (m.operations.ReadBack())
            return;
        if (boxes.confirm(question))
            m.operations.Restart();
    } else if (m.state.CurrentOperation == QLatin1String("Restar")) {
        boxes.information(restarted);
    } else {
        boxes.information(setDone);
    }
}

void ReplyDispatcher::dtuSerialReply(const QString& code, const QString& hex)
{
    IPrompter& boxes = m.feedback.prompter();
    // Serial DTU codes handled here: 90 answers a search, 92 accepts a set, 93 refuses it, 91
    // carries a read and 99 reports a mode change. Any other code is ignored.
    if (code == QLatin1String("90")) {
        searchAnswered(hex, false);
    } else if (code == QLatin1String("92")) {
        status(QStringLiteral("Set Successfully!"), QStringLiteral("设置成功！"));
        enable({"SpeedButton3", "SpeedButton8", "SpeedButton10"});
        // The work-mode radio buttons are enabled again only in the English interface.
        if (m.state.isEnglish())
            enable({"RadioButtonDtu", "RadioButtonSmsModem"});
        setAccepted(
            pick(QStringLiteral("Set parameters Successfully,Will you restar DTU(Restar will "
                                "exit setting status)？"),
                 QStringLiteral(
                     "参数设置成功，需要现在重启使参数生效吗(重启后会退出参数配置状态)？")),
            pick(QStringLiteral("Restar successfully!"), QStringLiteral("重启成功！")),
            pick(QStringLiteral("Set Successfully!"), QStringLiteral("设置成功！")));
    } else if (code == QLatin1String("93")) {
        status(QStringLiteral("Set Failed!"), QStringLiteral("设置失败！"));
        boxes.warning(
            pick(QStringLiteral("Set parameters Failed!"), QStringLiteral("参数设置失败！")));
    } else if (code == QLatin1String("91") && m.state.CurrentOperation == QLatin1String("Verify")) {
        // During Verify the read reply is compared with what was set, and the form fields are left
        // as they are.
        verified(records(hex, 5));
    } else if (code == QLatin1String("91")) {
        enable({"SpeedButton4", "SpeedButton6", "SpeedButton7", "SpeedButton16", "SpeedButton18",
                "SpeedButton19"});
        const QString read = records(hex, 5);
        // A normal read fills the form and is kept as the last device read, for comparison with a
        // file loaded afterwards.
        ParameterCodec::DecodeParameterRecords(m.form, m.feedback, read);
        m.operations.lastRead().deviceRead(read);
        parametersRead(false);
    } else if (code == QLatin1String("99")) {
        // Characters 7..8 give the new mode. Any value other than 00 or 01 shows nothing.
        const QString mode = cut(hex, 7, 8);
        if (mode == QLatin1String("00")) {
            const QString text = pick(QStringLiteral("Change into Setting mode successfully!"),
                                      QStringLiteral("转换至配置模式成功！"));
            m.feedback.setStatus(StatusPanel::Operation, text);
            boxes.information(text);
        } else if (mode == QLatin1String("01")) {
            status(QStringLiteral("Change into Work mode successfully!"),
                   QStringLiteral("转换至工作模式成功！"));
            boxes.information(pick(QStringLiteral("Change into work mode successfully!"),
                                   QStringLiteral("转换至工作模式成功！")));
        }
    }
}

void ReplyDispatcher::dtuNetworkReply(const QString& code, const QString& hex)
{
    if (code == QLatin1String("81") && m.state.CurrentOperation == QLatin1String("Verify")) {
        // Network records start at character 39, after the identifier, zone and code bytes.
        verified(records(hex, 39));
    } else if (code == QLatin1String("81")) {
        enable({"SpeedButton4", "SpeedButton6", "SpeedButton7", "SpeedButton22"});
        const QString read = records(hex, 39);
        ParameterCodec::DecodeParameterRecords(m.form, m.feedback, read);
        m.operations.lastRead().deviceRead(read);
        parametersRead(false);
    } else if (code == QLatin1String("A0")) {
        status(QStringLiteral("Set  Successfully!"), QStringLiteral("设置成功！"));
        enable({"SpeedButton3", "SpeedButton8", "SpeedButton10"});
        setAccepted(pick(QStringLiteral("Set parameters Successfully,Do you want to restar DTU and "
                                        "become effective?"),
                         QStringLiteral("参数设置成功，需要现在重启使参数生效吗？")),
                    pick(QStringLiteral("Restar DTU successfully!"), QStringLiteral("重启成功！")),
                    pick(QStringLiteral("Set  successfully!"), QStringLiteral("设置成功！")));
    } else if (code == QLatin1String("A1")) {
        // A refused network set only changes the status line, whereas a refused serial set also
        // shows a warning box.
        status(QStringLiteral("Set  Failed!"), QStringLiteral("设置失败！"));
    } else if (code == QLatin1String("05")) {
        status(QStringLiteral("Set IO OK!"), QStringLiteral("设置IO开关量成功！"));
        // The answer to the IO set carries the levels of pins 5 and 8 in its next two bytes.
        pinReport(5, Conversions::HexPairToByte(cut(hex, 39, 40)));
        pinReport(8, Conversions::HexPairToByte(cut(hex, 41, 42)));
    } else if (code == QLatin1String("07")) {
        status(QStringLiteral("IO read OK!"), QStringLiteral("IO读取成功！"));
        // The IO read answer carries the levels of pins 6 and 10 in the same positions.
        pinReport(6, Conversions::HexPairToByte(cut(hex, 39, 40)));
        pinReport(10, Conversions::HexPairToByte(cut(hex, 41, 42)));
    }
}

void ReplyDispatcher::parametersRead(bool alsoLog)
{
    const QString done =
        pick(QStringLiteral("Read parameters Successfully!"), QStringLiteral("参数读取成功！"));
    m.feedback.setStatus(StatusPanel::Operation, done);
    if (alsoLog)
        m.feedback.appendLog(done);
    m.feedback.prompter().information(done);
}

void ReplyDispatcher::verified(const QString& records)
{
    const bool english = m.state.isEnglish();
    const QList<SetVerification::Difference> differences =
        m.operations.verification().compare(records, english, m.feedback);
    // The operation goes back to Set, so a later reply is no longer treated as a read-back.
    m.state.CurrentOperation = QStringLiteral("Set");
    IPrompter& boxes = m.feedback.prompter();
    if (differences.isEmpty()) {
        const QString same = pick(QStringLiteral("Verified: the device holds what was set."),
                                  QStringLiteral("回读校验一致：设备保存的与设置的相同。"));
        m.feedback.setStatus(StatusPanel::Operation, same);
        m.feedback.appendLog(same);
    } else {
        const QString count = QString::number(differences.size());
        m.feedback.setStatus(StatusPanel::Operation,
                             pick(QStringLiteral("Verify failed: %1 field(s) differ!"),
                                  QStringLiteral("回读校验不一致：%1 个字段不同！"))
                                 .arg(count));
        QStringList lines{pick(QStringLiteral("Read back after the set, %1 field(s) differ from "
                                              "what was sent:"),
                               QStringLiteral("设置后回读，%1 个字段与设置的不同："))
                              .arg(count)};
        for (const SetVerification::Difference& d : differences)
            lines << pick(QStringLiteral("%1: sent \"%2\", read back \"%3\""),
                          QStringLiteral("%1：设置为“%2”，回读为“%3”"))
                         .arg(d.field, d.sent, d.readBack);
        for (const QString& line : lines)
            m.feedback.appendLog(line);
        // This pause ends with the else block, so receiving is back on between the warning and the
        // restart question.
        ReceivePause pause(m.receiving);
        boxes.warning(lines.join(QStringLiteral("\r\n")));
    }
    // Then, as after any accepted set, the restart that makes the parameters take effect.
    ReceivePause pause(m.receiving);
    // m_restartQuestion is the question stored by setAccepted for this set.
    if (boxes.confirm(m_restartQuestion))
        m.operations.Restart();
}

void ReplyDispatcher::pinReport(int pin, int value)
{
    for (const PinText& t : kPinTexts) {
        if (t.pin != pin || t.value != value)
            continue;
        const QString prefix = QStringLiteral("DTU:") + m.state.TargetGPRSID;
        const QString cn = QString::fromUtf8(t.cn);
        const QString log = prefix + pick(QString::fromLatin1(t.log), cn);
        const QString shown = prefix + pick(QString::fromLatin1(t.status ? t.status : t.log), cn);
        // The pin level is recorded only for a matched entry. An unknown pin or level leaves the
        // dialog, the log and the status untouched.
        m.networkIo.setPinLevel(pin, value);
        m.networkIo.appendLog(log);
        m.feedback.setStatus(StatusPanel::Operation, shown);
        return;
    }
}

void ReplyDispatcher::smsModemBranch(QString hex)
{
    const qsizetype start = hex.indexOf(QLatin1String("7B"));
    // Unlike the DTU branch, trimming here needs no "7C". A block with no "7B" at all falls
    // through to the return below.
    if (start > 0)
        hex = hex.mid(start);
    if (!hex.startsWith(QLatin1String("7B")))
        return;

    IPrompter& boxes = m.feedback.prompter();
    const QString code = cut(hex, 3, 4);
    if (code == QLatin1String("90")) {
        searchAnswered(hex, true);
    } else if (code == QLatin1String("92")) {
        // The modem counts as not ready from the accepted set until code 9B reports the restart.
        m.state.SmsModemReady = false;
        const QString done =
            pick(QStringLiteral("Set Successfully!"), QStringLiteral("参数设置成功！"));
        m.feedback.setStatus(StatusPanel::Operation, done);
        m.feedback.appendLog(done);
        enable({"SpeedButton11", "SpeedButton12"});
        // The four combo choices are kept so the port can be reconfigured once the modem has
        // restarted with the new settings.
        m.state.SmsModemComChoice = {m.form.itemIndex(QStringLiteral("ComboBox_8")),
                                     m.form.itemIndex(QStringLiteral("ComboBox_9")),
                                     m.form.itemIndex(QStringLiteral("ComboBox_10")),
                                     m.form.itemIndex(QStringLiteral("ComboBox_11"))};
        // The restart is sent at once, with no question, unlike the DTU set.
        m.operations.RestartSmsModem();
    } else if (code == QLatin1String("93")) {
        status(QStringLiteral("Set Failed!"), QStringLiteral("设置失败！"));
        const QString failed =
            pick(QStringLiteral("Set Failed!"), QStringLiteral("参数设置失败！"));
        m.feedback.appendLog(failed);
        boxes.warning(
            pick(QStringLiteral("Set parameters Failed!"), QStringLiteral("参数设置失败！")));
    } else if (code == QLatin1String("91")) {
        enable({"SpeedButton11"});
        ParameterCodec::DecodeSmsModemRecords(m.form, records(hex, 5));
        // An SMS modem read keeps no device parameters for a file loaded afterwards.
        m.operations.lastRead().forget();
        // The Chinese interface also logs it.
        parametersRead(!m.state.isEnglish());
    } else if (code == QLatin1String("9B")) {
        status(QStringLiteral("Set parameters and Restar successfully!"),
               QStringLiteral("参数设置以及重启成功！"));
        const QString done = pick(QStringLiteral("Set parameters and Restar successfully!"),
                                  QStringLiteral("参数设置及重启成功！"));
        m.feedback.appendLog(done);
        boxes.information(done);
        m.state.SmsModemReady = true;
        // Receiving is switched on here because the restart answer marks the end of the modem's
        // setting cycle.
        m.receiving.start();
        const auto& choice = m.state.SmsModemComChoice;
        // The indices are passed in the order of ComboBox_8 to ComboBox_11, as they were stored on
        // code 92.
        m.port.selectLineSettings(choice[0], choice[1], choice[2], choice[3]);
        // Open runs even when Close failed: each reports its own failure.
        m.port.Close();
        m.port.Open();
    }
}
