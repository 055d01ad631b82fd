// The relay on 127.0.0.1, met by sockets as the tool's: TCP connections with their faults, and
// UDP datagrams on the same port number.
#include "RelaySimulator.h"

#include "RelayBytes.h"

#include <QNetworkDatagram>
#include <QTcpSocket>
#include <QTest>
#include <QUdpSocket>
#include <gtest/gtest.h>

using namespace dtusim;
using namespace relaytest;

namespace {

// Upper bound for every wait in these tests. QTest::qWaitFor returns as soon as its predicate
// holds, so a passing test waits only as long as the relay takes, and a failing one gives up after
// ten seconds.
constexpr int kCeilingMs = 10000;

// Fixture with one listening relay and one tool socket. The relay's signals record the raw TCP
// traffic, so tests can check how bytes were split on the way in (chunks) and on the way out
// (pieces).
class OnTheNetwork : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // listen() with no port must succeed and leave a nonzero port, or every test below would
        // talk to nothing. The streamed errorString shows why it failed.
        ASSERT_TRUE(relay.listen()) << relay.errorString().toStdString();
        ASSERT_NE(relay.port(), 0);
        // Each received chunk is kept as it came, one entry per emission, so
        // AMessageSplitAcrossTwoReadsIsAssembled can count two reads for one message.
        QObject::connect(&relay, &RelaySimulator::received,
                         [this](const QByteArray& chunk) { chunks.append(chunk); });
        // Each piece the relay wrote is kept separately, which lets SplitAnswersGoOutInTwoPieces
        // see the first 10 bytes and the rest as two entries.
        QObject::connect(&relay, &RelaySimulator::wrote,
                         [this](const QByteArray& piece) { pieces.append(piece); });
    }

    // Returns false if the socket has not reached ConnectedState within the ceiling. Callers
    // ASSERT on it because nothing later can run on an unconnected socket.
    [[nodiscard]] bool connectTool(QTcpSocket& socket)
    {
        socket.connectToHost(RelaySimulator::address(), relay.port());
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::ConnectedState; },
                               kCeilingMs);
    }

    // Writes a request and collects what comes back until it has the expected size.
    QByteArray exchange(QTcpSocket& socket, const QByteArray& request, qsizetype expectedSize)
    {
        socket.write(request);
        // Flush pushes the request out now instead of at the next turn of the event loop.
        socket.flush();
        QByteArray arrived;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Answers may arrive over several reads, so everything is accumulated. A timeout
                // still returns what arrived, and the caller's EXPECT_EQ then prints those bytes.
                arrived += socket.readAll();
                // This uses ">=" rather than "==", so extra bytes that come in the same read stay
                // in the result and make the comparison fail instead of being lost.
                return arrived.size() >= expectedSize;
            },
            kCeilingMs));
        return arrived;
    }
    QByteArray exchange(const QByteArray& request, qsizetype expectedSize)
    {
        return exchange(tool, request, expectedSize);
    }

    // Writes and waits until the relay has taken it as a message, which it does not answer.
    void sendUnanswered(const QByteArray& request)
    {
        // With no answer to wait for, the count of recorded messages is the only sign the relay
        // has taken the request. It is read before writing, so a quick relay cannot be missed.
        const qsizetype before = relay.messages().size();
        tool.write(request);
        tool.flush();
        EXPECT_TRUE(QTest::qWaitFor([&] { return relay.messages().size() > before; }, kCeilingMs));
    }

    [[nodiscard]] static bool closedByTheRelay(QTcpSocket& socket)
    {
        // Waits for the socket to fall back to UnconnectedState and returns false after the
        // ceiling.
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                               kCeilingMs);
    }

    // Declared before tool, so tool is destroyed first and disconnects while the relay still
    // exists.
    RelaySimulator relay;
    QTcpSocket tool;
    QList<QByteArray> chunks;
    QList<QByteArray> pieces;
};

TEST_F(OnTheNetwork, HeartbeatIsAnsweredWithTheSameIdAndZone)
{
    ASSERT_TRUE(connectTool(tool));
    EXPECT_EQ(exchange(kHeartbeat, kHeartbeatAnswer.size()), kHeartbeatAnswer);
    ASSERT_EQ(relay.messages().size(), 1);
    const RelayMessage& message = relay.messages().first();
    EXPECT_EQ(message.kind, RelayMessage::Kind::Heartbeat);
    EXPECT_EQ(message.transport, RelayTransport::Tcp);
    // peer names the transport, the address and the tool's local port, which ties the message to
    // this very connection.
    EXPECT_EQ(message.peer, QStringLiteral("tcp 127.0.0.1:%1").arg(tool.localPort()));
}

TEST_F(OnTheNetwork, OnlineCheckSaysOnlineThenOffline)
{
    ASSERT_TRUE(connectTool(tool));
    EXPECT_EQ(exchange(kEnvelope + kOnlineCheck, kOnline.size()), kOnline);
    // The offline knob is read per request: the same connection gets kOffline once it is set, with
    // no reconnect.
    relay.knobs().offline = true;
    EXPECT_EQ(exchange(kEnvelope + kOnlineCheck, kOffline.size()), kOffline);
}

TEST_F(OnTheNetwork, AMessageSplitAcrossTwoReadsIsAssembled)
{
    ASSERT_TRUE(connectTool(tool));
    const QByteArray set = kEnvelope + kSetHeartbeat30;
    // Only the first 30 bytes go out, so the relay holds an incomplete message and must not answer
    // yet.
    tool.write(set.left(30));
    tool.flush();
    // Waits until the relay has read those bytes before sending the rest, so the two writes reach
    // it as two reads rather than being merged into one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chunks.isEmpty(); }, kCeilingMs));
    EXPECT_EQ(chunks.join(), set.left(30));
    // The rest completes the message and only now brings kAccepted. A chunks size of 2 shows the
    // message was built from two reads.
    EXPECT_EQ(exchange(set.mid(30), kAccepted.size()), kAccepted);
    EXPECT_EQ(chunks.size(), 2);
    // The set reached the DTU's store: parameter 0x08 now holds the bytes hx("00 1E") gives.
    EXPECT_EQ(relay.dtu().parameters(DeviceKind::Dtu).value(0x08), hx("00 1E"));
}

TEST_F(OnTheNetwork, MessagesMergedInOneWriteAreEachAnswered)
{
    ASSERT_TRUE(connectTool(tool));
    // Three messages written in one go must give three answers in the same order, concatenated.
    // The expected size is their sum.
    const QByteArray answers = kHeartbeatAnswer + kOnline + dtuFrame("07 00 00 00 0C");
    EXPECT_EQ(exchange(kHeartbeat + kEnvelope + kOnlineCheck + kEnvelope + kIoRead, answers.size()),
              answers);
}

TEST_F(OnTheNetwork, AReadOfEverythingIsAnsweredWithTheStore)
{
    ASSERT_TRUE(connectTool(tool));
    const QByteArray records = relay.dtu().parameters(DeviceKind::Dtu).readAll();
    // The expected size is 19 bytes of dtuFrame("81 00"), two length bytes, the records and one
    // trailing byte. For example, 300 bytes of records give length bytes 0x01 0x2C and 322 bytes
    // in all. The trailing byte is left out of the comparison.
    const QByteArray answer = exchange(kEnvelope + kReadAll, 19 + 2 + records.size() + 1);
    EXPECT_EQ(answer.left(21) + answer.mid(21, records.size()),
              dtuFrame("81 00") + char(records.size() >> 8) + char(records.size() & 0xFF) +
                  records);
}

TEST_F(OnTheNetwork, SplitAnswersGoOutInTwoPieces)
{
    // splitGapMs puts a 30 ms pause between the two pieces of each answer.
    relay.knobs().splitAnswers = true;
    relay.knobs().splitGapMs = 30;
    ASSERT_TRUE(connectTool(tool));
    EXPECT_EQ(exchange(kHeartbeat, kHeartbeatAnswer.size()), kHeartbeatAnswer);
    // The tool still gets the whole answer because exchange accumulates. pieces shows it went out
    // as the first 10 bytes and then the rest.
    EXPECT_EQ(pieces, (QList<QByteArray>{kHeartbeatAnswer.left(10), kHeartbeatAnswer.mid(10)}));
}

TEST_F(OnTheNetwork, RefusedConnectionsAreClosedAtOnce)
{
    // While refusing, this connection is closed at once and is never counted.
    relay.knobs().refuseConnections = true;
    tool.connectToHost(RelaySimulator::address(), relay.port());
    EXPECT_TRUE(closedByTheRelay(tool));
    EXPECT_EQ(relay.connectionCount(), 0);

    // Clearing the knob lets the next connection through on the same listening port.
    relay.knobs().refuseConnections = false;
    QTcpSocket again;
    ASSERT_TRUE(connectTool(again));
    EXPECT_EQ(exchange(again, kHeartbeat, kHeartbeatAnswer.size()), kHeartbeatAnswer);
}

TEST_F(OnTheNetwork, DropAfterMessagesClosesOnceTheLastAnswerIsOut)
{
    // After two messages on a connection the relay closes it, but only once the second answer has
    // been written.
    relay.knobs().dropAfterMessages = 2;
    ASSERT_TRUE(connectTool(tool));
    EXPECT_EQ(exchange(kHeartbeat, kHeartbeatAnswer.size()), kHeartbeatAnswer);
    EXPECT_EQ(tool.state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(exchange(kEnvelope + kOnlineCheck, kOnline.size()), kOnline);
    EXPECT_TRUE(closedByTheRelay(tool));
    // The count drops to zero only after the relay has handled the close, so it is waited on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return relay.connectionCount() == 0; }, kCeilingMs));

    // Every new connection is dropped again after as many.
    QTcpSocket again;
    ASSERT_TRUE(connectTool(again));
    // Two heartbeats in one write reach the limit on this fresh connection. Both are answered
    // before the close, so the count starts over with each connection.
    EXPECT_EQ(exchange(again, kHeartbeat + kHeartbeat, 2 * kHeartbeatAnswer.size()),
              kHeartbeatAnswer + kHeartbeatAnswer);
    EXPECT_TRUE(closedByTheRelay(again));
}

TEST_F(OnTheNetwork, DropConnectionsClosesEveryOne)
{
    QTcpSocket second;
    ASSERT_TRUE(connectTool(tool));
    ASSERT_TRUE(connectTool(second));
    // Waits for the relay to count both connections, since the tool side can be connected before
    // the relay has accepted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.connectionCount() == 2; }, kCeilingMs));
    // dropConnections closes every open connection but leaves the relay listening, as the last
    // check shows.
    relay.dropConnections();
    EXPECT_TRUE(closedByTheRelay(tool));
    EXPECT_TRUE(closedByTheRelay(second));
    EXPECT_TRUE(QTest::qWaitFor([&] { return relay.connectionCount() == 0; }, kCeilingMs));
    EXPECT_TRUE(relay.isListening());
}

TEST_F(OnTheNetwork, ASilentRelayAnswersNothing)
{
    relay.knobs().silent = true;
    ASSERT_TRUE(connectTool(tool));
    // Silent suppresses answers yet still records messages, which is what sendUnanswered waits on.
    sendUnanswered(kEnvelope + kOnlineCheck);
    sendUnanswered(kEnvelope + kSetHeartbeat30);
    relay.knobs().silent = false;
    // The first bytes to come back answer the heartbeat: nothing came before them.
    EXPECT_EQ(exchange(kHeartbeat, kHeartbeatAnswer.size()), kHeartbeatAnswer);
    // The DTU acted on the set all the same.
    EXPECT_EQ(relay.dtu().parameters(DeviceKind::Dtu).value(0x08), hx("00 1E"));
}

TEST_F(OnTheNetwork, CommandsToAnOfflineDtuGoUnanswered)
{
    relay.knobs().offline = true;
    ASSERT_TRUE(connectTool(tool));
    sendUnanswered(kEnvelope + kIoRead);
    // The heartbeat is still answered while offline. Its answer arriving as the first bytes shows
    // that no late answer to the io read came before it.
    EXPECT_EQ(exchange(kHeartbeat, kHeartbeatAnswer.size()), kHeartbeatAnswer);
    relay.knobs().offline = false;
    // 22 is the size of the expected answer dtuFrame("07 00 00 00 0C").
    EXPECT_EQ(exchange(kEnvelope + kIoRead, 22), dtuFrame("07 00 00 00 0C"));
}

TEST_F(OnTheNetwork, WrongIdInTheHeartbeatAnswer)
{
    relay.knobs().wrongHeartbeatId = true;
    ASSERT_TRUE(connectTool(tool));
    EXPECT_EQ(exchange(kHeartbeat, kWrongHeartbeatAnswer.size()), kWrongHeartbeatAnswer);
}

TEST_F(OnTheNetwork, IoSetAndReadThroughTheRelay)
{
    // inputPin10 shows in the io read answer: with it at 1 the frame ends "00 01 0D" instead of
    // the "00 00 0C" seen with the pin at 0.
    relay.knobs().inputPin10 = 1;
    ASSERT_TRUE(connectTool(tool));
    EXPECT_EQ(exchange(kEnvelope + kIoSet5High, 22), dtuFrame("05 00 01 00 0B"));
    // The set reached the responder: output pin 5 is now 1.
    EXPECT_EQ(relay.responder().outputPin5(), 1);
    EXPECT_EQ(exchange(kEnvelope + kIoRead, 22), dtuFrame("07 00 00 01 0D"));
}

TEST_F(OnTheNetwork, UdpDatagramsAreAnsweredFromTheSamePortNumber)
{
    QUdpSocket udp;
    // Port 0 lets the system pick a free port for the tool's UDP socket.
    ASSERT_TRUE(udp.bind(RelaySimulator::address(), 0));
    // One datagram goes out and one comes back. receiveDatagram is called only when a datagram is
    // pending, and answer stays invalid until then.
    const auto roundTrip = [&](const QByteArray& request) {
        udp.writeDatagram(request, RelaySimulator::address(), relay.port());
        QNetworkDatagram answer;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                if (udp.hasPendingDatagrams())
                    answer = udp.receiveDatagram();
                return answer.isValid();
            },
            kCeilingMs));
        // The UDP answer comes from the same port number the relay listens on for TCP.
        EXPECT_EQ(answer.senderPort(), relay.port());
        return answer.data();
    };
    EXPECT_EQ(roundTrip(kHeartbeat), kHeartbeatAnswer);
    EXPECT_EQ(roundTrip(kOnlineCheck), kOnline);
    // A datagram is whole: a read ending at its checksum is answered without waiting.
    const QByteArray records = relay.dtu().parameters(DeviceKind::Dtu).readAll();
    // The records sit at offset 21, as in the TCP read-all answer. The frame around them is not
    // compared here.
    EXPECT_EQ(roundTrip(kEnvelope + kReadAll).mid(21, records.size()), records);
    EXPECT_EQ(roundTrip(kEnvelope + kSetHeartbeat30), kAccepted);
    // The last message came on UDP, and its recorded transport says so.
    EXPECT_EQ(relay.messages().last().transport, RelayTransport::Udp);

    // The same DTU on TCP.
    ASSERT_TRUE(connectTool(tool));
    // A list of one tag ends where the bytes end: it is taken once the tool has paused.
    EXPECT_EQ(exchange(kEnvelope + kReadHeartbeat, kHeartbeatIs30.size()), kHeartbeatIs30);
}

TEST_F(OnTheNetwork, APortInUseIsRefusedWithAReason)
{
    RelaySimulator second;
    // The fixture's relay already holds this port, so listening here must fail.
    EXPECT_FALSE(second.listen(relay.port()));
    EXPECT_FALSE(second.isListening());
    EXPECT_FALSE(second.errorString().isEmpty());
    // A failed listen leaves port() at 0 rather than at the port that was asked for.
    EXPECT_EQ(second.port(), 0);
}

TEST_F(OnTheNetwork, CloseStopsListeningAndClosesConnections)
{
    ASSERT_TRUE(connectTool(tool));
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.connectionCount() == 1; }, kCeilingMs));
    // The port is kept so the relay can reopen on the same number after close.
    const quint16 port = relay.port();
    relay.close();
    EXPECT_TRUE(closedByTheRelay(tool));
    EXPECT_FALSE(relay.isListening());
    EXPECT_EQ(relay.connectionCount(), 0);
    // The port is free again once close has returned.
    ASSERT_TRUE(relay.listen(port)) << relay.errorString().toStdString();
    EXPECT_EQ(relay.port(), port);
}

TEST_F(OnTheNetwork, TheRelayMayBeClosedFromItsOwnSignals)
{
    // The slot closes the relay from inside its own messageReceived signal. The relay is the
    // context object, so the connection ends with it.
    QObject::connect(&relay, &RelaySimulator::messageReceived, &relay, [this] { relay.close(); });
    QUdpSocket udp;
    ASSERT_TRUE(udp.bind(RelaySimulator::address(), 0));
    udp.writeDatagram(kHeartbeat, RelaySimulator::address(), relay.port());
    // A single UDP heartbeat is enough to stop the listening.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !relay.isListening(); }, kCeilingMs));

    ASSERT_TRUE(relay.listen()) << relay.errorString().toStdString();
    ASSERT_TRUE(connectTool(tool));
    tool.write(kHeartbeat);
    // The TCP heartbeat triggers close as well, and close takes this connection down with it.
    EXPECT_TRUE(closedByTheRelay(tool));
    EXPECT_FALSE(relay.isListening());
    // close keeps the recorded messages: one from UDP and one from TCP.
    EXPECT_EQ(relay.messages().size(), 2);
}

// ---- the DTU behind the relay ------------------------------------------------------------------

TEST(RelayDtu, ARelayOfItsOwnHasItsDtuOnline)
{
    // A relay built without a device has a DTU of its own, already powered on, with the id and
    // zone below.
    RelaySimulator relay;
    EXPECT_TRUE(relay.dtu().isPoweredOn());
    EXPECT_TRUE(relay.responder().isDtuOnline());
    EXPECT_EQ(relay.responder().dtuId(), "13800000000");
    EXPECT_EQ(relay.responder().dtuZone(), "0000");
}

TEST(RelayDtu, ASharedDeviceIsOnlineWhilePowered)
{
    DeviceSimulator device;
    RelaySimulator relay(device);
    // The relay uses the given device itself: its dtu() is the same object.
    EXPECT_EQ(&relay.dtu(), &device);
    // Being online follows the device's power, off until powerOn. The offline knob then overrides
    // power.
    EXPECT_FALSE(relay.responder().isDtuOnline());
    device.powerOn();
    EXPECT_TRUE(relay.responder().isDtuOnline());
    relay.knobs().offline = true;
    EXPECT_FALSE(relay.responder().isDtuOnline());
}

} // namespace
