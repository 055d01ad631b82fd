/*
 * Drives dtusim's DeviceSimulator, a simulated DTU or SMS modem, by feeding bytes to receive and
 * recording each transmit signal as bytes plus a delay. The fixture puts the device on a FakeClock
 * moved by hand, so search windows and stale-frame drops do not depend on real time. A table
 * checks which frames are answered from each state: off, inside the search window, working past
 * it, and setting mode reached through a search burst. Further tests cover the window's edges,
 * restart, the parameter store, how answers are split on the line, the frame log, SMS modem
 * behaviour and random input.
 */
#include "DeviceSimulator.h"

#include "CaseName.h"
#include "FakeClock.h"
#include "SimBytes.h"

#include <QRandomGenerator>
#include <QTest>
#include <gtest/gtest.h>

using namespace dtusim;
using simtest::hx;

namespace {

// The search answer is the same for both device kinds, since enterSettingMode expects it after
// either burst.
const QByteArray kSearchAnswer = hx("7B 90 00 11") + "HW(V1.0),SW(V2.3)" + hx("7C");
const QByteArray kAccepted = hx("7B 92 00 00 7C");
const QByteArray kRefused = hx("7B 93 00 00 7C");
// A search burst is ten identical bytes, and each kind has its own byte, so a burst meant for the
// other kind goes unanswered.
const QByteArray kDtuBurst(10, char(0xAA));
const QByteArray kSmsBurst(10, char(0xBB));

struct Piece
{
    QByteArray bytes;
    int delayMs = 0;
    bool operator==(const Piece&) const = default;
};

// Lets gtest print a mismatched piece as spaced hex with its delay.
void PrintTo(const Piece& piece, std::ostream* os)
{
    *os << simtest::spaced(piece.bytes).toStdString() << " after " << piece.delayMs << " ms";
}

// A device on a clock the test moves by hand; it records every piece the device puts on its line.
class Device : public ::testing::Test
{
protected:
    Device()
    {
        clock.now = 10 * 60 * 60 * 1000; // 10:00
        sim.setClock(&clock);
        // Every transmitted piece is kept with its delay; send clears the list first, so it holds
        // only the output of one send.
        QObject::connect(&sim, &DeviceSimulator::transmit,
                         [this](const QByteArray& bytes, int delayMs) {
                             pieces.push_back({bytes, delayMs});
                         });
    }

    // Feeds the reads in order and returns what the device put on its line in the meantime.
    QByteArray send(const QList<QByteArray>& reads)
    {
        pieces.clear();
        // Each element is a separate receive call, which lets a test split frames across reads.
        for (const QByteArray& read : reads)
            sim.receive(read);
        QByteArray out;
        for (const Piece& piece : pieces)
            out += piece.bytes;
        return out;
    }
    QByteArray send(const QByteArray& bytes) { return send(QList<QByteArray>{bytes}); }

    // Powers on at the current clock time, inside the window, and sends the burst of the
    // configured kind; the search answer means the device is now in setting mode.
    void enterSettingMode()
    {
        sim.powerOn();
        ASSERT_EQ(send(sim.knobs().kind == DeviceKind::Dtu ? kDtuBurst : kSmsBurst), kSearchAnswer);
    }

    FakeClock clock;
    DeviceSimulator sim;
    std::vector<Piece> pieces;
};

// ---- one table of frames in and answers out, from a given state ----------------------------

enum class Given
{
    Off,
    JustPoweredOn, // the search window is open
    Working,       // powered on longer than the window, never found
    SettingMode,   // found by a search
};

// One table row: reads go to the device in order as separate receives, and answer is everything it
// transmitted, concatenated with the delays dropped. An empty answer means nothing went on the
// line.
struct FrameCase
{
    const char* what;
    DeviceKind kind;
    Given given;
    QList<QByteArray> reads;
    QByteArray answer;
};

class FramesAndAnswers : public Device, public ::testing::WithParamInterface<FrameCase>
{};

TEST_P(FramesAndAnswers, AnswerAsTheDeviceWould)
{
    const FrameCase& c = GetParam();
    sim.knobs().kind = c.kind;
    switch (c.given) {
    case Given::Off:
        break;
    case Given::JustPoweredOn:
        sim.powerOn();
        break;
    case Given::Working:
        sim.powerOn();
        // One millisecond past the window, so the device is powered on but no burst will be
        // answered.
        clock.advance(sim.knobs().searchWindowMs + 1);
        break;
    case Given::SettingMode:
        enterSettingMode();
        break;
    }
    EXPECT_EQ(send(c.reads), c.answer);
}

// A set whose single record is tag 0x08 with the two bytes 00 1E, the value later tests read back.
const QByteArray kSetHeartbeat = hx("7B 91 00 04 08 02 00 1E 7C");
const QByteArray kReadZoneAndId = hx("7B 94 00 03 0E 99 04 7C"); // 0x99 is no parameter
// The answer lists the known tags in the order asked, 0x0E then 0x04, and skips 0x99.
const QByteArray kZoneAndId =
    hx("7B 91 00 13 0E 04") + "0000" + hx("04 0B") + "13800000000" + hx("7C");

// A burst counts only as ten unbroken bytes, so nine bytes, a 00 and nine more get no answer.
// Leading noise before a burst or frame is skipped, and a broken frame is passed over so that the
// good frame after it is still answered.
const FrameCase kFrameCases[] = {
    // search
    {"burst in the window", DeviceKind::Dtu, Given::JustPoweredOn, {kDtuBurst}, kSearchAnswer},
    {"burst split over three reads",
     DeviceKind::Dtu,
     Given::JustPoweredOn,
     {kDtuBurst.left(3), kDtuBurst.mid(3, 4), kDtuBurst.mid(7)},
     kSearchAnswer},
    {"burst after the window", DeviceKind::Dtu, Given::Working, {kDtuBurst}, {}},
    {"burst without power", DeviceKind::Dtu, Given::Off, {kDtuBurst}, {}},
    {"SMS modem burst to a DTU", DeviceKind::Dtu, Given::JustPoweredOn, {kSmsBurst}, {}},
    {"SMS modem burst", DeviceKind::SmsModem, Given::JustPoweredOn, {kSmsBurst}, kSearchAnswer},
    {"DTU burst to an SMS modem", DeviceKind::SmsModem, Given::JustPoweredOn, {kDtuBurst}, {}},
    {"nine bytes of a burst, then another byte",
     DeviceKind::Dtu,
     Given::JustPoweredOn,
     {kDtuBurst.left(9) + hx("00") + kDtuBurst.left(9)},
     {}},
    {"noise before a burst",
     DeviceKind::Dtu,
     Given::JustPoweredOn,
     {hx("00 FF 13") + kDtuBurst},
     kSearchAnswer},

    // reads
    {"tag list read in the order asked",
     DeviceKind::Dtu,
     Given::SettingMode,
     {kReadZoneAndId},
     kZoneAndId},
    {"tag list read in four pieces",
     DeviceKind::Dtu,
     Given::SettingMode,
     {kReadZoneAndId.left(1), kReadZoneAndId.mid(1, 2), kReadZoneAndId.mid(3, 2),
      kReadZoneAndId.mid(5)},
     kZoneAndId},
    {"two frames in one read",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 95 00 00 7C 7B 95 00 00 7C")},
     kAccepted + kAccepted},
    {"read while working", DeviceKind::Dtu, Given::Working, {hx("7B 94 00 00 7C")}, {}},
    {"SMS modem tag list read",
     DeviceKind::SmsModem,
     Given::SettingMode,
     {hx("7B 94 00 02 23 07 7C")},
     hx("7B 91 00 07 23 02") + "86" + hx("07 01 00 7C")},

    // sets
    {"set accepted", DeviceKind::Dtu, Given::SettingMode, {kSetHeartbeat}, kAccepted},
    {"set with an empty payload",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 00 7C")},
     kAccepted},
    {"set with a record past the payload",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 04 05 05 31 32 7C")},
     kRefused},
    {"set with a record cut after its tag",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 05 08 02 00 1E 05 7C")},
     kRefused},
    {"set of a two-byte value in three bytes",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 05 08 03 00 00 1E 7C")},
     kRefused},
    {"set of an eleven-digit GPRS ID in ten",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 0C 04 0A") + "1380000000" + hx("7C")},
     kRefused},
    {"set whose length field is short of its records",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 02 08 02 00 1E 7C")},
     kRefused},
    {"set of an empty backup port",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 91 00 04 2B 00 2C 00 7C")},
     kAccepted},
    {"set while working", DeviceKind::Dtu, Given::Working, {kSetHeartbeat}, {}},
    {"SMS modem set",
     DeviceKind::SmsModem,
     Given::SettingMode,
     {hx("7B 91 00 03 05 01 03 7C")},
     kAccepted},

    // restore, restart, mode switch, the rest
    {"restore", DeviceKind::Dtu, Given::SettingMode, {hx("7B 95 00 00 7C")}, kAccepted},
    {"restart", DeviceKind::Dtu, Given::SettingMode, {hx("7B 9A 00 00 7C")}, kAccepted},
    {"restart while working", DeviceKind::Dtu, Given::Working, {hx("7B 9A 00 00 7C")}, {}},
    {"switch to work mode",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 99 00 01 01 7C")},
     hx("7B 99 00 01 7C")},
    {"switch to setting mode while working",
     DeviceKind::Dtu,
     Given::Working,
     {hx("7B 99 00 01 00 7C")},
     hx("7B 99 00 00 7C")},
    {"switch to an unknown mode",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 99 00 01 02 7C")},
     {}},
    {"SMS modem switched to setting mode",
     DeviceKind::SmsModem,
     Given::Working,
     {hx("7B 99 00 01 00 7C")},
     hx("7B 99 00 00 7C")},
    {"unknown command", DeviceKind::Dtu, Given::SettingMode, {hx("7B 97 00 00 7C")}, {}},
    {"noise before a frame",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("00 FF 7B 95 00 00 7C")},
     kAccepted},
    {"broken frame, then a good one",
     DeviceKind::Dtu,
     Given::SettingMode,
     {hx("7B 95 00 01 7C 00 7B 95 00 00 7C")},
     kAccepted},
};

// Each row runs as its own test on a fresh fixture.
INSTANTIATE_TEST_SUITE_P(Device, FramesAndAnswers, ::testing::ValuesIn(kFrameCases), CaseName());

// ---- the search window, on the device's clock ------------------------------------------------

TEST_F(Device, SearchWindowIsHalfOpenAndSurvivesMidnight)
{
    // Each case powers on again, which reopens the window and leaves setting mode, as the false
    // cases after true ones show.
    struct Case
    {
        qint32 poweredAt;
        qint32 burstAfter;
        bool answered;
    };
    constexpr qint32 kDay = 24 * 60 * 60 * 1000;
    // The window is half-open at 3000 ms: a burst at 2999 ms is answered and one at 3000 ms is
    // not. Powered on a second before midnight, 2500 ms later still counts and 3500 ms does not,
    // so the window is measured across the day boundary.
    const Case cases[] = {
        {0, 0, true},
        {0, 2999, true},
        {0, 3000, false},
        {kDay - 1000, 2500, true}, // powered on a second before midnight
        {kDay - 1000, 3500, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.poweredAt << " + " << c.burstAfter);
        clock.now = c.poweredAt;
        sim.powerOn();
        clock.advance(c.burstAfter);
        EXPECT_EQ(send(kDtuBurst), c.answered ? kSearchAnswer : QByteArray());
        EXPECT_EQ(sim.isInSettingMode(), c.answered);
    }
}

// A window of zero has no end: a burst 20 minutes after power-on is still answered.
TEST_F(Device, WindowOfZeroNeverCloses)
{
    sim.knobs().searchWindowMs = 0;
    sim.powerOn();
    clock.advance(20 * 60 * 1000);
    EXPECT_EQ(send(kDtuBurst), kSearchAnswer);
}

// The restart is accepted and ends setting mode, so the next read gets nothing. A burst 61 s after
// the first power-on is answered, so the restart opened a new window.
TEST_F(Device, RestartLeavesSettingModeAndOpensANewWindow)
{
    enterSettingMode();
    clock.advance(60 * 1000);
    EXPECT_EQ(send(hx("7B 9A 00 00 7C")), kAccepted);
    EXPECT_FALSE(sim.isInSettingMode());
    EXPECT_EQ(send(hx("7B 94 00 00 7C")), QByteArray());
    clock.advance(1000);
    EXPECT_EQ(send(kDtuBurst), kSearchAnswer);
}

// The delayed power-on is only seen to happen while QTest::qWaitFor runs the event loop, and once
// it does, the window is open.
TEST_F(Device, PowerOnAfterADelayOpensTheWindowThen)
{
    sim.powerOnAfter(10);
    EXPECT_FALSE(sim.isPoweredOn());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sim.isPoweredOn(); }, 5000));
    EXPECT_EQ(send(kDtuBurst), kSearchAnswer);
}

// ---- the parameter store through the line ----------------------------------------------------

TEST_F(Device, SetIsStoredReadBackAndRestored)
{
    enterSettingMode();
    // Sets the APN to "internet" and empties record 0x2C; reading tags 01 and 2C returns that
    // exact payload in a 0x91 frame. After the restore frame, tag 01 reads back as "cmnet" again.
    const QByteArray apnAndEmptyPort = hx("01 08") + "internet" + hx("2C 00");
    ASSERT_EQ(send(DeviceSimulator::frame(0x91, apnAndEmptyPort)), kAccepted);
    EXPECT_EQ(send(hx("7B 94 00 02 01 2C 7C")), DeviceSimulator::frame(0x91, apnAndEmptyPort));

    ASSERT_EQ(send(hx("7B 95 00 00 7C")), kAccepted);
    EXPECT_EQ(send(hx("7B 94 00 01 01 7C")), hx("7B 91 00 07 01 05") + "cmnet" + hx("7C"));
}

TEST_F(Device, ARefusedSetChangesNothing)
{
    enterSettingMode();
    // The stored bytes are compared before and after, so a refused set must leave no partial
    // change.
    const QByteArray before = sim.parameters().readAll();
    // a good APN record, then one whose value runs past the payload
    EXPECT_EQ(send(DeviceSimulator::frame(0x91, hx("01 03") + "abc" + hx("02 09 41"))), kRefused);
    sim.knobs().refuseSets = true;
    EXPECT_EQ(send(DeviceSimulator::frame(0x91, hx("01 03") + "abc")), kRefused);
    EXPECT_EQ(sim.parameters().readAll(), before);
}

TEST_F(Device, SetPassesOverWhatTheDeviceMeasuresAndTagsItDoesNotKnow)
{
    enterSettingMode();
    // The set is accepted, yet tag 0x80 keeps 19 and tag 0x71 is not stored, while tag 0x08 takes
    // 00 1E.
    EXPECT_EQ(send(DeviceSimulator::frame(0x91, hx("80 01 63 71 02 11 22 08 02 00 1E"))),
              kAccepted);
    EXPECT_EQ(sim.parameters().value(0x80), hx("19"));
    EXPECT_FALSE(sim.parameters().value(0x71).has_value());
    EXPECT_EQ(sim.parameters().value(0x08), hx("00 1E"));
}

// ---- how answers go on the line --------------------------------------------------------------

TEST_F(Device, AnswersGoInPiecesAfterLeadingNoise)
{
    // A 24-byte line split into 3 pieces gives 8 bytes each; the first piece goes with no delay
    // and each later piece with the 40 ms gap.
    sim.knobs().pieces = 3;
    sim.knobs().pieceGapMs = 40;
    sim.knobs().leadingNoise = hx("00 FF");
    sim.powerOn();
    send(kDtuBurst);
    const QByteArray line = hx("00 FF") + kSearchAnswer; // 24 bytes
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], (Piece{line.left(8), 0}));
    EXPECT_EQ(pieces[1], (Piece{line.mid(8, 8), 40}));
    EXPECT_EQ(pieces[2], (Piece{line.mid(16), 40}));

    // A 5-byte answer asked for in 100 pieces goes out as five one-byte pieces.
    sim.knobs().pieces = 100; // more pieces than bytes: one byte each
    sim.knobs().leadingNoise.clear();
    send(hx("7B 95 00 00 7C"));
    EXPECT_EQ(pieces.size(), 5u);
}

TEST_F(Device, SilentDeviceActsButSendsNothing)
{
    enterSettingMode();
    // A silent device sends nothing, but the set is still stored.
    sim.knobs().silent = true;
    EXPECT_EQ(send(kSetHeartbeat), QByteArray());
    EXPECT_EQ(sim.parameters().value(0x08), hx("00 1E"));
}

TEST_F(Device, LogHoldsEveryWholeFrameAsItArrived)
{
    // The log keeps frames whole across reads and sends, counts the burst as a frame and leaves
    // out the stray 00.
    sim.powerOn();
    send({kDtuBurst.left(5), kDtuBurst.mid(5) + hx("00"), kSetHeartbeat.left(6)});
    send({kSetHeartbeat.mid(6) + hx("7B 94 00 00 7C")});
    EXPECT_EQ(sim.receivedFrames(),
              (QList<QByteArray>{kDtuBurst, kSetHeartbeat, hx("7B 94 00 00 7C")}));
}

TEST_F(Device, AnUnfinishedFrameIsDroppedAfterAPause)
{
    enterSettingMode();
    EXPECT_EQ(send(hx("7B 95 00")), QByteArray());
    // Once the partial frame is older than kStaleFrameMs, it is discarded before the new bytes are
    // parsed.
    clock.advance(DeviceSimulator::kStaleFrameMs + 1);
    // Without the drop, 7B 95 00 7B would claim 0x7B95-odd bytes and swallow this frame.
    EXPECT_EQ(send(hx("7B 95 00 00 7C")), kAccepted);
}

// ---- SMS modem -------------------------------------------------------------------------------

TEST_F(Device, SmsModemAnswersRestartWith9BAfterItsRestartDelay)
{
    sim.knobs().kind = DeviceKind::SmsModem;
    sim.knobs().smsRestartDelayMs = 1500;
    // The modem answers a restart with a single 9B frame sent after smsRestartDelayMs, leaves
    // setting mode, and keeps the value it was set.
    enterSettingMode();
    EXPECT_EQ(send(hx("7B 91 00 03 05 01 03 7C")), kAccepted);
    send(hx("7B 9A 00 00 7C"));
    EXPECT_EQ(pieces, (std::vector<Piece>{{hx("7B 9B 00 00 7C"), 1500}}));
    EXPECT_FALSE(sim.isInSettingMode());
    EXPECT_EQ(sim.parameters().value(0x05), hx("03"));
}

TEST_F(Device, SmsModemReportsEachMessageItSends)
{
    sim.knobs().kind = DeviceKind::SmsModem;
    // A 1 ms window passed after 10 ms, so the modem is working and treats 8B frames as messages
    // even when split after 7 bytes.
    sim.knobs().searchWindowMs = 1;
    sim.powerOn();
    clock.advance(10); // working
    const QByteArray message = hx("7B 8B") + "13912345678" + hx("00 03") + "abc" + hx("7D");
    EXPECT_EQ(send({message.left(7), message.mid(7)}),
              hx("7B 8B") + "13912345678" + hx("00 03 01 7D"));
    // The status byte of the report comes from smsResult, which gives 01 unless it is set, as the
    // first exchange shows.
    sim.knobs().smsResult = 0x02;
    EXPECT_EQ(send(message), hx("7B 8B") + "13912345678" + hx("00 03 02 7D"));
    ASSERT_EQ(sim.smsMessages().size(), 2);
    EXPECT_EQ(sim.smsMessages()[0].number, "13912345678");
    EXPECT_EQ(sim.smsMessages()[0].content, "abc");
    EXPECT_EQ(sim.smsMessages()[0].lengthByte, 0x8B);
}

// ---- any bytes at all ------------------------------------------------------------------------

TEST_F(Device, RandomBytesNeverHurtAndAGoodFrameIsAnsweredAfterwards)
{
    // A fixed seed makes every run feed the same junk.
    QRandomGenerator random(20170216);
    for (const DeviceKind kind : {DeviceKind::Dtu, DeviceKind::SmsModem}) {
        sim.knobs().kind = kind;
        // With no window limit, bursts inside the junk can switch modes; the later powerOn resets
        // the device, and the clock jump drops any unfinished frame.
        sim.knobs().searchWindowMs = 0;
        for (int round = 0; round < 200; ++round) {
            // bounded(1, 64) gives lengths from 1 to 63 bytes.
            QByteArray junk(int(random.bounded(1, 64)), Qt::Uninitialized);
            for (char& c : junk) {
                // Weighted towards the bytes that start something.
                const quint32 pick = random.bounded(8);
                // Bytes 0x7B and 0xAA each take one pick in eight, and the rest are uniform over
                // all byte values.
                c = pick == 0 ? char(0x7B) : pick == 1 ? char(0xAA) : char(random.bounded(256));
            }
            send(junk);
        }
        clock.advance(DeviceSimulator::kStaleFrameMs + 1);
        sim.powerOn();
        const QByteArray burst = kind == DeviceKind::Dtu ? kDtuBurst : kSmsBurst;
        EXPECT_EQ(send(burst + hx("7B 95 00 00 7C")), kSearchAnswer + kAccepted);
    }
}

} // namespace
