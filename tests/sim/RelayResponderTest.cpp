// The relay on bytes, without sockets: what it cuts out of the tool's stream and what it and the
// DTU behind it answer.
#include "RelayResponder.h"

#include "CaseName.h"
#include "RelayBytes.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace dtusim;
using namespace relaytest;
using simtest::hx;

namespace {

// A DTU powered on behind a responder, and the tool's stream to it.
class Relay : public ::testing::Test
{
protected:
    // The DTU starts powered on because a powered-off DTU answers no command; the table's
    // power-off cases switch it off again.
    Relay() { dtu.powerOn(); }

    // Feeds the reads in order, as TCP delivered them, then ends the stream when asked (a pause
    // of the tool, or the end of a datagram); returns everything answered.
    QByteArray exchange(const QList<QByteArray>& reads, bool thenEnd = true)
    {
        // Answers are appended in the order their messages complete, across all reads.
        QByteArray out;
        for (const QByteArray& read : reads) {
            stream.append(read);
            // next() returns each message as soon as its bytes are complete. The loop drains the
            // buffer, so two messages arriving in one read are both answered.
            while (const std::optional<RelayMessage> message = stream.next())
                out += responder.respond(*message);
        }
        // finish() is asked again until it returns nothing, because ending the stream can release
        // more than one message. With thenEnd false, a partial message or a read waiting for a tag
        // list stays in the assembler for the next call.
        while (thenEnd) {
            const std::optional<RelayMessage> message = stream.finish();
            if (!message)
                break;
            out += responder.respond(*message);
        }
        return out;
    }
    // A single buffer is always treated as a whole burst and ends the stream.
    QByteArray exchange(const QByteArray& bytes) { return exchange(QList<QByteArray>{bytes}); }

    // dtu is declared before responder so it exists when responder{dtu} is built; member order
    // here is construction order.
    DeviceSimulator dtu;
    RelayResponder responder{dtu};
    // The assembler is kept apart from the responder: it only cuts messages out of the byte
    // stream, and the responder answers them.
    RelayAssembler stream;
};

// ---- one table of messages in and answers out -------------------------------------------------

struct ExchangeCase
{
    // Names the case in the list of instantiated tests.
    const char* what;
    // The reads arrive in order, split the way TCP might split them.
    QList<QByteArray> reads;
    // An empty answer means the case expects nothing back.
    QByteArray answer;
    // Designated initializers set one relay knob and leave the rest at their defaults.
    RelayKnobs knobs = {};
    // These two flags are given by position, after an explicit {} for the knobs.
    bool dtuRefusesSets = false;
    bool dtuPoweredOff = false;
};

class Exchanges : public Relay, public ::testing::WithParamInterface<ExchangeCase>
{};

TEST_P(Exchanges, AnswerAsTheRelayAndTheDtuWould)
{
    const ExchangeCase& c = GetParam();
    // The knobs are replaced whole, so no setting from an earlier case carries over.
    responder.knobs() = c.knobs;
    dtu.knobs().refuseSets = c.dtuRefusesSets;
    if (c.dtuPoweredOff)
        dtu.powerOff();
    EXPECT_EQ(exchange(c.reads), c.answer);
}

// A heartbeat is 2 + 11 + 4 + 3 = 20 bytes. The three-read case therefore splits it after the
// first byte and again at byte 13, inside the zone text, and the cut-off case drops only its last
// byte.
const ExchangeCase kExchangeCases[] = {
    // heartbeats, answered by the relay itself
    {"heartbeat", {kHeartbeat}, kHeartbeatAnswer},
    {"heartbeat in three reads",
     {kHeartbeat.left(1), kHeartbeat.mid(1, 12), kHeartbeat.mid(13)},
     kHeartbeatAnswer},
    {"heartbeat while the DTU is offline", {kHeartbeat}, kHeartbeatAnswer, {.offline = true}},
    {"heartbeat with a wrong checksum",
     {hx("A8 80") + "13912345678" + "0571" + hx("02 00 39")},
     {}},
    {"A8 80 that is no heartbeat", {hx("A8 80") + "13912345678" + "0571" + hx("03 00 39")}, {}},
    {"heartbeat answered with a wrong ID",
     {kHeartbeat},
     kWrongHeartbeatAnswer,
     {.wrongHeartbeatId = true}},
    {"two heartbeats in one read", {kHeartbeat + kHeartbeat}, kHeartbeatAnswer + kHeartbeatAnswer},
    {"noise before a heartbeat", {hx("00 FF 13 A8 7F") + kHeartbeat}, kHeartbeatAnswer},

    // online checks
    {"online check", {kEnvelope + kOnlineCheck}, kOnline},
    {"online check sent bare", {kOnlineCheck}, kOnline},
    {"online check split inside its text", {kEnvelope + "Check", QByteArray("OnLine?")}, kOnline},
    {"online check, DTU offline", {kEnvelope + kOnlineCheck}, kOffline, {.offline = true}},
    {"online check, DTU powered off", {kEnvelope + kOnlineCheck}, kOffline, {}, false, true},
    {"online check for a DTU not here", {kEnvelopeToAnother + kOnlineCheck}, kAnotherOffline},
    {"online check in an envelope with a wrong checksum",
     {hx("A8 83") + "13912345678" + hx("00 00 00 01") + "13800000000" + hx("00") + kOnlineCheck},
     {}},
    {"online check in an envelope with other bytes 14-17",
     {hx("A8 83") + "13912345678" + hx("00 00 00 02") + "13800000000" + hx("8A") + kOnlineCheck},
     kOnline},

    // reads
    {"backup SMS numbers group read", {kEnvelope + kReadBackupNumbers}, kBackupNumbers},
    {"IO alarm group read", {kEnvelope + kReadIoAlarms}, kIoAlarms},
    {"IO alarm group read sent bare", {kReadIoAlarms}, kIoAlarms},
    {"group read whose tag list comes in the next read",
     {kEnvelope + kReadIoAlarms.left(20), kReadIoAlarms.mid(20)},
     kIoAlarms},
    {"one-tag read", {kEnvelope + kReadHeartbeat}, kHeartbeatIs60},

    // sets, restore, restart
    {"set", {kEnvelope + kSetHeartbeat30}, kAccepted},
    {"set sent bare", {kSetHeartbeat30}, kAccepted},
    {"set split inside its records",
     {kEnvelope + kSetHeartbeat30.left(22), kSetHeartbeat30.mid(22)},
     kAccepted},
    {"set while the DTU refuses sets", {kEnvelope + kSetHeartbeat30}, kRefused, {}, true},
    {"set with a record past its payload", {kEnvelope + kSetPastItsPayload}, kRefused},
    {"restore", {kEnvelope + kRestore}, kAccepted},
    {"restart", {kEnvelope + kRestart}, kAccepted},

    // IO
    {"IO set, pin 5 high", {kEnvelope + kIoSet5High}, dtuFrame("05 00 01 00 0B")},
    {"IO set, pin 8 high", {kIoSet8High}, dtuFrame("05 00 00 01 0B")},
    {"IO set asking for level 02", {dtuFrame("04 01 02 01 0D")}, dtuFrame("05 00 01 01 0C")},
    {"IO read, both low", {kEnvelope + kIoRead}, dtuFrame("07 00 00 00 0C")},
    {"IO read, pin 6 high", {kEnvelope + kIoRead}, dtuFrame("07 00 01 00 0D"), {.inputPin6 = 1}},
    {"IO read, pin 10 high", {kIoRead}, dtuFrame("07 00 00 01 0D"), {.inputPin10 = 1}},

    // what goes unanswered
    {"command for a DTU not here",
     {kEnvelopeToAnother + hx("A8 81") + "13800000001" + "0000" + hx("80 01 87")},
     {}},
    {"command while the DTU is offline", {kEnvelope + kRestore}, {}, {.offline = true}},
    {"command while the DTU is powered off", {kEnvelope + kRestore}, {}, {}, false, true},
    {"command with a wrong checksum", {kEnvelope + dtuFrame("82 01 00")}, {}},
    {"silent relay", {kHeartbeat + kEnvelope + kOnlineCheck}, {}, {.silent = true}},
    {"unknown command, then a heartbeat",
     {kEnvelope + dtuFrame("97 01 9D") + kHeartbeat},
     kHeartbeatAnswer},
    {"envelope around nothing known, then a heartbeat",
     {kEnvelope + "Hello" + kHeartbeat},
     kHeartbeatAnswer},
    {"heartbeat cut off by the end", {kHeartbeat.left(19)}, {}},
};

// Each row of the table runs as its own test of the Exchanges fixture.
INSTANTIATE_TEST_SUITE_P(Relay, Exchanges, ::testing::ValuesIn(kExchangeCases), CaseName());

// ---- the DTU's parameters through the relay ---------------------------------------------------

TEST_F(Relay, ReadAllAnswersTheRecordsOfTheStore)
{
    ParameterStore& store = dtu.parameters(DeviceKind::Dtu);
    const QByteArray full = exchange(kEnvelope + kReadAll);
    const QByteArray records = store.readAll();
    // The 19-byte head is A8 81 (2), the ID (11), the zone (4) and 81 00 (2). A two-byte length,
    // the records and one checksum byte follow it.
    ASSERT_EQ(full.size(), 19 + 2 + records.size() + 1);
    EXPECT_EQ(full.left(19), dtuFrame("81 00"));
    // The length is big-endian: high byte first.
    EXPECT_EQ(quint8(full.at(19)) << 8 | quint8(full.at(20)), records.size());
    EXPECT_EQ(full.mid(21, records.size()), records);

    // With only the ID and the zone left, every byte can be written out.
    for (const quint8 tag : store.tags()) {
        if (tag != 0x04 && tag != 0x0E)
            store.remove(tag);
    }
    // The records are 04 0B, the 11-digit ID, 0E 04 and the 4-digit zone: 2 + 11 + 2 + 4 = 19,
    // which is 00 13.
    EXPECT_EQ(exchange(kEnvelope + kReadAll),
              dtuFrame("81 00 00 13 04 0B") + "13800000000" + hx("0E 04") + "0000" + hx("96"));
}

TEST_F(Relay, ASetIsStoredReadBackAndRestored)
{
    // The heartbeat reads 60 (3C) at first, then 30 (1E) after the set, and restore brings back
    // 60.
    EXPECT_EQ(exchange(kEnvelope + kReadHeartbeat), kHeartbeatIs60);
    EXPECT_EQ(exchange(kEnvelope + kSetHeartbeat30), kAccepted);
    // The value is stored as the two bytes of the set's record, 00 1E.
    EXPECT_EQ(dtu.parameters(DeviceKind::Dtu).value(0x08), hx("00 1E"));
    EXPECT_EQ(exchange(kEnvelope + kReadHeartbeat), kHeartbeatIs30);
    EXPECT_EQ(exchange(kEnvelope + kRestore), kAccepted);
    EXPECT_EQ(exchange(kEnvelope + kReadHeartbeat), kHeartbeatIs60);
}

TEST_F(Relay, ARefusedSetChangesNothing)
{
    // The whole store is captured so that both refusals below can be shown to leave every record
    // untouched.
    const QByteArray before = dtu.parameters(DeviceKind::Dtu).readAll();
    // The set's payload is four bytes, 05 05 31 32, but its record announces five bytes of data
    // where only two follow.
    EXPECT_EQ(exchange(kEnvelope + kSetPastItsPayload), kRefused);
    dtu.knobs().refuseSets = true;
    EXPECT_EQ(exchange(kEnvelope + kSetHeartbeat30), kRefused);
    EXPECT_EQ(dtu.parameters(DeviceKind::Dtu).readAll(), before);
}

TEST_F(Relay, TheDtuIsReachedAsTheGprsIdItHolds)
{
    // Changing tag 0x04 changes the ID the responder answers to.
    ASSERT_TRUE(dtu.parameters(DeviceKind::Dtu).setValue(0x04, "00000000000"));
    EXPECT_EQ(responder.dtuId(), "00000000000");
    EXPECT_EQ(exchange(kEnvelope + kRestore), QByteArray()); // 13800000000 is no longer here
    // The restore is addressed to the new ID, with its own checksum, 7C.
    const QByteArray restore = hx("A8 81") + "00000000000" + "0000" + hx("82 01 7C");
    // The answer names the DTU as it was addressed, although the restore gives it back its
    // factory ID.
    EXPECT_EQ(exchange(restore), hx("A8 81") + "00000000000" + "0000" + hx("A0 00 99"));
    // After the restore, the responder again answers to the factory ID.
    EXPECT_EQ(responder.dtuId(), "13800000000");
}

TEST_F(Relay, RestartLeavesSettingModeWithoutAWordOnTheSerialLine)
{
    // A zero search window lets the ten AA bytes put the device into setting mode at once; the
    // search answer is the single serial transmission counted.
    dtu.knobs().searchWindowMs = 0;
    dtu.powerOn();
    int serialPieces = 0;
    QObject::connect(&dtu, &DeviceSimulator::transmit, [&] { ++serialPieces; });
    dtu.receive(QByteArray(10, char(0xAA)));
    ASSERT_TRUE(dtu.isInSettingMode());
    ASSERT_EQ(serialPieces, 1);
    EXPECT_EQ(exchange(kEnvelope + kRestart), kAccepted);
    EXPECT_FALSE(dtu.isInSettingMode());
    EXPECT_TRUE(dtu.isPoweredOn());
    // The restart went out over the network only, so the serial count stays at the one search
    // answer.
    EXPECT_EQ(serialPieces, 1);
}

TEST_F(Relay, OutputsKeepWhatTheLastIoSetWrote)
{
    // Both outputs start low.
    EXPECT_EQ(responder.outputPin5(), 0);
    EXPECT_EQ(responder.outputPin8(), 0);
    // Each IO set writes both pins. 01 00 raises pin 5 and lowers pin 8; 00 01 then reverses both,
    // so pin 5 falls back to 0.
    exchange(kEnvelope + kIoSet5High);
    EXPECT_EQ(responder.outputPin5(), 1);
    EXPECT_EQ(responder.outputPin8(), 0);
    exchange(kEnvelope + kIoSet8High);
    EXPECT_EQ(responder.outputPin5(), 0);
    EXPECT_EQ(responder.outputPin8(), 1);
}

// ---- what the relay keeps of the messages ------------------------------------------------------

TEST_F(Relay, EveryMessageIsKeptWithItsPayload)
{
    // The noise 00 11 is skipped. The envelope is split across the first two reads. The bare set
    // and the enveloped group read share the third read, which makes four messages in all.
    exchange({hx("00 11") + kHeartbeat + kEnvelope.left(10), kEnvelope.mid(10) + kOnlineCheck,
              kSetHeartbeat30 + kEnvelope + kReadIoAlarms});
    const QList<RelayMessage>& messages = responder.messages();
    ASSERT_EQ(messages.size(), 4);
    using Kind = RelayMessage::Kind;
    EXPECT_EQ(messages[0].kind, Kind::Heartbeat);
    EXPECT_EQ(messages[0].bytes, kHeartbeat);
    EXPECT_EQ(messages[1].kind, Kind::OnlineCheck);
    EXPECT_TRUE(messages[1].isEnveloped());
    EXPECT_EQ(messages[1].payload(), kOnlineCheck);
    EXPECT_EQ(messages[2].kind, Kind::Command);
    EXPECT_FALSE(messages[2].isEnveloped());
    EXPECT_EQ(messages[2].payload(), kSetHeartbeat30);
    // bytes keeps the envelope, while payload() drops it.
    EXPECT_EQ(messages[3].bytes, kEnvelope + kReadIoAlarms);
    EXPECT_EQ(messages[3].payload(), kReadIoAlarms);
    EXPECT_EQ(RelayResponder::describe(messages[3]), "group read");
    EXPECT_EQ(RelayResponder::describe(messages[2]), "set, bare");
    responder.clearMessages();
    EXPECT_TRUE(responder.messages().isEmpty());
}

TEST_F(Relay, AReadEndingAtItsChecksumWaitsForATagList)
{
    // The 21-byte read cut to 20 bytes loses its tag 08 and ends at its checksum. The assembler
    // cannot yet tell whether a tag list follows, so it holds the read back.
    EXPECT_EQ(exchange({kEnvelope + kReadHeartbeat.left(20)}, false), QByteArray());
    EXPECT_TRUE(stream.awaitsTagList());
    // Nothing more came: a read of everything.
    const QByteArray all = exchange({}, true);
    EXPECT_EQ(all.left(19), dtuFrame("81 00"));
    EXPECT_FALSE(stream.awaitsTagList());
    EXPECT_TRUE(stream.isEmpty());

    // The next message does not start a tag list: the read is taken as a read-all at once.
    const QByteArray twice = exchange({kReadAll + kHeartbeat}, false);
    EXPECT_EQ(twice.left(19), dtuFrame("81 00"));
    EXPECT_TRUE(twice.endsWith(kHeartbeatAnswer));
}

TEST_F(Relay, AnUnfinishedMessageIsGivenUpAtTheEnd)
{
    // Cut to 21 bytes, the set has its 17-byte address, 81 01 and its payload length 00 04 but no
    // records. It is not a read, so no tag list is awaited.
    EXPECT_EQ(exchange({kEnvelope + kSetHeartbeat30.left(21)}, false), QByteArray());
    EXPECT_FALSE(stream.awaitsTagList());
    // Ending the stream drops the partial set unanswered and leaves the assembler empty, so the
    // following heartbeat starts cleanly.
    EXPECT_EQ(exchange({}, true), QByteArray());
    EXPECT_TRUE(stream.isEmpty());
    EXPECT_EQ(exchange(kHeartbeat), kHeartbeatAnswer);
}

TEST_F(Relay, RandomBytesNeverHurtAndAHeartbeatIsAnsweredAfterwards)
{
    // A fixed seed makes every run feed the same junk.
    QRandomGenerator random(20170216);
    for (int round = 0; round < 300; ++round) {
        QByteArray junk(int(random.bounded(1, 80)), Qt::Uninitialized);
        for (char& c : junk) {
            // Weighted towards the bytes that start something.
            const quint32 pick = random.bounded(10);
            // About three bytes in ten are A8, 81 or 'C', which can begin a heartbeat or envelope,
            // a command or the online-check text, so the assembler meets many false starts.
            c = pick == 0   ? char(0xA8)
                : pick == 1 ? char(0x81)
                : pick == 2 ? 'C'
                            : char(random.bounded(256));
        }
        // Only every other round ends the stream, so partial messages carry into the next round's
        // bytes.
        exchange({junk}, round % 2 == 0);
    }
    // A last end flushes whatever junk is left, so the heartbeat starts on an empty stream.
    exchange({}, true);
    EXPECT_EQ(exchange(kHeartbeat), kHeartbeatAnswer);
}

} // namespace
