#include "protocol/ReceiveAssembler.h"

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <gtest/gtest.h>

namespace {

// The poll on the fake clock: each tick advances the clock by one period first.
struct Poll : ::testing::Test
{
    Poll() { EXPECT_EQ(lib.sio_open(1), sio::kOk); }
    void tick()
    {
        clock.advance(ReceiveAssembler::kPollMs);
        assembler.Tick();
    }
    // Ticks until a block is dispatched; the time from `since` to that tick, or -1.
    int ticksUntilDispatch(int maxTicks = 50)
    {
        const qint32 start = clock.now;
        const size_t before = blocks.size();
        for (int i = 0; i < maxTicks; ++i) {
            tick();
            if (blocks.size() > before)
                return clock.now - start;
        }
        return -1;
    }

    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession port{state, lib, feedback};
    FakeClock clock;
    std::vector<QByteArray> blocks;
    // The buffer is the assembler's: it is empty again while a block is dispatched.
    bool bufferEmptyAtDispatch = true;
    ReceiveAssembler assembler{state, clock, port, [this](const QByteArray& b) {
                                   blocks.push_back(b);
                                   bufferEmptyAtDispatch =
                                       bufferEmptyAtDispatch && state.ReceiveBuffer.isEmpty();
                               }};
};

TEST_F(Poll, AReplyInThreePiecesIsDispatchedOnce140msAfterTheLastPiece)
{
    // The pieces arrive 30 ms apart; each poll takes what has arrived by then.
    clock.now = 36'000'000;
    const qint32 t0 = clock.now;
    const std::pair<qint32, QByteArray> arrivals[] = {{5, QByteArray("\x7B\x92", 2)},
                                                      {35, QByteArray("\x00", 1)},
                                                      {65, QByteArray("\x00\x7C", 2)}};
    qint32 lastTake = 0;
    size_t next = 0;
    while (blocks.empty() && clock.now - t0 < 1000) {
        clock.advance(ReceiveAssembler::kPollMs);
        for (; next < std::size(arrivals) && arrivals[next].first <= clock.now - t0; ++next)
            lib.receive(1, arrivals[next].second);
        const qsizetype before = state.ReceiveBuffer.size();
        assembler.Tick();
        if (state.ReceiveBuffer.size() > before)
            lastTake = clock.now;
    }
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("\x7B\x92\x00\x00\x7C", 5));
    EXPECT_EQ(clock.now - lastTake, 140);
}

TEST_F(Poll, DispatchFollowsTheIdleGapAndItsFloor)
{
    for (const auto& [gap, expected] :
         {std::pair{133, 140}, std::pair{40, 120}, std::pair{100, 120}, std::pair{200, 220}}) {
        state.IdleGap = gap;
        lib.receive(1, "x");
        tick();
        EXPECT_EQ(ticksUntilDispatch(), expected) << "gap " << gap;
        EXPECT_GE(state.IdleGap, ReceiveAssembler::kIdleGapFloor);
    }
}

TEST_F(Poll, APendingBlockGoesOutAtOnceAcrossMidnight)
{
    clock.now = 24 * 60 * 60 * 1000 - 20;
    lib.receive(1, "late");
    assembler.Tick();
    EXPECT_TRUE(blocks.empty());
    tick(); // the clock wraps to 0: the difference is almost a day
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("late"));
}

TEST_F(Poll, NothingArrivingDispatchesNothing)
{
    for (int i = 0; i < 20; ++i)
        tick();
    EXPECT_TRUE(blocks.empty());
}

TEST_F(Poll, AStreamWithoutPausesIsDispatchedAtTheCapAndLosesNothing)
{
    QByteArray sent;
    for (int i = 0; i < 200; ++i) {
        QByteArray chunk(1000, '\0');
        for (int k = 0; k < chunk.size(); ++k)
            chunk[k] = char((i * 1000 + k) % 253);
        sent += chunk;
        lib.receive(1, chunk);
        tick();
        EXPECT_LT(state.ReceiveBuffer.size(), ReceiveAssembler::kBufferCap);
    }
    EXPECT_EQ(ticksUntilDispatch(), 140);
    QByteArray received;
    for (const QByteArray& b : blocks)
        received += b;
    EXPECT_EQ(received, sent);
    EXPECT_GE(blocks.size(), 3u);
    EXPECT_TRUE(bufferEmptyAtDispatch);
}

} // namespace
