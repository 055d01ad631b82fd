// The sending page on the in-memory window: single messages and group runs over the number list,
// moved on by the modem's reports or by the step timer, Stop, the refusals, and the texts of
// both languages.
#include "sms/SmsSender.h"

#include "FakeNetwork.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"

#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

// The three numbers a group run walks through in order; item 0 is the target of a single send.
const QStringList kList{QStringLiteral("13800000001"), QStringLiteral("13800000002"),
                        QStringLiteral("13800000003")};

// Builds a report as the sender reads it: 0x7B, 0x80 plus the number's length, the number, content
// length 3, the result byte, 0x7D; the explicit sizes keep the zero byte a C string would stop at.
QByteArray report(const QString& number, char result)
{
    return QByteArray("\x7B", 1) + char(0x80 + number.size()) + number.toLatin1() +
           QByteArray("\x00\x03", 2) + result + '\x7D';
}

// The page in memory with its serial link and step timer, in a language.
struct PageRig
{
    // Sets what a send needs: the language, the modem out of configuration status, DeviceKind 1,
    // the list with its first number chosen, and the text "abc".
    explicit PageRig(bool english = false)
        : form(english)
    {
        state.Language = QLatin1String(english ? "EN" : "CN");
        state.SmsModemReady = true;
        state.DeviceKind = 1;
        form.setItems(QStringLiteral("ComboBoxTargetNumber"), kList);
        form.setItemIndex(QStringLiteral("ComboBoxTargetNumber"), 0);
        form.setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("abc"));
    }
    void group(bool on = true) { form.setChecked(QStringLiteral("CheckBoxGroupSend"), on); }
    // The operation panel is the status slot the sender writes its progress and results to.
    [[nodiscard]] QString panel() const { return feedback.panels[size_t(StatusPanel::Operation)]; }
    [[nodiscard]] QString target() const
    {
        return form.text(QStringLiteral("ComboBoxTargetNumber"));
    }
    // Reads back each frame's number by taking, after the first two bytes, as many bytes as the
    // low six bits of the length byte give.
    [[nodiscard]] QStringList sentTo() const
    {
        QStringList numbers;
        for (const QByteArray& f : serial.sent)
            numbers << QString::fromLatin1(f.mid(2, quint8(f.at(1)) & 0x3F));
        return numbers;
    }
    // A disabled Send button is what marks the page as locked while a message is under way.
    [[nodiscard]] bool locked() const { return !form.enabled(QStringLiteral("ButtonSmsSend")); }

    ProgramState state;
    MemoryForm form;
    RecordingFeedback feedback;
    FakeLink serial{LinkKind::Com};
    QTimer step;
    // Declared last so that everything it is handed is constructed before it and destroyed after
    // it.
    SmsSender sender{state, form, feedback, serial, step};
};

// TEST_F gets one rig per test, while PageRig alone can be built again for each language inside a
// loop.
struct Page : PageRig, ::testing::Test
{};

TEST_F(Page, ASingleMessageGoesOutAndItsReportUnlocksThePage)
{
    sender.Send();
    ASSERT_EQ(serial.sent.size(), 1);
    EXPECT_EQ(serial.sent[0], QByteArray("\x7B\x8B", 2) + "13800000001" +
                                  QByteArray("\x00\x03", 2) + "abc" + '\x7D');
    EXPECT_EQ(state.CurrentOperation, QStringLiteral("SMS"));
    EXPECT_EQ(panel(), QStringLiteral("正在发送信息......"));
    EXPECT_TRUE(locked());
    EXPECT_TRUE(form.enabled(QStringLiteral("ButtonSmsStop")));
    EXPECT_TRUE(form.enabled(QStringLiteral("MemoSmsMessage")));
    EXPECT_FALSE(step.isActive()) << "a single message waits for its report or Stop";

    // The report for the number sent ends a single send: Send is enabled again and
    // GroupStopRequested is set.
    sender.handleSmsReply(report(kList[0], 0x01));
    EXPECT_FALSE(locked());
    EXPECT_TRUE(state.GroupStopRequested);
    EXPECT_EQ(feedback.log.last(), QStringLiteral("发送至13800000001成功！"));
    EXPECT_EQ(panel(), QStringLiteral("发送至13800000001成功！"));
}

// Results 0x01 and 0x02 are success and failure; in English the panel drops the log line's
// exclamation mark.
TEST_F(Page, ReportsSayWhatBecameOfTheMessageInBothLanguages)
{
    struct Case
    {
        bool english;
        char result;
        const char* log;
        const char* panel;
    };
    for (const Case& c :
         {Case{true, 0x01, "Send to:13800000001 Successfully!", "Send to:13800000001 Successfully"},
          Case{true, 0x02, "Send to:13800000001 Failed!", "Send to:13800000001 Failed"},
          Case{false, 0x02, "发送至13800000001失败！", "发送至13800000001失败！"}}) {
        PageRig p(c.english);
        p.sender.Send();
        p.sender.handleSmsReply(report(kList[0], c.result));
        EXPECT_EQ(p.feedback.log.last(), QString::fromUtf8(c.log));
        EXPECT_EQ(p.panel(), QString::fromUtf8(c.panel));
    }
}

// The progress bar counts sends, showing 1 after the first and 3 at the end, with the list size as
// its maximum; each report moves the combo box on to the next number before the next frame goes
// out.
TEST_F(Page, AGroupRunOverThreeNumbersEndsComplete)
{
    group();
    sender.Send();
    EXPECT_TRUE(form.visible(QStringLiteral("ProgressBarSms")));
    EXPECT_EQ(form.position(QStringLiteral("ProgressBarSms")), 1);
    EXPECT_EQ(form.maximum(QStringLiteral("ProgressBarSms")), 3);
    EXPECT_TRUE(step.isActive());
    for (const QString& number : kList) {
        ASSERT_EQ(target(), number);
        sender.handleSmsReply(report(number, 0x01));
    }
    EXPECT_EQ(sentTo(), kList);
    EXPECT_EQ(feedback.log.last(), QStringLiteral("短信群发完毕！"));
    EXPECT_EQ(panel(), QStringLiteral("短信群发完毕！"));
    EXPECT_FALSE(form.visible(QStringLiteral("ProgressBarSms")));
    EXPECT_EQ(form.position(QStringLiteral("ProgressBarSms")), 3);
    EXPECT_FALSE(locked());
    EXPECT_FALSE(step.isActive());
    EXPECT_FALSE(sender.running());
}

// Result 0x03 writes no "sent to" line yet still advances the run; a Tick with no report does the
// same, and a Tick after the last number ends the run.
TEST_F(Page, ASilentModemIsPassedByTheStepTimerAndAnOtherResultStillMovesOn)
{
    group();
    sender.Send();
    sender.handleSmsReply(report(kList[0], 0x03)); // no "Send to:" line, the run goes on
    EXPECT_FALSE(feedback.log.last().contains(QStringLiteral("发送至")));
    EXPECT_EQ(target(), kList[1]);
    sender.Tick(); // no report for the second
    EXPECT_EQ(target(), kList[2]);
    EXPECT_EQ(form.position(QStringLiteral("ProgressBarSms")), 3);
    sender.Tick();
    EXPECT_EQ(sentTo(), kList);
    EXPECT_EQ(panel(), QStringLiteral("短信群发完毕！"));
}

// A report for a number already passed is logged but sends nothing more; the report for the
// current number then sends the third.
TEST_F(Page, ALateReportDoesNotMoveTheRunOnASecondTime)
{
    group();
    sender.Send();
    sender.Tick(); // the first got no report in time: the second goes out
    sender.handleSmsReply(report(kList[0], 0x01)); // the first's report, late
    EXPECT_EQ(serial.sent.size(), 2);
    EXPECT_EQ(target(), kList[1]);
    EXPECT_EQ(feedback.log.last(), QStringLiteral("发送至13800000001成功！"));
    sender.handleSmsReply(report(kList[1], 0x01));
    EXPECT_EQ(serial.sent.size(), 3);
}

// Stop ends the run on the spot: bar hidden, page unlocked, timer stopped; a later report or Tick
// sends nothing.
TEST_F(Page, StopEndsTheRunAtOnce)
{
    group();
    state.SmsModemReady = true;
    sender.Send();
    sender.Stop();
    EXPECT_EQ(feedback.log.last(), QStringLiteral("短信群发过程中被中止！"));
    EXPECT_EQ(panel(), QStringLiteral("短信群发过程中补中止！"));
    EXPECT_FALSE(form.visible(QStringLiteral("ProgressBarSms")));
    EXPECT_FALSE(locked());
    EXPECT_FALSE(step.isActive());
    EXPECT_TRUE(state.GroupStopRequested);
    // The report on the message under way still comes: shown, nothing sent after it.
    sender.handleSmsReply(report(kList[0], 0x01));
    sender.Tick();
    EXPECT_EQ(serial.sent.size(), 1);
}

// Stop sets SmsModemReady even when it was false.
TEST_F(Page, StopLeavesTheConfigurationStatus)
{
    state.SmsModemReady = false;
    sender.Stop();
    EXPECT_TRUE(state.SmsModemReady);
}

// Each refusal shows exactly one warning box, sends no frame and leaves the page unlocked and
// idle.
TEST_F(Page, RefusalsSendNothing)
{
    struct Case
    {
        const char* what;
        bool english;
        std::function<void(PageRig&)> setUp;
        const char* warning;
    };
    // The empty-list case still types a number, so that refusal comes from the list being empty
    // and not from a blank number.
    const Case cases[] = {
        {"no message", true,
         [](PageRig& p) { p.form.setText(QStringLiteral("MemoSmsMessage"), QString()); },
         "Target number or message can not be null!"},
        {"no number", false,
         [](PageRig& p) { p.form.setItemIndex(QStringLiteral("ComboBoxTargetNumber"), -1); },
         "目标手机号码或信息内容不能为空！"},
        {"configuration status", true, [](PageRig& p) { p.state.SmsModemReady = false; },
         "SMS modem is Configuration status,you can not send message!"},
        {"configuration status", false, [](PageRig& p) { p.state.SmsModemReady = false; },
         "当前SMS modem处于配置状态，如果你在读取或设置参数状态后，请重启它！"},
        {"group run with an empty list", true,
         [](PageRig& p) {
             p.group();
             p.form.setItems(QStringLiteral("ComboBoxTargetNumber"), {});
             p.form.setText(QStringLiteral("ComboBoxTargetNumber"), QStringLiteral("139"));
         },
         "The number list is empty: group sending has nobody to send to!"},
        {"a number that would go out as '?'", false,
         [](PageRig& p) {
             // A number holding a character outside the code page is refused before any frame is
             // built.
             p.form.setText(QStringLiteral("ComboBoxTargetNumber"),
                            QStringLiteral("138\U0001F600"));
         },
         "目标手机号码含有无法发送的字符！"},
    };
    // SCOPED_TRACE adds the case name to any failure; a new rig for each case keeps the cases from
    // sharing state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageRig p(c.english);
        c.setUp(p);
        p.sender.Send();
        EXPECT_TRUE(p.serial.sent.isEmpty());
        EXPECT_EQ(p.feedback.boxes.texts(Kind::Warning), QStringList{QString::fromUtf8(c.warning)});
        EXPECT_FALSE(p.locked());
        EXPECT_FALSE(p.sender.running());
    }
}

// An interval below two seconds is rewritten in the field as 2, and the timer takes it in
// milliseconds.
TEST_F(Page, TheIntervalHasAFloorOfTwoSeconds)
{
    group();
    form.setText(QStringLiteral("EditSmsInterval"), QStringLiteral("0"));
    sender.Send();
    EXPECT_EQ(form.text(QStringLiteral("EditSmsInterval")), QStringLiteral("2"));
    EXPECT_EQ(step.interval(), 2000);
}

// With both switches on, the frame is logged twice after the progress line, each byte as two hex
// digits and a space, the last one included.
TEST_F(Page, ShowCodeAndShowCommandsLogTheFrame)
{
    state.ShowCommands = true;
    form.setChecked(QStringLiteral("CheckBoxShowCode"), true);
    sender.Send();
    const QString hex = QStringLiteral("7B 8B 31 33 38 30 30 30 30 30 30 30 31 00 03 61 62 63 7D ");
    EXPECT_EQ(feedback.log.mid(feedback.log.size() - 3),
              (QStringList{QStringLiteral("正在发送信息......"), QStringLiteral("Sending:") + hex,
                           QStringLiteral("(HEX:)") + hex}));
}

// A block that is not a report is logged in three lines: a heading, the text as ASCII and the same
// bytes as spaced hex.
TEST_F(Page, TextFromTheModemIsLogged)
{
    sender.handleSmsReply(QByteArray("hello"));
    EXPECT_EQ(feedback.log,
              (QStringList{QStringLiteral("收到信息如下："), QStringLiteral("(ASCII:)hello"),
                           QStringLiteral("(HEX:)68 65 6C 6C 6F ")}));
}

} // namespace
