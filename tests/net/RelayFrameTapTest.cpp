// The network road tells the frame monitor of every message when the socket takes it (a frame
// that waits for the connection only once it goes out, a frame the socket refused never) and of
// every chunk that comes in, whole, recognised by the relay connection or not.
#include "FakeNetwork.h"
#include "FakeSockets.h"
#include "RecordingFeedback.h"
#include "core/FrameTap.h"
#include "core/GlobleVar.h"
#include "core/ReplySink.h"
#include "net/RelayConnection.h"
#include "net/RelayFrames.h"

#include <QTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Checks when RelayConnection reports frames to its IFrameTap, over a TCP network link and over
// UDP. RecordingTap keeps every report in arrival order. The RelayTap fixture builds one relay
// from a program state, fake sockets, a fake network view and two timers, then installs the view
// and the tap. Each test drives the relay through StartUp, send, HeartbeatTick or NetworkSend and
// the fake sockets' connectNow, arrive and received hooks. It then compares the recorded
// direction, road and bytes with what the socket wrote, or with what RelayFrames builds from the
// same state.
struct Tapped
{
    FrameDirection direction;
    FrameRoad road;
    QByteArray bytes;
};

class RecordingTap final : public IFrameTap
{
public:
    // Reports are stored in arrival order, so tests index the vector by position. The port must be
    // 0 in every report made here; a wrong port fails the running test but the frame is still
    // recorded.
    void frame(FrameDirection direction, FrameRoad road, int port, const QByteArray& bytes) override
    {
        EXPECT_EQ(port, 0);
        frames.push_back({direction, road, bytes});
    }
    std::vector<Tapped> frames;
};

class NoReplies final : public IReplySink
{
public:
    void DispatchReply(const QByteArray&) override {}
};

// A formed message handed to send. The relay wraps it with RelayFrames::SendData before it reaches
// the socket, which is why the expected bytes are built from it rather than equal to it.
const QByteArray kReadFrame = QByteArray("\xA8\x81", 2) + "13800000001" + "0000" + '\x80' + '\x01';

struct RelayTap : ::testing::Test
{
    // A network link over TCP, with the local and target identities set before the relay first
    // reads the state. The view and tap are installed before any test starts the relay.
    RelayTap()
    {
        state.Link = LinkKind::Network;
        state.Protocol = QStringLiteral("TCP");
        state.ServerIP = QStringLiteral("relay-one.test");
        state.TcpPort = 9000;
        state.UdpPort = 9001;
        state.LocalID = QStringLiteral("13912345678");
        state.LocalZone = QStringLiteral("0755");
        state.TargetGPRSID = QStringLiteral("13800000001");
        relay.setView(view);
        relay.setFrameTap(&tap);
    }

    ProgramState state;
    RecordingFeedback feedback;
    FakeNetworkView view;
    NoReplies replies;
    FakeClientSocket tcp;
    FakeDatagramSocket udp;
    QTimer heartbeat;
    QTimer onlineCheck;
    RecordingTap tap;
    // Declared last, so every member it is given is already constructed when the relay is built.
    RelayConnection relay{{state, feedback, replies, tcp, udp, heartbeat, onlineCheck}};
};

TEST_F(RelayTap, AFrameThatWaitsForTheConnectionIsToldWhenItGoesOut)
{
    relay.StartUp();
    ASSERT_TRUE(relay.send(kReadFrame));
    // send succeeds although nothing has gone out: the message is held until the connection is up,
    // and the tap hears of it only then.
    EXPECT_TRUE(tap.frames.empty()) << "still waiting for the connection";
    tcp.connectNow();
    ASSERT_EQ(tap.frames.size(), 1u);
    EXPECT_EQ(tap.frames[0].direction, FrameDirection::Send);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Tcp);
    EXPECT_EQ(tap.frames[0].bytes, RelayFrames::SendData(state, kReadFrame));
    // The tapped bytes are exactly the one write the socket received, envelope included.
    EXPECT_EQ(tcp.written, QList<QByteArray>{tap.frames[0].bytes});

    // A heartbeat takes the same report path and becomes the second entry.
    relay.HeartbeatTick();
    ASSERT_EQ(tap.frames.size(), 2u);
    EXPECT_EQ(tap.frames[1].bytes, RelayFrames::HeartbeatFrame(state));
}

TEST_F(RelayTap, AWriteTheSocketRefusedIsNotTold)
{
    relay.StartUp();
    tcp.connectNow();
    // The connection is already up, so the refused write is the only reason send returns false
    // here.
    tcp.refuseWrites = true;
    EXPECT_FALSE(relay.send(kReadFrame));
    EXPECT_TRUE(tap.frames.empty());
}

TEST_F(RelayTap, ADatagramIsToldOnTheUdpRoad)
{
    // Set after construction; the expected Udp road shows the relay reads the protocol when
    // NetworkSend runs, and the datagram needs no StartUp.
    state.Protocol = QStringLiteral("UDP");
    relay.NetworkSend(PayloadKind::SendData, RelayFrames::kCheckOnline);
    ASSERT_EQ(tap.frames.size(), 1u);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Udp);
    EXPECT_EQ(tap.frames[0].bytes, udp.sent[0].bytes);

    const QByteArray answer = QByteArray("\xA8\x80", 2) + "13800000001" + "FFFF" + '\x05' + '\x01';
    // An online-check answer arrives on the datagram socket and is reported whole as received on
    // the UDP road.
    udp.handlers.received(answer);
    ASSERT_EQ(tap.frames.size(), 2u);
    EXPECT_EQ(tap.frames[1].direction, FrameDirection::Receive);
    EXPECT_EQ(tap.frames[1].road, FrameRoad::Udp);
    EXPECT_EQ(tap.frames[1].bytes, answer);
}

TEST_F(RelayTap, EveryChunkIsToldWholeRecognisedOrNot)
{
    relay.StartUp();
    tcp.connectNow();
    // A heartbeat answer for the local ID and zone, which the relay recognises, then a chunk under
    // the A8 81 head, which it does not; both must be reported unchanged.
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
