/*
 * Tests that ParameterOperations drives its set, read, restore and restart actions through fakes
 * for the serial library, the network link and the clock, with a feedback object that records
 * every prompt. The tests check which link carries each frame, whether a password is asked for,
 * the text of the Operation panel and the CurrentOperation value left behind. The fixture opens
 * serial port 1 and fills valid parameters, so a group's checks pass unless a test breaks a field.
 * Expected frames come from BuildCommandFrame with the same state and form, so the comparison is
 * byte for byte.
 */
#include "params/ParameterOperations.h"

#include "CaseName.h"
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "ValidForm.h"
#include "app/GlobleVar.h"
#include "protocol/CommandBuilder.h"
#include "protocol/ReplyWatch.h"
#include "serial/commfunction.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;

// Members are built in the order declared: fun needs lib and feedback.boxes, watch needs state,
// feedback and clock, and ops needs almost all of them. Reordering them would hand objects that
// are not yet built to a constructor.
struct Operations : ::testing::Test
{
    Operations()
    {
        state.Language = "EN";
        state.CommFun = &fun;
        // Port 1 is the port serialSent reads back.
        EXPECT_TRUE(fun.SerialOpen(1));
        fillValidParameters(form);
    }
    QString panel() const { return feedback.panels[size_t(StatusPanel::Operation)]; }
    QByteArray serialSent() { return lib.port(1).written; }
    // Builds the frame an operation is expected to send over the named link, from the fixture's
    // current state and form.
    QByteArray frame(const char* link, quint8 command, int group)
    {
        return BuildCommandFrame(state, form, QString::fromLatin1(link), command, group);
    }

    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    TCommFun fun{lib, feedback.boxes};
    ProgramState state;
    MemoryForm form{true};
    FakeNetworkLink network;
    FakeClock clock;
    ReplyWatch watch{state, feedback, clock};
    ParameterOperations ops{state, form, feedback, network, watch};
};

// Per group, the panel text for each link and the title of the password dialog; the title's
// capitalisation differs from group to group.
struct SetCase
{
    const char* what;
    int group;
    QString serialStatus;
    QString networkStatus;
    QString passwordTitle;
};

struct SetGroups : Operations, ::testing::WithParamInterface<SetCase>
{};

TEST_P(SetGroups, GoOverTheSerialLineWithoutAPassword)
{
    const QByteArray expected = frame("Com", Command::SetGroup, GetParam().group);
    ops.SetGroup(GetParam().group);
    EXPECT_EQ(state.CurrentOperation, "Set");
    EXPECT_EQ(serialSent(), expected);
    EXPECT_EQ(panel(), GetParam().serialStatus);
    // A set over the serial line shows no prompt at all.
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

TEST_P(SetGroups, GoOverTheNetworkBehindThePassword)
{
    state.LinkKind = "Network";
    const QByteArray expected = frame("Network", Command::NetSetGroup, GetParam().group);
    // One answer is queued, and it is accepted.
    feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
    ops.SetGroup(GetParam().group);
    ASSERT_EQ(feedback.boxes.asked.size(), 1u);
    EXPECT_EQ(feedback.boxes.asked[0].kind, Kind::Password);
    EXPECT_EQ(feedback.boxes.asked[0].title, GetParam().passwordTitle);
    EXPECT_EQ(feedback.boxes.asked[0].text, "Please input password:");
    ASSERT_EQ(network.sent.size(), 1u);
    EXPECT_EQ(network.sent[0].first, "SendData");
    EXPECT_EQ(network.sent[0].second, expected);
    EXPECT_EQ(panel(), GetParam().networkStatus);
    // A set over the network writes nothing to the serial port.
    EXPECT_TRUE(serialSent().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Groups, SetGroups,
    ::testing::Values(SetCase{"local", 1, "Setting local parameters......",
                              "Setting local parameters by network......", "Password"},
                      SetCase{"apn", 2, "Setting APN and server parameters......",
                              "Setting APN and server parameters by network......", "password"},
                      SetCase{"com", 3, "Setting COM parameters......",
                              "Setting COM parameters by network......", "Password"},
                      SetCase{"position shows the COM texts", 4, "Setting COM parameters......",
                              "Setting COM parameters by network......", "Password"},
                      SetCase{"backup numbers", 5,
                              "Setting Back up SMS control number and number output mode......",
                              "Setting Back up SMS control number and number output mode......",
                              "password"},
                      SetCase{"io alarm", 6, "Setting IO Alarm data and type......",
                              "Setting IO Alarm data and type......", "password"},
                      SetCase{"timed switch", 7, "Setting Marlo DTU parameters......",
                              "Setting Marlo DTU parameters by network......", "Password"}),
    CaseName());

// The first answer is wrong and the second cancels: two prompts are shown, nothing is sent and the
// panel stays empty.
TEST_F(Operations, AWrongOrCancelledPasswordSendsNothingAndSaysNothing)
{
    state.LinkKind = "Network";
    feedback.boxes.passwordAnswers = {QStringLiteral("harrowen"), std::nullopt};
    ops.SetGroup(1);
    ops.Restart();
    EXPECT_TRUE(network.sent.empty());
    EXPECT_EQ(feedback.boxes.texts(Kind::Password).size(), 2);
    EXPECT_EQ(feedback.boxes.asked.size(), 2u);
    EXPECT_EQ(panel(), "");
}

// Group 4 runs the COM page's check, and the parity left empty fails it. Only the check's message
// box appears, before any password prompt, and CurrentOperation is already "Set".
TEST_F(Operations, TheCheckRunsBeforeThePasswordAndStopsTheSet)
{
    state.LinkKind = "Network";
    form.setItemIndex("ComboBox11", -1); // the COM page's parity
    ops.SetGroup(4);                     // the position group runs the COM page's check
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"Verify can not be null!"});
    EXPECT_TRUE(network.sent.empty());
    EXPECT_EQ(state.CurrentOperation, "Set");
}

// 256 characters do not fit the APN's one-byte length. One warning is shown, focus moves to the
// field and nothing is written.
TEST_F(Operations, AValueThatFitsNoRecordIsRefusedBeforeSending)
{
    form.setText("Edit16", QString(256, QLatin1Char('a'))); // the APN: one length byte
    ops.SetGroup(2);
    ASSERT_EQ(feedback.boxes.texts(Kind::Warning).size(), 1);
    EXPECT_EQ(form.focused, "Edit16");
    EXPECT_TRUE(serialSent().isEmpty());
}

// Restore asks for the password even on the serial line and leaves CurrentOperation as it was.
// Over serial, Restart adds no prompt and sets "Restar"; over the network it asks, with a title
// and text of its own.
TEST_F(Operations, RestoreAsksForThePasswordOnBothLinksRestartOnlyOnTheNetwork)
{
    state.CurrentOperation = "Read";
    feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
    ops.Restore();
    EXPECT_EQ(feedback.boxes.asked.at(0).title, "password");
    EXPECT_EQ(serialSent(), QByteArray("\x7B\x95\x00\x00\x7C", 5));
    EXPECT_EQ(panel(), "Restoring factory parameters......");
    EXPECT_EQ(state.CurrentOperation, "Read"); // a restore leaves it

    // Cleared so that the next check sees only the restart frame.
    lib.port(1).written.clear();
    ops.Restart();
    EXPECT_EQ(feedback.boxes.texts(Kind::Password).size(), 1);
    EXPECT_EQ(serialSent(), QByteArray("\x7B\x9A\x00\x00\x7C", 5));
    EXPECT_EQ(state.CurrentOperation, "Restar");

    state.LinkKind = "Network";
    feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
    ops.Restart();
    EXPECT_EQ(feedback.boxes.asked.back().title, "Password");
    EXPECT_EQ(feedback.boxes.asked.back().text, "Please input password");
    EXPECT_EQ(network.sent.back().second, frame("Network", Command::Restart, 0));
    EXPECT_EQ(panel(), "Setting DTU restar by network......");
}

// On each link, ReadBackupNumbers empties only Edit54 and ComboBox16 and leaves other pages'
// fields alone; no password is asked for.
TEST_F(Operations, ReadsEmptyOnlyWhatTheirReplyFillsOnBothLinks)
{
    for (const char* link : {"Com", "Network"}) {
        state.LinkKind = link;
        form.setText("Edit54", "13900000000");
        form.setText("Edit1", "13800000000");
        form.setText("Edit70", "alarm");
        ops.ReadBackupNumbers();
        EXPECT_EQ(form.text("Edit54"), "") << link;
        EXPECT_EQ(form.itemIndex("ComboBox16"), -1) << link;
        EXPECT_EQ(form.text("Edit1"), "13800000000") << link;
        EXPECT_EQ(form.text("Edit70"), "alarm") << link;
        EXPECT_EQ(state.CurrentOperation, "Read");
    }
    EXPECT_EQ(panel(), "Reading SMS backup control number by network......");
    EXPECT_EQ(network.sent.back().second, frame("Network", Command::ReadBackupNumbers, 5));
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

// Only "CN" selects the Chinese texts; any other value, "XX" here, falls back to English.
TEST_F(Operations, ChineseTextsForCnOnly)
{
    state.Language = "CN";
    ops.ReadAll();
    EXPECT_EQ(panel(), QStringLiteral("正在读取所有参数......"));
    state.Language = "XX";
    ops.ReadAll();
    EXPECT_EQ(panel(), "Reading parameters......");
}

// With DeviceKind 1, an SMS modem set still goes over serial and clears SmsModemReady; the modem
// restart leaves that flag set and asks for no password.
TEST_F(Operations, SmsModemSetsGoOverTheSerialLineEvenInNetworkMode)
{
    state.LinkKind = "Network";
    state.DeviceKind = 1;
    state.SmsModemReady = true;
    const QByteArray expected = frame("Com", Command::SetGroup, 1);
    ops.SetSmsModemGroup(1);
    EXPECT_EQ(serialSent(), expected);
    EXPECT_FALSE(state.SmsModemReady);
    EXPECT_TRUE(network.sent.empty());
    EXPECT_EQ(panel(), "Setting SMS Modem parameters......");

    state.SmsModemReady = true;
    ops.RestartSmsModem();
    EXPECT_TRUE(state.SmsModemReady); // a restart leaves it
    EXPECT_EQ(panel(), "Setting SMS Modem restar......");
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

} // namespace
