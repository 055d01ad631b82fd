// The receive path on the fake clock: the port says when bytes came in, and a block goes to the
// dispatcher once the line has been quiet for more than the idle gap: never split, never merged
// with the next, nothing lost, and no wake-up at all while nothing arrives.
#include "protocol/ReceiveAssembler.h"

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <gtest/gtest.h>

namespace {

struct Receive : ::testing::Test
{
    Receive()
    {
        EXPECT_EQ(lib.sio_open(1), sio::kOk);
        assembler.start();
    }
    // Bytes come in now: the quiet timer starts waiting from this moment.
    void arrive(const QByteArray& bytes)
    {
        lib.receive(1, bytes);
        waitingSince = clock.now;
    }
    // The quiet timer fires when its wait is over.
    void quietTimerFires()
    {
        ASSERT_GE(assembler.quietWaitMs(), 0) << "the quiet timer is not waiting";
        clock.now = waitingSince + assembler.quietWaitMs();
        waitingSince = clock.now;
        assembler.check();
    }

    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession port{state, lib, feedback};
    FakeClock clock;
    std::vector<QByteArray> blocks;
    // The buffer is the assembler's: it is empty again while a block is dispatched.
    bool bufferEmptyAtDispatch = true;
    int arrivals = 0;
    qint32 waitingSince = 0;
    ReceiveAssembler assembler{state,
                               clock,
                               lib,
                               port,
                               [this](const QByteArray& b) {
                                   blocks.push_back(b);
                                   bufferEmptyAtDispatch =
                                       bufferEmptyAtDispatch && state.ReceiveBuffer.isEmpty();
                               },
                               [this] {
                                   ++arrivals;
                               }};
};

TEST_F(Receive, AReplyInThreePiecesIsDispatchedOnceTheGapAfterTheLastPiece)
{
    clock.now = 36'000'000;
    arrive(QByteArray("\x7B\x92", 2));
    clock.advance(30);
    arrive(QByteArray("\x00", 1));
    clock.advance(30);
    arrive(QByteArray("\x00\x7C", 2));
    const qint32 lastPiece = clock.now;
    quietTimerFires();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("\x7B\x92\x00\x00\x7C", 5));
    EXPECT_EQ(clock.now - lastPiece, 134) << "one millisecond past the 133 ms gap";
    EXPECT_EQ(arrivals, 3);
    EXPECT_TRUE(bufferEmptyAtDispatch);
}

TEST_F(Receive, TheGapHasItsFloor)
{
    for (const auto& [gap, expected] :
         {std::pair{133, 134}, std::pair{40, 101}, std::pair{100, 101}, std::pair{200, 201}}) {
        state.IdleGap = gap;
        arrive("x");
        const qint32 since = clock.now;
        quietTimerFires();
        ASSERT_EQ(blocks.size(), 1u) << "gap " << gap;
        EXPECT_EQ(clock.now - since, expected) << "gap " << gap;
        EXPECT_GE(state.IdleGap, ReceiveAssembler::kIdleGapFloor);
        blocks.clear();
    }
}

TEST_F(Receive, AnEarlyLookDispatchesNothingAndWaitsForTheRest)
{
    arrive("abc");
    clock.advance(133); // not more than the gap yet
    assembler.check();
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(assembler.quietWaitMs(), 1) << "it looks again when the gap is over";
    clock.advance(1);
    assembler.check();
    EXPECT_EQ(blocks.size(), 1u);
}

TEST_F(Receive, APendingBlockGoesOutAtOnceAcrossMidnight)
{
    clock.now = 24 * 60 * 60 * 1000 - 20;
    arrive("late");
    clock.now = 30; // the clock wraps round: the difference is almost a day
    assembler.check();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("late"));
}

TEST_F(Receive, NothingArrivingWakesNothing)
{
    // Switched on, it looked once for what had waited; from then on the idle line is never asked.
    const int asked = lib.iqueueCalls + lib.readCalls;
    EXPECT_EQ(assembler.quietWaitMs(), -1);
    assembler.check();
    EXPECT_TRUE(blocks.empty());
    EXPECT_EQ(lib.iqueueCalls + lib.readCalls, asked);
}

TEST_F(Receive, WhileOffBytesWaitInThePortAndComeWhenSwitchedOn)
{
    assembler.stop();
    lib.receive(1, "held");
    EXPECT_TRUE(state.ReceiveBuffer.isEmpty());
    EXPECT_EQ(assembler.quietWaitMs(), -1);
    waitingSince = clock.now;
    assembler.start();
    EXPECT_EQ(state.ReceiveBuffer, QByteArray("held"));
    quietTimerFires();
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0], QByteArray("held"));
}

TEST_F(Receive, BytesOfAnotherPortAreNotTaken)
{
    EXPECT_EQ(lib.sio_open(2), sio::kOk);
    lib.receive(2, "other");
    EXPECT_TRUE(state.ReceiveBuffer.isEmpty());
}

TEST_F(Receive, AStreamWithoutPausesIsDispatchedAtTheCapAndLosesNothing)
{
    QByteArray sent;
    for (int i = 0; i < 200; ++i) {
        QByteArray chunk(1000, '\0');
        for (int k = 0; k < chunk.size(); ++k)
            chunk[k] = char((i * 1000 + k) % 253);
        sent += chunk;
        arrive(chunk);
        clock.advance(5);
        EXPECT_LT(state.ReceiveBuffer.size(), ReceiveAssembler::kBufferCap);
    }
    quietTimerFires();
    QByteArray received;
    for (const QByteArray& b : blocks)
        received += b;
    EXPECT_EQ(received, sent);
    EXPECT_GE(blocks.size(), 3u);
    EXPECT_TRUE(bufferEmptyAtDispatch);
}

} // namespace
