// The serial link: frames go to the port of the state, the port's outcome is told to the search
// (a failed open, a close) in the order the user meets it.
#include "serial/SerialPortSession.h"

#include "FakeSerialLibrary.h"
#include "RecordingFeedback.h"
#include "core/GlobleVar.h"

#include <gtest/gtest.h>

namespace {

// The session is declared last, so the state, library and feedback it takes are constructed before
// it.
struct Session : ::testing::Test
{
    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession session{state, lib, feedback};
};

TEST_F(Session, FramesGoToThePortOfTheState)
{
    EXPECT_EQ(session.kind(), LinkKind::Com);
    state.PortNumber = 4;
    // With no port open, send fails and puts up exactly one box.
    EXPECT_FALSE(session.send("\x7B\x9A"));
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"The COM Port NOT opened!"});
    ASSERT_EQ(lib.sio_open(4), sio::kOk);
    EXPECT_TRUE(session.SendSerialFrame(QByteArray("\x7B\x9A\x00\x00\x7C", 5)));
    EXPECT_EQ(lib.port(4).written, QByteArray("\x7B\x9A\x00\x00\x7C", 5));
    EXPECT_TRUE(session.send({})); // zero bytes succeed

    lib.receive(4, QByteArray("\x7B\x92\x00\x00\x7C", 5));
    EXPECT_EQ(session.poll(), QByteArray("\x7B\x92\x00\x00\x7C", 5));
    // A poll takes everything received, so the next poll finds nothing.
    EXPECT_TRUE(session.poll().isEmpty());
}

// The fake marks COM1 busy, so start fails. openFailed fires after the first box and before the
// second, which is what boxesWhenTold captures.
TEST_F(Session, AFailedOpenEndsTheSearchBetweenTheTwoBoxes)
{
    state.Language = "EN";
    lib.markBusy(1);
    QStringList boxesWhenTold;
    QObject::connect(&session, &SerialPortSession::openFailed,
                     [&] { boxesWhenTold = feedback.boxes.texts(); });
    session.start();
    EXPECT_EQ(boxesWhenTold,
              QStringList{"Open the COM port fail or the COM port be used or not exist!"});
    EXPECT_EQ(feedback.boxes.texts().last(), QStringLiteral("Open COM1 Fail！"));
    EXPECT_FALSE(session.isOpen());
}

TEST_F(Session, ACloseIsToldOnlyWhenThePortClosed)
{
    int closes = 0;
    QObject::connect(&session, &SerialPortSession::closed, [&] { ++closes; });
    session.Close(); // never opened
    EXPECT_EQ(closes, 0);
    // start opens port 1, the default port number of a fresh state, and marks it; close clears the
    // mark and emits closed once.
    session.start();
    ASSERT_TRUE(session.isOpen());
    EXPECT_TRUE(session.isMarkedOpen(1));
    session.close();
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(session.isMarkedOpen(1));
}

} // namespace
