// The real main window and network dialog in network mode, the real sockets, and the relay
// simulator on 127.0.0.1 with a DTU behind it: the connection at start, heartbeat and online
// check, reads and sets behind the password, the IO test, a relay that drops the connection, and
// the UDP road.
#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "Languages.h"
#include "RelaySimulator.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainController.h"
#include "app/MainForm.h"
#include "app/Unit5.h"
#include "app/WidgetForm.h"
#include "core/Conversions.h"
#include "core/GlobleVar.h"
#include "net/NetworkDialogCatalogue.h"

#include <QAbstractButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace Net = NetworkDialogCatalogue;
using Message = dtusim::RelayMessage;
// The longest any single wait may take, in milliseconds.
constexpr int kCeilingMs = 10000;
// The local ID and zone are written into Config.ini by start and are expected back inside the
// heartbeat bytes.
const QByteArray kLocalId = "13912345678";
const QByteArray kLocalZone = "0755";
const QByteArray kDtuId = "13800000000"; // the simulated DTU's factory GPRS ID

// Builds the window itself, with the network configured, against the relay simulator instead of a
// pseudo-terminal; the serial library is a fake.
class NetworkRoad : public InBothLanguages
{
protected:
    void start(const char* protocol = "TCP")
    {
        // The relay listens first, because its port is written into the configuration for both TCP
        // and UDP.
        ASSERT_TRUE(relay.listen()) << relay.errorString().toStdString();
        const QByteArray port = QByteArray::number(relay.port());
        // Config.ini is written into the current directory before the window is made, so the
        // window finds it when it starts.
        writeFileBytes(dir.filePath("Config.ini"),
                       "[Ver]\r\nCEO=" + QByteArray(GetParam()) +
                           "\r\n[Network]\r\nCommunicationType=Network\r\nFixed=0\r\n"
                           "ServerIP=127.0.0.1\r\nFirstIP=1\r\nProtocol=" +
                           protocol + "\r\nTCPPort=" + port + "\r\nUDPPort=" + port +
                           "\r\nTargetGPRSID=" + kDtuId + "\r\n[Local]\r\nLocalID=" + kLocalId +
                           "\r\nLocalZone=" + kLocalZone + "\r\n");
        window = std::make_unique<TForm1>(state, serial, prompter, clock);
        window->show();
    }
    void startConnected()
    {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(waitFor([&] { return linkPanel() == connectedText(); }))
            << linkPanel().toStdString();
    }

    void click(const char* name) { clickIn(window->widgetForm(), QLatin1String(name)); }
    void clickInDialog(const QString& name) { clickIn(dialog().form(), name); }
    // The null check reports the missing button by name instead of dereferencing null.
    static void clickIn(WidgetForm& form, const QString& name)
    {
        auto* button = qobject_cast<QAbstractButton*>(form.object(name));
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->click();
    }

    static bool waitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, kCeilingMs);
    }
    bool boxShown(const QString& text)
    {
        return waitFor([&] { return prompter.texts().contains(text); });
    }
    [[nodiscard]] QString linkPanel() const { return window->status(StatusPanel::Link); }
    [[nodiscard]] QString message() const { return window->status(StatusPanel::Operation); }
    [[nodiscard]] QString connectedText() const
    {
        return tr("TCP Connected Successfully!(Server No.1)", "连接成功！(服务器一)");
    }
    [[nodiscard]] QString readDone() const
    {
        return tr("Read parameters Successfully!", "参数读取成功！");
    }
    [[nodiscard]] QStringList dialogLog() const
    {
        // Empty lines are skipped, so last() is the newest line that has text.
        return dialog().form().text(Net::Log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    [[nodiscard]] TForm5& dialog() const { return window->controller().networkDialog(); }
    [[nodiscard]] int commandsReceived() const
    {
        // Counts only command messages, so heartbeats and online checks sent alongside them do not
        // change the count.
        int n = 0;
        for (const Message& m : relay.messages())
            n += m.kind == Message::Kind::Command ? 1 : 0;
        return n;
    }
    [[nodiscard]] QString stored(quint8 tag)
    {
        const auto value = relay.dtu().parameters(dtusim::DeviceKind::Dtu).value(tag);
        // Returns an empty string when the DTU does not hold the tag.
        return value ? QString::fromLatin1(*value) : QString();
    }

    // Members are built in the order they are declared: dir before cwd, which uses its path. The
    // window comes last, so it is destroyed first, before the state, serial library, prompter and
    // clock it was given.
    QTemporaryDir dir;
    CurrentDirScope cwd{dir.path()};
    dtusim::RelaySimulator relay;
    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    SystemClock clock;
    std::unique_ptr<TForm1> window;
};

TEST_P(NetworkRoad, StartUpConnectsAndTheHeartbeatIsAnswered)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // When connected, Connect is disabled and Disconnect is enabled.
    EXPECT_FALSE(dialog().form().enabled(Net::ConnectButton));
    EXPECT_TRUE(dialog().form().enabled(Net::DisConButton));

    clickInDialog(Net::CheckButton);
    ASSERT_TRUE(waitFor([&] {
        return message() ==
               tr("Recieved Heartbeat answer from network(TCP)!", "收到网络(TCP)心跳的应答！");
    })) << message().toStdString();
    ASSERT_FALSE(relay.messages().isEmpty());
    // The expected heartbeat is two head bytes, the local ID, the zone and two more bytes,
    // followed by a sum checksum over everything before it.
    QByteArray heartbeat = QByteArray("\xA8\x80", 2) + kLocalId + kLocalZone + '\x02' + '\x00';
    heartbeat += char(Conversions::SumChecksum(heartbeat));
    EXPECT_EQ(relay.messages().constFirst().bytes.toHex(' '), heartbeat.toHex(' '));
    // The lamp turns pure green once the heartbeat is answered.
    EXPECT_EQ(dialog().lampColor(), QColor(0, 255, 0));
    EXPECT_FALSE(dialog().form().text(Net::LastReceive).isEmpty());
}

TEST_P(NetworkRoad, TheOnlineCheckWritesTheDtusState)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    const QString online = QString::fromLatin1(":" + kDtuId) + tr(":Online", ":在线");
    const QString offline = QString::fromLatin1(":" + kDtuId) + tr(":Offline", ":离线");
    clickInDialog(Net::CheckOnlineButton);
    ASSERT_TRUE(waitFor([&] {
        return !dialogLog().isEmpty() && dialogLog().last().endsWith(online);
    })) << dialogLog().join(" | ").toStdString();
    EXPECT_EQ(message(), tr("Recieved Checkonline answer from network(TCP)!",
                            "收到网络(TCP)在线检测的应答！"));
    // Setting the knob to offline makes the relay report the DTU as offline on the next check.
    relay.knobs().offline = true;
    clickInDialog(Net::CheckOnlineButton);
    ASSERT_TRUE(waitFor([&] { return dialogLog().last().endsWith(offline); }))
        << dialogLog().join(" | ").toStdString();
}

TEST_P(NetworkRoad, ReadAllFillsTheFieldsWithoutAPassword)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    click("SpeedButton9");
    ASSERT_TRUE(boxShown(readDone())) << prompter.texts().join(" | ").toStdString();
    // Reading needs no password prompt.
    EXPECT_TRUE(prompter.texts(ScriptedPrompter::Kind::Password).isEmpty());
    IFormView& form = window->form();
    EXPECT_EQ(form.text("Edit1"), stored(0x04));
    EXPECT_EQ(form.text("Edit16"), stored(0x01));
    EXPECT_EQ(state.TargetGPRSID, QString::fromLatin1(kDtuId));
}

TEST_P(NetworkRoad, ASetBehindThePasswordReachesTheDtuAndTheRestartFollows)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    click("SpeedButton9");
    ASSERT_TRUE(boxShown(readDone()));
    window->form().setText("Edit16", "cmnet2");
    // Two answers are supplied because the set prompts twice, as the count at the end of the test
    // confirms.
    prompter.passwordAnswers = {QStringLiteral("Harrowen"), QStringLiteral("Harrowen")};
    prompter.confirmAnswers = {true};
    click("SpeedButton6");
    // The stored value changing shows that the set reached the DTU behind the relay before the
    // restart is checked.
    ASSERT_TRUE(waitFor([&] { return stored(0x01) == QLatin1String("cmnet2"); }));
    ASSERT_TRUE(boxShown(tr("Restar DTU successfully!", "重启成功！")))
        << prompter.texts().join(" | ").toStdString();
    EXPECT_TRUE(prompter.texts(ScriptedPrompter::Kind::Confirm)
                    .contains(tr("Set parameters Successfully,Do you want to restar DTU and become "
                                 "effective?",
                                 "参数设置成功，需要现在重启使参数生效吗？")));
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Password).size(), 2);
}

TEST_P(NetworkRoad, AWrongPasswordSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // The answer differs from the accepted one only in case, and that is enough for it to be
    // refused.
    prompter.passwordAnswers = {QStringLiteral("harrowen")};
    click("SpeedButton6");
    // A heartbeat after it: when it has arrived, anything sent before it has too.
    clickInDialog(Net::CheckButton);
    ASSERT_TRUE(waitFor([&] {
        return !relay.messages().isEmpty() &&
               relay.messages().last().kind == Message::Kind::Heartbeat;
    }));
    EXPECT_EQ(commandsReceived(), 0);
}

TEST_P(NetworkRoad, TheIoTestDrivesTheOutputsAndReadsTheInputs)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    WidgetForm& form = dialog().form();
    form.setItemIndex(Net::Out5, 1);
    form.setItemIndex(Net::Out8, 0);
    clickInDialog(Net::IoSetButton);
    const QString pin5 = QString::fromLatin1("DTU:" + kDtuId) +
                         tr(" IO output status(5 pin):High", "的IO输入状态(5脚)：高电平");
    ASSERT_TRUE(waitFor([&] { return dialogLog().contains(pin5); }))
        << dialogLog().join(" | ").toStdString();
    EXPECT_EQ(relay.responder().outputPin5(), 1);
    EXPECT_EQ(relay.responder().outputPin8(), 0);

    relay.knobs().inputPin6 = 1;
    relay.knobs().inputPin10 = 0;
    // Setting −1 first means that reaching 1 can only come from the read writing it.
    form.setItemIndex(Net::In6, -1);
    clickInDialog(Net::IoReadButton);
    ASSERT_TRUE(waitFor([&] { return form.itemIndex(Net::In6) == 1; }));
    EXPECT_EQ(form.itemIndex(Net::In10), 0);
    EXPECT_EQ(message(), QString::fromLatin1("DTU:" + kDtuId) +
                             tr(" IO input status(10 pin):Low", "的IO输入状态(10脚)：低电平"));
}

TEST_P(NetworkRoad, AfterTheRelayDropsTheConnectionTheNextFrameStillArrives)
{
    ASSERT_NO_FATAL_FAILURE(startConnected());
    // The drop is made on the relay's side, and the window has to notice it by itself.
    relay.dropConnections();
    ASSERT_TRUE(waitFor([&] { return linkPanel() == tr("TCP disconnect! ", "连接被断开！"); }))
        << linkPanel().toStdString();
    EXPECT_TRUE(dialog().form().enabled(Net::ConnectButton));
    click("SpeedButton9");
    ASSERT_TRUE(boxShown(readDone())) << prompter.texts().join(" | ").toStdString();
    // Exactly one command shows that the read reconnected and sent its request once.
    EXPECT_EQ(commandsReceived(), 1);
    EXPECT_EQ(linkPanel(), connectedText());
}

TEST_P(NetworkRoad, UdpCarriesTheHeartbeatAndARead)
{
    ASSERT_NO_FATAL_FAILURE(start("UDP"));
    clickInDialog(Net::CheckButton);
    ASSERT_TRUE(waitFor([&] {
        return message() ==
               tr("Recieved Heartbeat answer from network(UDP)!", "收到网络(UDP)心跳的应答！");
    })) << message().toStdString();
    EXPECT_EQ(relay.messages().constFirst().transport, dtusim::RelayTransport::Udp);
    // No TCP connection was opened; both the heartbeat and the read went over UDP.
    EXPECT_EQ(relay.connectionCount(), 0);

    click("SpeedButton9");
    ASSERT_TRUE(boxShown(readDone())) << prompter.texts().join(" | ").toStdString();
    EXPECT_EQ(window->form().text("Edit1"), stored(0x04));
}

// Each network test runs in both languages.
DTU_IN_BOTH_LANGUAGES(NetworkRoad);

} // namespace
