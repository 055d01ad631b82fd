// The wait for a device's answer: five seconds of silence give an operation up, bytes start the
// wait afresh, the first reply ends it, and a read that gets no answer puts its fields back.
#include "protocol/ReplyWatch.h"

#include "CaseName.h"
#include "FakeClock.h"
#include "FakeNetwork.h"
#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "OperationsRig.h"
#include "RecordingFeedback.h"
#include "StateLink.h"
#include "ValidForm.h"
#include "core/GlobleVar.h"
#include "protocol/ModeSwitch.h"
#include "protocol/ParameterOperations.h"
#include "serial/SerialPortSession.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Length of a day in milliseconds. The midnight test starts the clock 1000 ms before this value,
// at 86,399,000 ms, so the five-second wait runs past it.
constexpr qint32 kDayMs = 24 * 60 * 60 * 1000;

// Every test here uses the rig's clock, watch, operations, form, state and feedback. The form
// starts filled with valid parameters, so a set passes its checks unless a case breaks a field on
// purpose.
struct Wait : OperationsRig, ::testing::Test
{
    Wait()
        : OperationsRig(false)
    {
        fillValidParameters(form);
    }
    // Moves the clock on and lets the watch look, as its timer would.
    void after(qint32 ms)
    {
        clock.advance(ms);
        // The watch only looks when check() is called, so a timeout can show up only at one of
        // these steps and never between them.
        watch.check();
    }
};

// One silent read. The language goes into state.Language before the read, and noAnswer is the text
// expected both on the panel and in the feedback log.
struct ReadCase
{
    const char* what;
    std::function<void(ParameterOperations&)> read;
    const char* language;
    const char* noAnswer;
};

struct SilentReads : Wait, ::testing::WithParamInterface<ReadCase>
{};

TEST_P(SilentReads, GiveUpAfterFiveSecondsAndPutTheFieldsBack)
{
    const ReadCase& c = GetParam();
    state.Language = c.language;
    form.setText("Edit54", "13900000001"); // a backup number, emptied by every read
    form.setItemIndex("ComboBox16", 1);
    form.setText("Edit70", "door open"); // an IO alarm message
    form.setItemIndex("ComboBox17", 2);
    // A copy of the form as it was before the read. After the timeout, every field of the main
    // window must match it again, both text and selected index.
    const MemoryForm before = form;

    c.read(ops);
    EXPECT_EQ(state.CurrentOperation, "Read");
    EXPECT_TRUE(watch.waiting());
    const QString reading = panel();

    // One millisecond short of the limit, the watch still waits and the panel still shows the
    // reading text. The next single millisecond ends the wait, so the limit itself already counts
    // as silence.
    after(ReplyWatch::kTimeoutMs - 1);
    EXPECT_TRUE(watch.waiting());
    EXPECT_EQ(panel(), reading);

    after(1);
    EXPECT_FALSE(watch.waiting());
    EXPECT_EQ(state.CurrentOperation, "");
    EXPECT_EQ(panel(), QString::fromUtf8(c.noAnswer));
    EXPECT_EQ(feedback.log, QStringList{QString::fromUtf8(c.noAnswer)});
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        EXPECT_EQ(form.text(def.name), before.text(def.name)) << def.name.toStdString();
        EXPECT_EQ(form.itemIndex(def.name), before.itemIndex(def.name)) << def.name.toStdString();
    }
    // No message box is raised; the timeout is reported only on the panel and in the log.
    EXPECT_TRUE(feedback.boxes.asked.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SilentReads,
    ::testing::Values(ReadCase{"read all in Chinese", &ParameterOperations::ReadAll, "CN",
                               "设备无应答。"},
                      ReadCase{"read all in English", &ParameterOperations::ReadAll, "EN",
                               "No answer from the device."},
                      ReadCase{"backup numbers in Chinese", &ParameterOperations::ReadBackupNumbers,
                               "CN", "设备无应答。"},
                      ReadCase{"IO alarm in English", &ParameterOperations::ReadIoAlarm, "EN",
                               "No answer from the device."}),
    CaseName());

TEST_F(Wait, BytesStartTheWaitAfresh)
{
    ops.ReadAll();
    after(4000);
    watch.bytesArrived();
    // The byte at 4000 ms restarts the count. At 8000 ms only 4000 ms of silence have passed, and
    // at 9000 ms the full 5000 are reached.
    after(4000); // 8 s after the read, 4 s after the last byte
    EXPECT_TRUE(watch.waiting());
    after(1000);
    EXPECT_FALSE(watch.waiting());
    EXPECT_EQ(state.CurrentOperation, "");
}

// A reply ends the wait for good. Even 60 s later the operation is still "Read", the decoded field
// keeps its value, the panel keeps the reading text and nothing is logged.
TEST_F(Wait, AReplyEndsTheWaitAndTheOperationStays)
{
    ops.ReadAll();
    form.setText("Edit1", "13912345678"); // as the decoder fills it
    watch.replyArrived();
    after(60'000);
    EXPECT_EQ(state.CurrentOperation, "Read");
    EXPECT_EQ(form.text("Edit1"), "13912345678");
    EXPECT_EQ(panel(), "正在读取所有参数......");
    EXPECT_TRUE(feedback.log.isEmpty());
}

TEST_F(Wait, AcrossMidnightTheWaitStillEnds)
{
    // The clock starts one second before the day length. The timeout must still come exactly 5000
    // ms after the read, with 4999 ms not enough, even though the clock passes that value.
    clock.now = kDayMs - 1000;
    ops.ReadAll();
    after(4999);
    EXPECT_TRUE(watch.waiting());
    after(1);
    EXPECT_FALSE(watch.waiting());
}

struct StartCase
{
    const char* what;
    std::function<void(Wait&)> operation;
    bool waits;
};

struct Starts : Wait, ::testing::WithParamInterface<StartCase>
{};

// Cases that wait run to the full limit and expect the Chinese no-answer text, which is the rig's
// language when none is set.
TEST_P(Starts, EveryRequestThatExpectsAnAnswerWaitsForIt)
{
    GetParam().operation(*this);
    EXPECT_EQ(watch.waiting(), GetParam().waits);
    if (GetParam().waits) {
        after(ReplyWatch::kTimeoutMs);
        EXPECT_EQ(state.CurrentOperation, "");
        EXPECT_EQ(panel(), "设备无应答。");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Operations, Starts,
    ::testing::Values(
        StartCase{"set", [](Wait& w) { w.ops.SetGroup(3); }, true},
        StartCase{"timed switch set", [](Wait& w) { w.ops.SetGroup(7); }, true},
        StartCase{"restart", [](Wait& w) { w.ops.Restart(); }, true},
        StartCase{"restore",
                  [](Wait& w) {
                      // The Restore prompt gets this one password answer. The "wrong password"
                      // case below queues none, and no wait starts.
                      w.feedback.boxes.passwordAnswers = {QStringLiteral("Harrowen")};
                      w.ops.Restore();
                  },
                  true},
        StartCase{"mode switch",
                  [](Wait& w) { SwitchMode(w.state, w.feedback, w.serial, w.watch, 1); }, true},
        StartCase{"SMS modem set", [](Wait& w) { w.ops.SetSmsModemGroup(1); }, true},
        // The modem reports only once it has restarted, which takes its own time.
        StartCase{"SMS modem restart", [](Wait& w) { w.ops.RestartSmsModem(); }, false},
        StartCase{"refused check",
                  [](Wait& w) {
                      // With Edit1 holding "1" the set is refused by its check, so no wait is
                      // started.
                      w.form.setText("Edit1", "1");
                      w.ops.SetGroup(1);
                  },
                  false},
        StartCase{"wrong password", [](Wait& w) { w.ops.Restore(); }, false},
        StartCase{"port not open",
                  [](Wait& w) {
                      (void)w.lib.sio_close(1);
                      // Port 1 was closed through the library, so the read cannot be sent and
                      // nothing is waited for.
                      w.ops.ReadAll();
                  },
                  false}),
    CaseName());

TEST_F(Wait, ASearchThatTookTheOperationOverIsLeftAlone)
{
    ops.ReadAll();
    // A search has overwritten the operation. At the timeout the wait ends, but "Search" is left
    // in place and nothing is logged.
    state.CurrentOperation = "Search"; // the search tick writes it
    after(ReplyWatch::kTimeoutMs);
    EXPECT_FALSE(watch.waiting());
    EXPECT_EQ(state.CurrentOperation, "Search");
    EXPECT_TRUE(feedback.log.isEmpty());
}

TEST_F(Wait, ADeviceThatWentAwayEndsTheWaitQuietly)
{
    form.setText("Edit16", "cmiot");
    ops.ReadAll();
    // Abandoning ends the wait and clears the operation with no message. Edit16 shows "cmiot"
    // again, just as before the read.
    watch.abandon();
    EXPECT_FALSE(watch.waiting());
    EXPECT_EQ(state.CurrentOperation, "");
    EXPECT_EQ(form.text("Edit16"), "cmiot");
    EXPECT_TRUE(feedback.log.isEmpty());
}

TEST_F(Wait, ANewOperationReplacesTheWaitAndTheReadBeforeGetsItsFieldsBack)
{
    ops.ReadAll();
    // The read has emptied Edit16, which held "cmnet" from the valid parameters.
    EXPECT_EQ(form.text("Edit16"), "");
    after(4000);
    ops.SetGroup(7);
    // Starting the set ends the read's wait and puts the read's fields back first. The set's own
    // wait is timed from 4000 ms: at 8000 ms it still waits, and at 9000 ms it gives up.
    EXPECT_EQ(form.text("Edit16"), "cmnet");
    EXPECT_EQ(state.CurrentOperation, "Set");
    after(4000);
    EXPECT_TRUE(watch.waiting());
    after(1000);
    EXPECT_EQ(state.CurrentOperation, "");
}

} // namespace
