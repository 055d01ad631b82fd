/*
 * Drives a DeviceSearch over a serial session built on a fake serial library, and checks what a
 * search does to the port, its timer, the window and the program state. A start reopens the port
 * with the chosen line settings, then waits out a pause before the timer ticks every 300 ms. Each
 * tick writes a ten-byte burst and rewrites the status panel with a cycling row of dots. A stop by
 * toggle, a closed port and a failed write each end the search, but each leaves a different part
 * of the window and state behind. A recorder on the session logs the port calls in order, and a
 * signal reports whether the stop picture shows.
 */
#include "protocol/DeviceSearch.h"

#include "FakeSerialLibrary.h"
#include "MemoryForm.h"
#include "RecordingFeedback.h"
#include "SessionRecorder.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <QTest>
#include <QTimer>
#include <array>
#include <gtest/gtest.h>

namespace {

struct Search : ::testing::Test
{
    // The port is opened and the recorder emptied here, so each test sees only the calls the
    // search itself makes.
    Search()
    {
        state.Language = "EN";
        port.start(); // COM1 open
        events.calls.clear();
        QObject::connect(&search, &DeviceSearch::pictureChanged,
                         [this](bool stop) { stopPicture = stop; });
    }
    void startAndWait()
    {
        search.ToggleSearch();
        // The start is not finished until the pause ends. qWaitFor processes events while it
        // waits, which lets the pause timer fire.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !search.starting(); }, 5000));
    }
    QString panel() const { return feedback.panels[size_t(StatusPanel::Operation)]; }

    // Members are built in declaration order, and the session, the recorder and the search take
    // references to the fields above them, so these fields must keep their order.
    FakeSerialLibrary lib;
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession port{state, lib, feedback};
    SessionRecorder events{port};
    MemoryForm form{true};
    // The search's tick timer. The tests call Tick themselves and only check whether this timer is
    // active and its interval.
    QTimer loop;
    DeviceSearch search{state, form, feedback, loop, port};
    bool stopPicture = false;
};

TEST_F(Search, StartReopensThePortPausesThenRuns)
{
    state.BaudIndex = 5;
    search.ToggleSearch();
    // A start logs select, Close and Open on the session in that order, so the port is reopened
    // before the pause.
    EXPECT_EQ(events.calls, (QStringList{"select", "Close", "Open"}));
    const SerialPortSession::LineChoice chosen = port.choice(); // 9600, 8 bits, 1 stop, no parity
    EXPECT_EQ((std::array{chosen.baud, chosen.dataBits, chosen.stopBits, chosen.parity}),
              (std::array{5, 3, 0, 0}));
    EXPECT_EQ(lib.port(1).baud, 0x0C);
    // Right after the toggle the search is still starting, and the tick timer only runs once the
    // pause is over.
    EXPECT_FALSE(loop.isActive()); // the pause is a timer, not a sleep
    ASSERT_TRUE(QTest::qWaitFor([&] { return !search.starting(); }, 5000));
    EXPECT_TRUE(loop.isActive());
    EXPECT_EQ(loop.interval(), 300);
    EXPECT_FALSE(form.enabled("RadioButtonDtu"));
    EXPECT_FALSE(form.enabled("RadioButtonSmsModem"));
    EXPECT_EQ(state.CurrentOperation, "Search");
    EXPECT_EQ(form.text("SpeedButtonSearch"), "Stop");
    EXPECT_EQ(form.text("MenuSearch"), "Stop Search");
    EXPECT_TRUE(stopPicture);
    EXPECT_FALSE(state.SmsModemReady);
}

TEST_F(Search, TicksSendBurstsWithADotCycleThatContinuesAcrossSearches)
{
    startAndWait();
    const auto tickAndPanel = [&] {
        search.Tick();
        return panel();
    };
    // The dots cycle through six counts: tick 1 shows one dot, tick 30 shows six, and tick 31
    // starts again at one.
    EXPECT_EQ(tickAndPanel(), "Searching DTU.");
    for (int step = 2; step < 30; ++step)
        search.Tick();
    EXPECT_EQ(tickAndPanel(), "Searching DTU......");
    EXPECT_EQ(tickAndPanel(), "Searching DTU.");
    // Each of the 31 ticks wrote ten 0xAA bytes.
    EXPECT_EQ(lib.port(1).written, QByteArray(31 * 10, char(0xAA)));

    // A stop by toggle writes the stopped text, sets SmsModemReady and puts the menu text back.
    search.ToggleSearch(); // stop
    EXPECT_EQ(panel(), "Search be stopped！");
    EXPECT_TRUE(state.SmsModemReady);
    EXPECT_EQ(form.text("MenuSearch"), "Star Search");
    startAndWait();
    for (int step = 2; step <= 5; ++step)
        search.Tick();
    EXPECT_EQ(tickAndPanel(), "Searching DTU.."); // step 6 of the cycle
}

TEST_F(Search, SmsModemBurstsAreBbAndTheStatusStillSaysDtu)
{
    // With the SMS modem button chosen, the burst byte becomes 0xBB while the status text stays
    // the same.
    form.setChecked("RadioButtonDtu", false);
    form.setChecked("RadioButtonSmsModem", true);
    startAndWait();
    search.Tick();
    EXPECT_EQ(lib.port(1).written, QByteArray(10, char(0xBB)));
    EXPECT_EQ(panel(), "Searching DTU.");
}

TEST_F(Search, AClosedPortEndsTheSearchAtTheFirstTick)
{
    startAndWait();
    // The search only notices that the port has closed at the next tick, which then winds
    // everything back, the picture included.
    state.PortOpened = false;
    search.Tick();
    EXPECT_FALSE(loop.isActive());
    EXPECT_EQ(panel(), "Search be stopped！");
    EXPECT_EQ(form.text("SpeedButtonSearch"), "Search");
    EXPECT_TRUE(form.enabled("RadioButtonDtu"));
    EXPECT_FALSE(stopPicture);
}

TEST_F(Search, AFailedWriteEndsTheSearchButLeavesMenuPictureAndReadiness)
{
    startAndWait();
    // A failed write stops the timer and resets the button. Unlike a stop, it keeps the menu text,
    // the stop picture and SmsModemReady false, and it shows one message box.
    lib.nextWrite = -1;
    search.Tick();
    EXPECT_FALSE(loop.isActive());
    EXPECT_EQ(panel(), "Search DTU Fail!");
    EXPECT_EQ(form.text("SpeedButtonSearch"), "Search");
    EXPECT_EQ(form.text("MenuSearch"), "Stop Search");
    EXPECT_TRUE(stopPicture);
    EXPECT_FALSE(state.SmsModemReady);
    EXPECT_EQ(feedback.boxes.texts(), QStringList{"The COM Port NOT opened!"});
}

TEST_F(Search, AnOperationStartedDuringTheSearchIsOverwrittenAtTheNextTick)
{
    startAndWait();
    // The search claims CurrentOperation again on every tick, whatever was set meanwhile.
    state.CurrentOperation = "Read";
    search.Tick();
    EXPECT_EQ(state.CurrentOperation, "Search");
}

TEST_F(Search, ChineseTexts)
{
    state.Language = "CN";
    startAndWait();
    search.Tick();
    EXPECT_EQ(panel(), QStringLiteral("正在搜索DTU."));
    EXPECT_EQ(form.text("SpeedButtonSearch"), QStringLiteral("停止"));
    search.ToggleSearch();
    EXPECT_EQ(panel(), QStringLiteral("搜索停止！"));
    EXPECT_EQ(form.text("MenuSearch"), QStringLiteral("启动搜索"));
}

} // namespace
