// The relay connection on fake sockets: the start-up connection, the texts of its events in both
// languages, frames that wait for the connection, the spacing of the attempts after failures, the
// answers it recognises and what it hands on, and the UDP road; and what it tells the frame
// monitor.
#include "net/RelayConnection.h"

#include "CaseName.h"
#include "FakeNetwork.h"
#include "FakeSockets.h"
#include "RecordingFeedback.h"
#include "RecordingTap.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"
#include "core/ReplySink.h"
#include "net/RelayFrames.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Stands in for the reply dispatcher. It appends every block before it can throw, so a test that
// sets throwing still sees the block that caused the throw in blocks.
class RecordingSink final : public IReplySink
{
public:
    void DispatchReply(const QByteArray& block) override
    {
        blocks.append(block);
        if (throwing)
            throw std::runtime_error("garbled");
    }
    QList<QByteArray> blocks;
    bool throwing = false;
};

// Builds an answer by plain concatenation of a two-byte header, the ID text, the zone text, one
// kind byte and any rest, with no length or check bytes added. The relay's recognition therefore
// has to accept these bytes exactly as they stand.
QByteArray answerFrom(const char* id, const char* zone, char kind, const QByteArray& rest = {})
{
    return QByteArray("\xA8\x80", 2) + id + zone + kind + rest;
}

// A payload for send(). Tests compare what goes out against RelayFrames::SendData applied to it,
// so its bytes matter only as something to wrap.
const QByteArray kReadFrame = QByteArray("\xA8\x81", 2) + "13800000001" + "0000" + '\x80' + '\x01';

// The relay connection with its fakes around it, in a language.
struct RelayRig
{
    // Fills every state field the relay reads in network mode. LocalID and LocalZone are what
    // heartbeat answers are matched against, and setView routes the relay's event texts into
    // view.log.
    explicit RelayRig(const char* language = "CN")
    {
        state.Language = QLatin1String(language);
        state.Link = LinkKind::Network;
        state.Protocol = QStringLiteral("TCP");
        state.ServerIP = QStringLiteral("relay-one.test");
        state.ServerIP2 = QStringLiteral("relay-two.test");
        state.TcpPort = 9000;
        state.UdpPort = 9001;
        state.LocalID = QStringLiteral("13912345678");
        state.LocalZone = QStringLiteral("0755");
        state.TargetGPRSID = QStringLiteral("13800000001");
        relay.setView(view);
    }

    // Started in network mode and connected.
    void connected()
    {
        // StartUp only opens the socket; the connected event fires when the fake is told
        // connectNow, so both steps are needed to reach a live connection.
        relay.StartUp();
        tcp.connectNow();
    }
    [[nodiscard]] QString message() const
    {
        // The operation panel carries the relay's one-line messages, while the link panel carries
        // the connection state.
        return feedback.panels[size_t(StatusPanel::Operation)];
    }
    [[nodiscard]] QString linkPanel() const { return feedback.panels[size_t(StatusPanel::Link)]; }
    void fail() { tcp.failNow(); }

    ProgramState state;
    RecordingFeedback feedback;
    FakeNetworkView view;
    RecordingSink sink;
    FakeClientSocket tcp;
    FakeDatagramSocket udp;
    QTimer heartbeat;
    QTimer onlineCheck;
    // Members are built in declaration order, so the relay must stay last: it is constructed from
    // references to every member above and is destroyed before any of them.
    RelayConnection relay{{state, feedback, sink, tcp, udp, heartbeat, onlineCheck}};
};

// RelayRig is the first base, so TEST_F bodies can use its members unqualified.
struct Relay : RelayRig, ::testing::Test
{};

// CurrentServer 2 selects ServerIP2 together with TcpPort. A second rig set to UDP shows that
// StartUp opens no TCP socket in that protocol.
TEST_F(Relay, StartUpOpensTcpToTheCurrentServerAndUdpOpensNothing)
{
    state.CurrentServer = 2;
    relay.StartUp();
    ASSERT_EQ(tcp.opened.size(), 1);
    EXPECT_EQ(tcp.opened[0].host, QStringLiteral("relay-two.test"));
    EXPECT_EQ(tcp.opened[0].port, 9000);

    RelayRig udpMode;
    udpMode.state.Protocol = QStringLiteral("UDP");
    udpMode.relay.StartUp();
    EXPECT_TRUE(udpMode.tcp.opened.isEmpty());
}

// The default language is CN, so the refusal shows the Chinese connect error and no socket is
// opened.
TEST_F(Relay, StartUpWithoutAServerSaysConnectErrorAndOpensNothing)
{
    state.ServerIP.clear();
    relay.StartUp();
    EXPECT_TRUE(tcp.opened.isEmpty());
    EXPECT_EQ(message(), QStringLiteral("连接出错！"));
}

// One row per language and server choice. errorPanelStart is only a prefix because the error panel
// text carries more after it.
struct EventTexts
{
    const char* what;
    const char* language;
    int server;
    const char* connectedPanel;
    const char* connectedLog;
    const char* droppedPanel;
    const char* droppedLog;
    const char* errorPanelStart;
    const char* errorLog;
};

class ConnectionEvents : public ::testing::TestWithParam<EventTexts>
{};

// After the peer closes, no attempt is in flight. HeartbeatTick starts a new one so that fail()
// has an attempt to end and produce the error texts.
TEST_P(ConnectionEvents, ShowTheirTextsOnThePanelAndInTheDialog)
{
    const EventTexts& c = GetParam();
    RelayRig r(c.language);
    r.state.CurrentServer = c.server;
    r.connected();
    EXPECT_EQ(r.linkPanel(), QString::fromUtf8(c.connectedPanel));
    EXPECT_EQ(r.view.log.last(), QString::fromUtf8(c.connectedLog));
    EXPECT_TRUE(r.view.connected);
    EXPECT_TRUE(r.relay.isConnected());

    r.tcp.peerCloses();
    EXPECT_EQ(r.linkPanel(), QString::fromUtf8(c.droppedPanel));
    EXPECT_EQ(r.view.log.last(), QString::fromUtf8(c.droppedLog));
    EXPECT_FALSE(r.view.connected);
    EXPECT_FALSE(r.relay.isConnected());

    r.relay.HeartbeatTick();
    r.fail();
    EXPECT_TRUE(r.linkPanel().startsWith(QString::fromUtf8(c.errorPanelStart)))
        << r.linkPanel().toStdString();
    EXPECT_EQ(r.view.log.last(), QString::fromUtf8(c.errorLog));
}

// CaseName builds each instance's name from the row's what field. The third row shows that server
// 0 gets the same server-two texts as server 2.
INSTANTIATE_TEST_SUITE_P(
    Relay, ConnectionEvents,
    ::testing::Values(
        EventTexts{"Chinese server one", "CN", 1, "连接成功！(服务器一)", "TCP连接成功！",
                   "连接被断开！", "TCP连接被断开！", "连接出错！", "TCP连接出错！"},
        EventTexts{"English server two", "EN", 2, "TCP Connected Successfully!(Server No.2)",
                   "TCP Connected Successfully!", "TCP disconnect! ", "TCP disconnect!",
                   "Connect Error! ", "TCP Connect Error!"},
        // Every value but 1 is the second server.
        EventTexts{"English server zero", "EN", 0, "TCP Connected Successfully!(Server No.2)",
                   "TCP Connected Successfully!", "TCP disconnect! ", "TCP disconnect!",
                   "Connect Error! ", "TCP Connect Error!"}),
    CaseName());

// The heartbeat tick during connecting queues behind the frame instead of opening a second socket.
// On connect both go out in the order given, and the queue is left empty.
TEST_F(Relay, FramesGivenWhileConnectingGoOutInOrderOnceConnected)
{
    relay.StartUp();
    EXPECT_TRUE(relay.send(kReadFrame));
    relay.HeartbeatTick();
    EXPECT_TRUE(tcp.written.isEmpty());
    EXPECT_EQ(tcp.opened.size(), 1) << "one attempt, not one per frame";

    tcp.connectNow();
    ASSERT_EQ(tcp.written.size(), 2);
    EXPECT_EQ(tcp.written[0], RelayFrames::SendData(state, kReadFrame));
    EXPECT_EQ(tcp.written[1], RelayFrames::HeartbeatFrame(state));
    EXPECT_EQ(relay.waitingFrames(), 0);
}

// A fresh rig per language, so the fixture's own rig goes unused here. queueExpired stands for the
// ten-second limit, and the message is checked for that limit and for the two dropped frames.
TEST_F(Relay, FramesThatWaitedTenSecondsAreDroppedWithAWord)
{
    for (const char* language : {"CN", "EN"}) {
        RelayRig r(language);
        r.relay.StartUp();
        (void)r.relay.send(kReadFrame);
        (void)r.relay.send(kReadFrame);
        r.relay.queueExpired();
        EXPECT_EQ(r.relay.waitingFrames(), 0);
        EXPECT_TRUE(r.message().contains(QLatin1String("10"))) << r.message().toStdString();
        EXPECT_TRUE(r.message().contains(QLatin1String("2"))) << r.message().toStdString();
        r.tcp.connectNow();
        EXPECT_TRUE(r.tcp.written.isEmpty()) << "a dropped frame must not go out late";
    }
}

// The send after the drop starts the reconnection itself (the second opened entry). The frame then
// goes out alone once the new connection is up.
TEST_F(Relay, AFrameAfterThePeerDroppedTheConnectionArrivesOnceReconnected)
{
    connected();
    tcp.peerCloses();
    (void)relay.send(kReadFrame);
    EXPECT_EQ(tcp.opened.size(), 2);
    tcp.connectNow();
    ASSERT_EQ(tcp.written.size(), 1);
    EXPECT_EQ(tcp.written[0], RelayFrames::SendData(state, kReadFrame));
}

// Each failure plans a pause that retryDelayMs reports, and retryDue then makes the planned
// attempt. The pause doubles 1000, 2000 … 16000, and the next doubling (32000) is capped at 30000.
// attempts counts StartUp plus the seven retries, giving 8.
TEST_F(Relay, AttemptsAfterFailuresSpaceOutFromOneSecondToThirty)
{
    relay.StartUp();
    QList<int> delays;
    for (int i = 0; i < 7; ++i) {
        fail();
        delays << relay.retryDelayMs();
        relay.retryDue();
    }
    EXPECT_EQ(delays, (QList<int>{1000, 2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_EQ(relay.attempts(), 8);

    // A connection resets the pause.
    tcp.connectNow();
    EXPECT_EQ(relay.retryDelayMs(), 0);
    tcp.peerCloses();
    relay.HeartbeatTick();
    fail();
    EXPECT_EQ(relay.retryDelayMs(), 1000);
}

// A timer tick during the planned pause opens nothing, but its heartbeat frame still waits in the
// queue. The user's tick bypasses the pause, so on connect both heartbeats are written.
TEST_F(Relay, TimerTicksWaitForThePlannedAttemptAndTheUserDoesNot)
{
    state.HeartEnabled = true;
    state.HeartInterval = 5;
    relay.applyTimers();
    relay.StartUp();
    fail();
    const int before = relay.attempts();
    // Invoking the timeout signal directly acts like a real expiry without waiting for the
    // interval.
    QMetaObject::invokeMethod(&heartbeat, "timeout", Qt::DirectConnection);
    EXPECT_EQ(relay.attempts(), before) << "a tick during the pause opens nothing";
    EXPECT_EQ(relay.waitingFrames(), 1);

    relay.HeartbeatTick(); // the dialog's Check Communication
    EXPECT_EQ(relay.attempts(), before + 1);
    tcp.connectNow();
    EXPECT_EQ(tcp.written.size(), 2);
}

// settle lets the fake deliver the close event the relay reacts to. Disconnect during a pause also
// cancels the planned retry and shows the dropped text on the link panel.
TEST_F(Relay, DisconnectEndsTheConnectionAndNoRetryFollows)
{
    connected();
    relay.Disconnect();
    tcp.settle();
    EXPECT_FALSE(relay.isConnected());
    EXPECT_EQ(view.log.last(), QStringLiteral("TCP连接被断开！"));

    relay.HeartbeatTick();
    fail();
    ASSERT_GT(relay.retryDelayMs(), 0);
    relay.Disconnect();
    EXPECT_EQ(relay.retryDelayMs(), 0);
    EXPECT_EQ(linkPanel(), QStringLiteral("连接被断开！"));
}

// Connect rejects an empty host and ports 0 and 65536 without opening anything; a valid host and
// port are passed to the socket as given.
TEST_F(Relay, ConnectRefusesNoHostAndPortsOutsideTheRange)
{
    EXPECT_FALSE(relay.Connect(QString(), 9000));
    EXPECT_FALSE(relay.Connect(QStringLiteral("relay-one.test"), 0));
    EXPECT_FALSE(relay.Connect(QStringLiteral("relay-one.test"), 65536));
    EXPECT_TRUE(tcp.opened.isEmpty());
    EXPECT_TRUE(relay.Connect(QStringLiteral("10.0.0.7"), 7000));
    ASSERT_EQ(tcp.opened.size(), 1);
    EXPECT_EQ(tcp.opened[0].host, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(tcp.opened[0].port, 7000);
}

// In serial mode no StartUp has run. The heartbeat tick opens nothing and writes a message naming
// the server, and the online-check tick afterwards leaves the panel untouched, so the word is said
// only once and nothing is queued.
TEST_F(Relay, TicksWithNoServerEverSetOpenNothingAndSaySoOnce)
{
    state.Link = LinkKind::Com; // no start-up connection in serial mode
    QMetaObject::invokeMethod(&heartbeat, "timeout", Qt::DirectConnection);
    EXPECT_EQ(relay.attempts(), 0);
    EXPECT_TRUE(message().contains(QStringLiteral("服务器"))) << message().toStdString();
    feedback.panels[size_t(StatusPanel::Operation)] = QStringLiteral("other");
    QMetaObject::invokeMethod(&onlineCheck, "timeout", Qt::DirectConnection);
    EXPECT_EQ(message(), QStringLiteral("other"));
    EXPECT_EQ(relay.waitingFrames(), 0);
}

// udp picks the delivery path, message is the expected operation-panel text, and dispatched says
// whether the sink must receive the chunk.
struct ChunkCase
{
    const char* what;
    const char* language;
    bool udp;
    QByteArray chunk;
    const char* message;
    bool dispatched;
};

class Chunks : public ::testing::TestWithParam<ChunkCase>
{};

// Datagrams arrive without any connection, while TCP chunks need one first. Either way
// view.received records exactly one arrival per chunk.
TEST_P(Chunks, AreRecognisedOrHandedOnWhole)
{
    const ChunkCase& c = GetParam();
    RelayRig r(c.language);
    r.state.Protocol = QLatin1String(c.udp ? "UDP" : "TCP");
    if (c.udp) {
        r.udp.handlers.received(c.chunk);
    } else {
        r.connected();
        r.tcp.arrive(c.chunk);
    }
    EXPECT_EQ(r.message(), QString::fromUtf8(c.message));
    EXPECT_EQ(r.sink.blocks, c.dispatched ? QList<QByteArray>{c.chunk} : QList<QByteArray>{});
    EXPECT_EQ(r.view.received.size(), 1) << "the lamp and the last-receive field";
}

// Carries the rig's LocalID and LocalZone, which is what makes it recognised as our heartbeat
// answer; the row with one digit changed in the ID goes to the dispatcher instead.
const QByteArray kHeartbeatAnswer =
    answerFrom("13912345678", "0755", 0x03, QByteArray("\x00\x3D", 2));
const QByteArray kDeviceReply =
    QByteArray("\xA8\x81", 2) + "13800000001" + "0755" + '\xA0' + QByteArray("\x01\x00", 2);

// The second row shows that a recognised answer consumes the whole chunk, so the device reply
// behind it is never dispatched.
INSTANTIATE_TEST_SUITE_P(
    Relay, Chunks,
    ::testing::Values(
        ChunkCase{"heartbeat answer", "EN", false, kHeartbeatAnswer,
                  "Recieved Heartbeat answer from network(TCP)!", false},
        ChunkCase{"heartbeat answer and more, consumed whole", "CN", false,
                  kHeartbeatAnswer + kDeviceReply, "收到网络(TCP)心跳的应答！", false},
        ChunkCase{"heartbeat answer for another ID goes to the dispatcher", "EN", false,
                  answerFrom("13912345679", "0755", 0x03, QByteArray("\x00\x3D", 2)),
                  "Recieved data from network(TCP)!", true},
        ChunkCase{"online-check answer", "EN", false,
                  answerFrom("13800000001", "FFFF", 0x05, "\x01"),
                  "Recieved Checkonline answer from network(TCP)!", false},
        ChunkCase{"device reply", "CN", false, kDeviceReply, "收到来自网络(TCP)的数据！", true},
        ChunkCase{"datagram heartbeat answer", "CN", true, kHeartbeatAnswer,
                  "收到网络(UDP)心跳的应答！", false},
        ChunkCase{"datagram device reply", "EN", true, kDeviceReply,
                  "Recieved data from network(UDP)!", true}),
    CaseName());

// There is no reassembly: each read goes to the sink as it came, split exactly where the socket
// split it.
TEST_F(Relay, AMessageInTwoReadsIsTwoChunks)
{
    connected();
    tcp.arrive(kDeviceReply.left(10));
    tcp.arrive(kDeviceReply.mid(10));
    EXPECT_EQ(sink.blocks, (QList<QByteArray>{kDeviceReply.left(10), kDeviceReply.mid(10)}));
}

// A status byte of 0 reads as offline, and 1 and 2 both read as online, in either language.
TEST_F(Relay, OnlineStateLinesNameTheDtuAndItsState)
{
    struct Case
    {
        const char* language;
        char status;
        const char* ending;
    };
    for (const Case& c :
         {Case{"EN", '\x00', ":13800000009:Offline"}, Case{"EN", '\x01', ":13800000009:Online"},
          Case{"CN", '\x00', ":13800000009:离线"}, Case{"CN", '\x02', ":13800000009:在线"}}) {
        RelayRig r(c.language);
        r.connected();
        r.tcp.arrive(answerFrom("13800000009", "FFFF", 0x05, QByteArray(1, c.status)));
        const QString line = r.view.log.last();
        EXPECT_TRUE(line.endsWith(QString::fromUtf8(c.ending))) << line.toStdString();
        // The date and time come first, with nothing between them and the colon.
        EXPECT_FALSE(line.startsWith(QLatin1Char(':')));
        // The character just before the ID's colon must not be a space, so the time runs straight
        // into it.
        EXPECT_NE(line.at(line.size() - QString::fromUtf8(c.ending).size() - 1), QLatin1Char(' '));
    }
}

// With 100 lines, the new line is appended, making 101; with 101, the log is cleared first,
// leaving only the new line.
TEST_F(Relay, TheDialogLogStartsAfreshPastAHundredLines)
{
    connected();
    for (const int lines : {100, 101}) {
        view.log.clear();
        for (int i = 0; i < lines; ++i)
            view.log << QStringLiteral("line");
        tcp.arrive(answerFrom("13800000001", "FFFF", 0x05, "\x01"));
        EXPECT_EQ(view.log.size(), lines == 100 ? 101 : 1) << lines;
    }
}

// The relay catches the sink's exception and shows a fixed English error box, even though this rig
// is set to CN.
TEST_F(Relay, AnErrorWhileHandlingDataShowsItsBox)
{
    connected();
    sink.throwing = true;
    tcp.arrive(kDeviceReply);
    EXPECT_EQ(feedback.boxes.texts(ScriptedPrompter::Kind::Error),
              QStringList{QStringLiteral("Error when recieve data from netwrok!")});
}

// CurrentServer 0 again means server two, and datagrams use UdpPort. Each payload is one datagram,
// and no TCP socket is touched.
TEST_F(Relay, UdpSendsEachPayloadAsOneDatagramToTheCurrentServer)
{
    state.Protocol = QStringLiteral("UDP");
    state.CurrentServer = 0; // the second server
    relay.NetworkSend(PayloadKind::SendData, RelayFrames::kCheckOnline);
    relay.HeartbeatTick();
    ASSERT_EQ(udp.sent.size(), 2);
    EXPECT_EQ(udp.sent[0].bytes, RelayFrames::SendData(state, RelayFrames::kCheckOnline));
    EXPECT_EQ(udp.sent[0].host, QStringLiteral("relay-two.test"));
    EXPECT_EQ(udp.sent[0].port, 9001);
    EXPECT_EQ(udp.sent[1].bytes, RelayFrames::HeartbeatFrame(state));
    EXPECT_TRUE(tcp.opened.isEmpty());

    // A reported send failure puts the Chinese UDP send error on the operation panel.
    udp.handlers.sendFailed(QStringLiteral("unreachable"));
    EXPECT_EQ(message(), QStringLiteral("向服务器UDP协议发送数据时出现错误！"));
}

// The protocol comparison is case-sensitive: "tcp" matches neither branch, so nothing opens and
// nothing is sent.
TEST_F(Relay, AProtocolThatIsNeitherTcpNorUdpSendsNothing)
{
    state.Protocol = QStringLiteral("tcp");
    relay.StartUp();
    relay.NetworkSend(PayloadKind::HeartData);
    EXPECT_TRUE(tcp.opened.isEmpty());
    EXPECT_TRUE(udp.sent.isEmpty());
}

// Sent bytes are logged to feedback.log, not the dialog log, as uppercase hex with a space after
// every byte, including the last.
TEST_F(Relay, ShowCommandsLogsEverySendAsSpacedHex)
{
    state.ShowCommands = true;
    connected();
    relay.HeartbeatTick();
    EXPECT_EQ(feedback.log.last(),
              QStringLiteral("Send:A8 80 31 33 39 31 32 33 34 35 36 37 38 30 37 35 35 02 00 3C "));
}

// A refused write makes send return false and puts the TCP send error on the operation panel.
TEST_F(Relay, AFailedWriteSaysSo)
{
    connected();
    tcp.refuseWrites = true;
    EXPECT_FALSE(relay.send(kReadFrame));
    EXPECT_EQ(message(), QStringLiteral("向服务器TCP协议发送数据时出现错误！"));
}

// Both intervals are given in seconds and multiplied by 1000: 5 becomes 5000 ms and 3000 becomes
// 3,000,000 ms. The period is set even when its switch is off.
TEST_F(Relay, TimersTakeTheirPeriodsAndSwitches)
{
    state.HeartEnabled = true;
    state.HeartInterval = 5;
    state.CheckOnlineEnabled = false;
    state.CheckOnlineInterval = 3000;
    relay.applyTimers();
    EXPECT_TRUE(heartbeat.isActive());
    EXPECT_EQ(heartbeat.interval(), 5000);
    EXPECT_FALSE(onlineCheck.isActive());
    EXPECT_EQ(onlineCheck.interval(), 3'000'000);
}

// The network road tells the frame monitor of every message when the socket takes it (a frame
// that waits for the connection only once it goes out, a frame the socket refused never) and of
// every chunk that comes in, whole, recognised by the relay connection or not.
// The tap comes first: it outlives the relay that points at it.
struct TapFirst
{
    RecordingTap tap;
};

struct RelayTap : TapFirst, RelayRig, ::testing::Test
{
    // The tap is installed before each test body runs, and the relay keeps only a pointer to it.
    RelayTap() { relay.setFrameTap(&tap); }
    // The network road has no port number.
    ~RelayTap() override
    {
        // Runs after the test body, so it checks every frame the test produced.
        for (const Tapped& f : tap.frames)
            EXPECT_EQ(f.port, 0);
    }
};

// Nothing is told while the frame waits. Once the connection is up, the told bytes are exactly the
// written bytes, and the later heartbeat is told as the second frame.
TEST_F(RelayTap, AFrameThatWaitsForTheConnectionIsToldWhenItGoesOut)
{
    relay.StartUp();
    ASSERT_TRUE(relay.send(kReadFrame));
    EXPECT_TRUE(tap.frames.empty()) << "still waiting for the connection";
    tcp.connectNow();
    ASSERT_EQ(tap.frames.size(), 1u);
    EXPECT_EQ(tap.frames[0].direction, FrameDirection::Send);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Tcp);
    EXPECT_EQ(tap.frames[0].bytes, RelayFrames::SendData(state, kReadFrame));
    EXPECT_EQ(tcp.written, QList<QByteArray>{tap.frames[0].bytes});

    relay.HeartbeatTick();
    ASSERT_EQ(tap.frames.size(), 2u);
    EXPECT_EQ(tap.frames[1].bytes, RelayFrames::HeartbeatFrame(state));
}

// The socket refused the write, so the monitor must hear nothing.
TEST_F(RelayTap, AWriteTheSocketRefusedIsNotTold)
{
    relay.StartUp();
    tcp.connectNow();
    tcp.refuseWrites = true;
    EXPECT_FALSE(relay.send(kReadFrame));
    EXPECT_TRUE(tap.frames.empty());
}

// A datagram is told at once, since no connection is awaited. The incoming answer is told on the
// same UDP road as a receive.
TEST_F(RelayTap, ADatagramIsToldOnTheUdpRoad)
{
    state.Protocol = QStringLiteral("UDP");
    relay.NetworkSend(PayloadKind::SendData, RelayFrames::kCheckOnline);
    ASSERT_EQ(tap.frames.size(), 1u);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Udp);
    EXPECT_EQ(tap.frames[0].bytes, udp.sent[0].bytes);

    const QByteArray answer = QByteArray("\xA8\x80", 2) + "13800000001" + "FFFF" + '\x05' + '\x01';
    udp.handlers.received(answer);
    ASSERT_EQ(tap.frames.size(), 2u);
    EXPECT_EQ(tap.frames[1].direction, FrameDirection::Receive);
    EXPECT_EQ(tap.frames[1].road, FrameRoad::Udp);
    EXPECT_EQ(tap.frames[1].bytes, answer);
}

// The recognised heartbeat answer and the unrecognised reply are both told, whole and in arrival
// order.
TEST_F(RelayTap, EveryChunkIsToldWholeRecognisedOrNot)
{
    relay.StartUp();
    tcp.connectNow();
    const QByteArray heartbeatAnswer =
        QByteArray("\xA8\x80", 2) + "13912345678" + "0755" + '\x03' + QByteArray("\x00\x3D", 2);
    const QByteArray reply = QByteArray("\xA8\x81", 2) + "13800000001" + "0000" + '\xA0' + '\x00';
    tcp.arrive(heartbeatAnswer);
    tcp.arrive(reply);
    ASSERT_EQ(tap.frames.size(), 2u);
    EXPECT_EQ(tap.frames[0].direction, FrameDirection::Receive);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Tcp);
    EXPECT_EQ(tap.frames[0].bytes, heartbeatAnswer);
    EXPECT_EQ(tap.frames[1].bytes, reply);
}

} // namespace
