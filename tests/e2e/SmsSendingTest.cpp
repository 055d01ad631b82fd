// The real main window in the SMS modem work mode, the real serial layer and the simulator playing
// an SMS modem on a pseudo-terminal: frames of both types for the three data types byte for byte,
// group runs over the number list of SimCode.txt, a silent modem, Stop, and text from the modem.
#include "WindowOnPty.h"
#include "app/MainController.h"
#include "sms/SmsSender.h"

#include <QTimer>

namespace {

// The three numbers SimCode.txt holds, one per CRLF line; start() asserts the target number box
// lists exactly these, and the group runs expect the modem to get them in this order.
const QStringList kList{QStringLiteral("13800000001"), QStringLiteral("13800000002"),
                        QStringLiteral("13800000003")};

// Each test calls start() first, under ASSERT_NO_FATAL_FAILURE, so a failed setup ends the test
// before any control is touched.
class SmsSending : public WindowOnPty
{
protected:
    // An SMS modem in work mode on COM1, the tool in the SMS modem work mode, the number list in
    // SimCode.txt.
    void start()
    {
        sim.device().knobs().kind = dtusim::DeviceKind::SmsModem;
        sim.device().powerOn();
        // Written before the window opens, because the target number box is checked against this
        // file right after openWindow.
        writeFileBytes(dir.filePath("SimCode.txt"),
                       kList.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
        ASSERT_NO_FATAL_FAILURE(openWindow("[Program]\r\nFirstCom=1\r\n"));
        ASSERT_TRUE(window->setCurrentPage(QStringLiteral("TabSheetSmsSend")));
        ASSERT_EQ(form().items(QStringLiteral("ComboBoxTargetNumber")), kList);
    }
    [[nodiscard]] IFormView& form() { return window->form(); }
    bool messagesAtModem(int n)
    {
        // Counts every message the modem has kept since start(), so n is cumulative; returns false
        // after kCeilingMs and callers assert on it.
        return QTest::qWaitFor([&] { return sim.device().smsMessages().size() >= n; }, kCeilingMs);
    }
    [[nodiscard]] QStringList numbersAtModem()
    {
        // In the order the modem received them, read as Latin-1.
        QStringList numbers;
        for (const auto& m : sim.device().smsMessages())
            numbers << QString::fromLatin1(m.number);
        return numbers;
    }
    // The step timer's period is over (the modem said nothing meanwhile).
    void intervalPasses()
    {
        // Emitting the timer's timeout signal with a direct connection runs its slots at once, so
        // the test does not wait out the real period.
        QMetaObject::invokeMethod(window->findChild<QTimer*>(QStringLiteral("Timer5")), "timeout",
                                  Qt::DirectConnection);
    }
    [[nodiscard]] QString sentTo(const QString& number) const
    {
        return english() ? QStringLiteral("Send to:") + number + QStringLiteral(" Successfully!")
                         : QStringLiteral("发送至") + number + QStringLiteral("成功！");
    }
};

TEST_P(SmsSending, TypeAFramesOfTheThreeDataTypesReachTheModemByteForByte)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QString number = QStringLiteral("13800138000");
    // Each frame is 0x7B, a second byte that alone changes with data type and version, the
    // eleven-digit number, a two-byte length, the content and 0x7D. For example, "abc" as type 2
    // becomes the UCS-2 hex text "006100620063", so its length is 0x000C, twelve. The explicit
    // size 2 keeps the leading zero byte of each length.
    const struct
    {
        int dataType;
        bool newVersion;
        const char* text;
        QByteArray frame;
    } cases[] = {
        {1, true, "abc",
         QByteArray("\x7B\x8B") + "13800138000" + QByteArray("\x00\x03", 2) + "abc\x7D"},
        {1, false, "abc",
         QByteArray("\x7B\x0B") + "13800138000" + QByteArray("\x00\x03", 2) + "abc\x7D"},
        {2, true, "abc",
         QByteArray("\x7B\xCB") + "13800138000" + QByteArray("\x00\x0C", 2) + "006100620063\x7D"},
        {0, true, "0102FF",
         QByteArray("\x7B\x4B") + "13800138000" + QByteArray("\x00\x03\x01\x02\xFF\x7D", 6)},
    };
    // Goes up by one per case, because the modem's message list is never cleared between cases.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame.toHex(' ').toStdString());
        form().setItemIndex(QStringLiteral("ComboBoxSmsDataType"), c.dataType);
        form().setChecked(QStringLiteral("CheckBoxNewVersion"), c.newVersion);
        form().setText(QStringLiteral("ComboBoxTargetNumber"), number);
        form().setText(QStringLiteral("MemoSmsMessage"), QString::fromUtf8(c.text));
        // Every case sends to the same number and logs the same success line, so without clearing,
        // the previous case's line would satisfy logged().
        window->clearLog();
        click("ButtonSmsSend");
        ASSERT_TRUE(messagesAtModem(++n));
        // Compared as spaced hex so that a mismatch prints readable bytes.
        EXPECT_EQ(sim.device().receivedFrames().last().toHex(' '), c.frame.toHex(' '));
        ASSERT_TRUE(logged(sentTo(number))) << window->logLines().join(" | ").toStdString();
        EXPECT_TRUE(form().enabled(QStringLiteral("ButtonSmsSend")));
    }
}

TEST_P(SmsSending, ATypeBMessageIsItsContentAlone)
{
    ASSERT_NO_FATAL_FAILURE(start());
    form().setItemIndex(QStringLiteral("ComboBoxSmsProtocol"), 0);
    const struct
    {
        int dataType;
        const char* text;
        QByteArray bytes;
    } cases[] = {
        {1, "abc", "abc"},
        {2, "abc", "006100620063"},
        {0, "01 02 FF", QByteArray("\x01\x02\xFF", 3)},
    };
    // Type 0 text with spaces, "01 02 FF", still gives the three raw bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toHex(' ').toStdString());
        form().setItemIndex(QStringLiteral("ComboBoxSmsDataType"), c.dataType);
        form().setText(QStringLiteral("MemoSmsMessage"), QString::fromUtf8(c.text));
        // Clearing lets the wait compare the received bytes with this case's bytes alone.
        sim.device().clearLogs();
        click("ButtonSmsSend");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return sim.device().receivedBytes() == c.bytes; }, kCeilingMs))
            << sim.device().receivedBytes().toHex(' ').toStdString();
        // The modem reports on no type B message: Stop frees the page.
        click("ButtonSmsStop");
        EXPECT_TRUE(form().enabled(QStringLiteral("ButtonSmsSend")));
    }
}

TEST_P(SmsSending, AGroupRunOverTheListEndsComplete)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // With group send checked, the run walks the number list, so no target number is set.
    form().setChecked(QStringLiteral("CheckBoxGroupSend"), true);
    form().setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("hello"));
    click("ButtonSmsSend");
    ASSERT_TRUE(logged(tr("Group Messages be Sent completely!", "短信群发完毕！")))
        << window->logLines().join(" | ").toStdString();
    EXPECT_EQ(numbersAtModem(), kList);
    for (const QString& number : kList)
        EXPECT_TRUE(window->logLines().contains(sentTo(number))) << number.toStdString();
    EXPECT_FALSE(form().visible(QStringLiteral("ProgressBarSms")));
    EXPECT_TRUE(form().enabled(QStringLiteral("ButtonSmsSend")));
}

TEST_P(SmsSending, ARunPastASilentModemMovesOnAfterTheInterval)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // A silent modem never reports, so the run advances only when intervalPasses() fires; after
    // the nth message the progress bar stands at n.
    sim.device().knobs().silent = true;
    form().setChecked(QStringLiteral("CheckBoxGroupSend"), true);
    form().setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("hello"));
    click("ButtonSmsSend");
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(messagesAtModem(n));
        EXPECT_EQ(form().position(QStringLiteral("ProgressBarSms")), n);
        intervalPasses();
    }
    EXPECT_EQ(numbersAtModem(), kList);
    // The completion text lands in the status bar once the third interval has passed.
    EXPECT_EQ(window->status(StatusPanel::Operation),
              tr("Group Messages be Sent completely!", "短信群发完毕！"));
}

TEST_P(SmsSending, StopEndsARun)
{
    ASSERT_NO_FATAL_FAILURE(start());
    sim.device().knobs().silent = true;
    form().setChecked(QStringLiteral("CheckBoxGroupSend"), true);
    form().setText(QStringLiteral("MemoSmsMessage"), QStringLiteral("hello"));
    click("ButtonSmsSend");
    ASSERT_TRUE(messagesAtModem(1));
    click("ButtonSmsStop");
    EXPECT_TRUE(window->logLines().contains(
        tr("Group Messages sending be stopped!", "短信群发过程中被中止！")));
    // An interval after Stop, plus 50 ms of events, must not send a second message.
    intervalPasses();
    QTest::qWait(50);
    EXPECT_EQ(sim.device().smsMessages().size(), 1);
    EXPECT_FALSE(window->controller().smsSender().running());
}

TEST_P(SmsSending, TextFromTheModemIsShownAsReceived)
{
    ASSERT_NO_FATAL_FAILURE(start());
    sim.device().deliverUnsolicited("hello");
    ASSERT_TRUE(logged(QStringLiteral("(HEX:)68 65 6C 6C 6F ")))
        << window->logLines().join(" | ").toStdString();
    const QStringList log = window->logLines();
    const qsizetype at = log.indexOf(QStringLiteral("(HEX:)68 65 6C 6C 6F "));
    // The heading and the ASCII line come just before the hex line, so at least two lines must
    // precede it before indexing back.
    ASSERT_GE(at, 2);
    EXPECT_EQ(log[at - 2], tr("Recieved:", "收到信息如下："));
    EXPECT_EQ(log[at - 1], QStringLiteral("(ASCII:)hello"));
}

DTU_IN_BOTH_LANGUAGES(SmsSending);

} // namespace
