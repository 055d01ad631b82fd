// The frame monitor in the real window against the simulator on a pseudo-terminal: the frames of a
// search and a read, each in words, the filters, the menu entry, the marks of a cut reply and the
// lines made again when the language changes.
#include "protocol/FrameMonitor.h"

#include "WindowOnPty.h"
#include "app/FrameMonitorDock.h"
#include "store/PrivateProfile.h"

#include <QRegularExpression>

namespace {

using Column = FrameMonitor::Column;

class Monitor : public WindowOnPty
{
protected:
    FrameMonitor& monitor() { return window->frameMonitor().monitor(); }

    QString cell(int row, Column column)
    {
        return monitor().data(monitor().index(row, int(column)), Qt::DisplayRole).toString();
    }

    // The first row (from the newest, when last) whose frame satisfies the test; -1 for none.
    template <typename Test> int find(Test test, bool last = false)
    {
        const int rows = monitor().rowCount();
        for (int i = 0; i < rows; ++i) {
            const int row = last ? rows - 1 - i : i;
            if (test(monitor().frameAt(row)))
                return row;
        }
        return -1;
    }

    // Found at power-up, then Read Parameters, until the reply is in the monitor.
    void searchAndRead()
    {
        ASSERT_NO_FATAL_FAILURE(openFindAndRead());
        ASSERT_TRUE(QTest::qWaitFor([&] { return find(isReadReply) >= 0; }, kCeilingMs));
    }

    static bool isReadReply(const FrameMonitor::Frame& f)
    {
        return f.direction == FrameDirection::Receive && f.bytes.startsWith("\x7B\x91");
    }
};

TEST_P(Monitor, ListsTheSearchAndTheReadInWords)
{
    ASSERT_NO_FATAL_FAILURE(searchAndRead());
    const QString com = QStringLiteral("COM%1").arg(state.PortNumber);

    const int burst = find([](const FrameMonitor::Frame& f) {
        return f.direction == FrameDirection::Send && f.bytes == QByteArray(10, char(0xAA));
    });
    ASSERT_GE(burst, 0) << "the search's bursts";
    EXPECT_EQ(cell(burst, Column::Road), com);
    EXPECT_EQ(cell(burst, Column::Length), "10");
    EXPECT_EQ(cell(burst, Column::Direction), tr("Send", "发送"));

    const int read = find([](const FrameMonitor::Frame& f) {
        return f.direction == FrameDirection::Send &&
               f.bytes == QByteArray("\x7B\x94\x00\x00\x7C", 5);
    });
    ASSERT_GE(read, 0);
    EXPECT_EQ(cell(read, Column::Hex), "7B 94 00 00 7C");
    EXPECT_EQ(cell(read, Column::Decoded), tr("read parameters (0x94)", "读取参数 (0x94)"));

    const int reply = find(isReadReply);
    ASSERT_GT(reply, read) << "the reply follows its request";
    EXPECT_EQ(cell(reply, Column::Direction), tr("Receive", "接收"));
    EXPECT_EQ(cell(reply, Column::Road), com);
    const QString words = cell(reply, Column::Decoded);
    EXPECT_TRUE(words.startsWith(tr("read reply (0x91): ", "读参数应答 (0x91): ")))
        << qPrintable(words);
    EXPECT_TRUE(words.contains(QStringLiteral("GPRS ID = \""))) << qPrintable(words);
    EXPECT_FALSE(monitor().data(monitor().index(reply, 0), FrameMonitor::kFlawedRole).toBool());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d$"))
                    .match(cell(reply, Column::Time))
                    .hasMatch());

    // Receive only: the rows of the other direction go, the count tells both numbers.
    const int all = monitor().rowCount();
    monitor().setDirectionFilter(FrameDirection::Receive);
    ASSERT_GT(monitor().rowCount(), 0);
    EXPECT_LT(monitor().rowCount(), all);
    for (int row = 0; row < monitor().rowCount(); ++row)
        EXPECT_EQ(monitor().frameAt(row).direction, FrameDirection::Receive);
    monitor().setRoadFilter(FrameRoad::Tcp);
    EXPECT_EQ(monitor().rowCount(), 0) << "nothing went over the relay";
}

TEST_P(Monitor, TheViewMenuShowsAndHidesThePanel)
{
    openWindow();
    FrameMonitorDock& dock = window->frameMonitor();
    auto* entry = qobject_cast<QAction*>(window->widgetForm().object("MenuFrameMonitor"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(dock.isHidden()) << "hidden until asked for";
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(entry->text(), tr("Frame Monitor", "帧监视器"));
    click("MenuFrameMonitor");
    EXPECT_TRUE(dock.isVisible());
    EXPECT_TRUE(entry->isChecked());
    EXPECT_EQ(dock.windowTitle(), tr("Frame Monitor", "帧监视器"));
    click("MenuFrameMonitor");
    EXPECT_FALSE(dock.isVisible());
    EXPECT_FALSE(entry->isChecked());
}

TEST_P(Monitor, ACutReplyIsMarkedAndTheDialogueGoesOn)
{
    sim.device().knobs().cutReadReplies = true;
    ASSERT_NO_FATAL_FAILURE(searchAndRead());
    const int reply = find(isReadReply, true);
    EXPECT_TRUE(monitor().data(monitor().index(reply, 0), FrameMonitor::kFlawedRole).toBool());
    // The mark ends the line: the cell shows the start of a long one, the copy all of it.
    const QString words = monitor().description(reply).text;
    EXPECT_TRUE(words.contains(tr("[cut frame: ", "[帧不完整："))) << qPrintable(words);
    EXPECT_TRUE(monitor().rowsText({reply}).endsWith(words));
}

// Settings › Language in the middle of a dialogue: the window, the panel and its lines switch,
// the choice is kept in Config.ini, and back again.
TEST_P(Monitor, TheLinesFollowTheLanguageMenuBothWays)
{
    ASSERT_NO_FATAL_FAILURE(searchAndRead());
    const int reply = find(isReadReply);
    const QString before = cell(reply, Column::Decoded);
    click(english() ? "MenuLanguageCn" : "MenuLanguageEn");
    const QString after = cell(reply, Column::Decoded);
    EXPECT_TRUE(after.startsWith(english() ? QStringLiteral("读参数应答 (0x91): ")
                                           : QStringLiteral("read reply (0x91): ")))
        << qPrintable(after);
    EXPECT_EQ(monitor().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              english() ? QStringLiteral("时间") : QStringLiteral("Time"));
    EXPECT_EQ(window->frameMonitor().windowTitle(),
              english() ? QStringLiteral("帧监视器") : QStringLiteral("Frame Monitor"));
    EXPECT_EQ(window->form().text("SpeedButton9"),
              english() ? QStringLiteral("读取参数") : QStringLiteral("Read Parameters"));
    const auto kept = [&] {
        return PrivateProfile(dir.filePath("Config.ini")).readString("Ver", "CEO", "(none)");
    };
    EXPECT_EQ(kept(), english() ? "CN" : "EN");

    click(english() ? "MenuLanguageEn" : "MenuLanguageCn");
    EXPECT_EQ(cell(reply, Column::Decoded), before);
    EXPECT_EQ(kept(), english() ? "EN" : "CN");
}

DTU_IN_BOTH_LANGUAGES(Monitor);

} // namespace
