// The serial road tells the frame monitor of every frame written and every block handed to the
// dispatcher, and of nothing that did not go out; the receive timing is as it is without a tap.
#include "core/FrameTap.h"

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "RecordingFeedback.h"
#include "RecordingTap.h"
#include "core/GlobleVar.h"
#include "protocol/ReceiveAssembler.h"
#include "serial/SerialPortSession.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct SerialTap : ::testing::Test
{
    SerialTap()
    {
        state.PortNumber = 2;
        EXPECT_EQ(lib.sio_open(2), sio::kOk);
        port.setFrameTap(&tap);
        assembler.setFrameTap(&tap);
        assembler.start();
    }

    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession port{state, lib, feedback};
    FakeClock clock;
    RecordingTap tap;
    std::vector<QByteArray> dispatched;
    ReceiveAssembler assembler{state, clock, lib, port, [this](const QByteArray& b) {
                                   dispatched.push_back(b);
                               }};
};

TEST_F(SerialTap, AFrameWrittenIsTold)
{
    const QByteArray read("\x7B\x94\x00\x00\x7C", 5);
    ASSERT_TRUE(port.SendSerialFrame(read));
    ASSERT_EQ(tap.frames.size(), 1u);
    EXPECT_EQ(tap.frames[0].direction, FrameDirection::Send);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Serial);
    EXPECT_EQ(tap.frames[0].port, 2);
    EXPECT_EQ(tap.frames[0].bytes, read);
    EXPECT_EQ(lib.port(2).written, read);
}

TEST_F(SerialTap, AFrameThatDidNotGoOutIsNotTold)
{
    lib.nextWrite = sio::kBadPort;
    EXPECT_FALSE(port.SendSerialFrame(QByteArray("\x7B\x9A\x00\x00\x7C", 5)));
    EXPECT_TRUE(tap.frames.empty());
}

TEST_F(SerialTap, TheBlockTheDispatcherGetsIsToldOnceWhole)
{
    lib.receive(2, QByteArray("\x7B\x92", 2));
    clock.advance(30);
    lib.receive(2, QByteArray("\x00\x00\x7C", 3));
    EXPECT_TRUE(tap.frames.empty()) << "pieces are not frames";
    const int wait = assembler.quietWaitMs();
    EXPECT_EQ(wait, 134);
    clock.advance(wait);
    assembler.check();
    ASSERT_EQ(dispatched.size(), 1u);
    ASSERT_EQ(tap.frames.size(), 1u);
    EXPECT_EQ(tap.frames[0].direction, FrameDirection::Receive);
    EXPECT_EQ(tap.frames[0].road, FrameRoad::Serial);
    EXPECT_EQ(tap.frames[0].port, 2);
    EXPECT_EQ(tap.frames[0].bytes, dispatched[0]);
}

} // namespace
