// The frame monitor's model: the last 10,000 frames with the oldest dropped, the views told in
// one go a tenth of a second after the first frame, the filters by direction and road, the rows as
// text and the session written to a file (or the reason it could not be).
#include "protocol/FrameMonitor.h"

#include "FakeClock.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using D = FrameDirection;
using R = FrameRoad;

// A frame that says which it was: four bytes of its number.
QByteArray numbered(int n)
{
    // Four bytes, big-endian. numberOf reverses it for negative numbers too, so -1 and -2 come
    // back unchanged.
    return QByteArray(1, char(n >> 24)) + char(n >> 16) + char(n >> 8) + char(n);
}

int numberOf(const QByteArray& bytes)
{
    return int((quint32(quint8(bytes[0])) << 24) | (quint32(quint8(bytes[1])) << 16) |
               (quint32(quint8(bytes[2])) << 8) | quint32(quint8(bytes[3])));
}

// The length is given because the bytes contain 00, which would end a plain C string early.
const QByteArray kRead("\x7B\x94\x00\x00\x7C", 5);
const QByteArray kAccepted("\x7B\x92\x00\x00\x7C", 5);

// The clock is a fake, so the time in each row comes from clock.now as each test sets it.
struct Monitor : ::testing::Test
{
    ProgramState state;
    FakeClock clock;
    FrameMonitor monitor{state, clock};
};

TEST_F(Monitor, KeepsTheLastTenThousandFramesTheOldestDroppedAThousandAtATime)
{
    // kCapacity frames plus kSlack more fit before any are dropped. A flush after every thousand
    // frames stands in for the timer.
    constexpr int kFull = FrameMonitor::kCapacity + FrameMonitor::kSlack;
    for (int n = 0; n < kFull; ++n) {
        monitor.frame(D::Receive, R::Serial, 1, numbered(n));
        if (n % 1000 == 999)
            monitor.flush(); // as the timer would, between bursts
    }
    monitor.flush();
    ASSERT_EQ(monitor.rowCount(), kFull) << "the slack is used before anything goes";

    // One more: the oldest go down to the capacity, in one removal the views hear of.
    QSignalSpy removed(&monitor, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&monitor, &QAbstractItemModel::rowsInserted);
    // This frame makes kCapacity + kSlack + 1 rows, and the first kSlack + 1 of them go.
    monitor.frame(D::Send, R::Tcp, 0, numbered(100'000));
    monitor.flush();
    ASSERT_EQ(monitor.rowCount(), FrameMonitor::kCapacity);
    EXPECT_EQ(monitor.frameCount(), FrameMonitor::kCapacity);
    ASSERT_EQ(removed.size(), 1);
    // The spy's arguments are the parent, then the first and last rows, both inclusive: rows 0 to
    // kSlack go, and the insert comes after the trim at kCapacity - 1.
    EXPECT_EQ(removed[0][1].toInt(), 0);
    EXPECT_EQ(removed[0][2].toInt(), FrameMonitor::kSlack);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), FrameMonitor::kCapacity - 1);
    EXPECT_EQ(numberOf(monitor.frameAt(0).bytes), FrameMonitor::kSlack + 1);
    EXPECT_EQ(numberOf(monitor.frameAt(FrameMonitor::kCapacity - 1).bytes), 100'000);

    // Then frames come in without a removal until the slack is used again.
    for (int n = 1; n <= 3; ++n) {
        monitor.frame(D::Send, R::Tcp, 0, numbered(100'000 + n));
        monitor.flush();
    }
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(monitor.rowCount(), FrameMonitor::kCapacity + 3);
    EXPECT_EQ(numberOf(monitor.frameAt(FrameMonitor::kCapacity + 2).bytes), 100'003);
}

TEST_F(Monitor, AFloodBeforeTheViewsHearOfItKeepsItsNewest)
{
    EXPECT_FALSE(monitor.flushPending()) << "nothing waits, nothing wakes the tool";
    // Thirty thousand frames are queued before any flush. The flush keeps only the newest
    // kCapacity of them, starting at 2 × kCapacity, and tells the views in a single insert.
    for (int n = 0; n < 3 * FrameMonitor::kCapacity; ++n)
        monitor.frame(D::Receive, R::Udp, 0, numbered(n));
    QSignalSpy inserted(&monitor, &QAbstractItemModel::rowsInserted);
    EXPECT_TRUE(monitor.flushPending());
    // wait spins the event loop, so the flush timer that the first frame started gets to run.
    EXPECT_TRUE(inserted.wait(5000)) << "the flush the first frame asked for";
    EXPECT_FALSE(monitor.flushPending());
    ASSERT_EQ(inserted.size(), 1);
    ASSERT_EQ(monitor.rowCount(), FrameMonitor::kCapacity);
    EXPECT_EQ(numberOf(monitor.frameAt(0).bytes), 2 * FrameMonitor::kCapacity);
}

TEST_F(Monitor, BigFramesAreBoundedByBytesToo)
{
    const QByteArray mebibyte(1024 * 1024, 'x');
    // Forty frames of just over a mebibyte each. The byte budget trims by total size as well as by
    // count, and the newest frame, number 39, is kept.
    for (int n = 0; n < 40; ++n)
        monitor.frame(D::Receive, R::Serial, 1, numbered(n) + mebibyte);
    monitor.flush();
    const qsizetype kept = monitor.frameCount();
    EXPECT_LE(kept * mebibyte.size(), FrameMonitor::kByteBudget);
    EXPECT_GE(kept, 30);
    EXPECT_EQ(numberOf(monitor.frameAt(int(kept) - 1).bytes), 39);
}

TEST_F(Monitor, NothingSentIsNoFrame)
{
    // An empty frame adds no row.
    monitor.frame(D::Send, R::Serial, 1, {});
    monitor.flush();
    EXPECT_EQ(monitor.rowCount(), 0);
}

TEST_F(Monitor, ColumnsShowTimeDirectionRoadLengthHexAndWords)
{
    // Milliseconds since midnight: (13 × 3600 + 5 × 60 + 9) × 1000 + 42 = 47109042, which shows as
    // 13:05:09.042; 140 ms later shows .182.
    clock.now = ((13 * 60 + 5) * 60 + 9) * 1000 + 42;
    monitor.frame(D::Send, R::Serial, 3, kRead);
    clock.advance(140);
    monitor.frame(D::Receive, R::Serial, 3, kAccepted);
    monitor.frame(D::Send, R::Tcp, 0, "CheckOnLine?");
    monitor.frame(D::Send, R::Udp, 0, "CheckOnLine?");
    monitor.flush();
    const auto cell = [&](int row, FrameMonitor::Column c) {
        return monitor.data(monitor.index(row, int(c)), Qt::DisplayRole).toString();
    };
    using C = FrameMonitor::Column;
    EXPECT_EQ(cell(0, C::Time), "13:05:09.042");
    EXPECT_EQ(cell(1, C::Time), "13:05:09.182");
    // The default state gives Chinese texts. The serial road shows COM with the port number passed
    // alongside the frame.
    EXPECT_EQ(cell(0, C::Direction), QStringLiteral("发送"));
    EXPECT_EQ(cell(1, C::Direction), QStringLiteral("接收"));
    EXPECT_EQ(cell(0, C::Road), "COM3");
    EXPECT_EQ(cell(2, C::Road), "TCP");
    EXPECT_EQ(cell(3, C::Road), "UDP");
    EXPECT_EQ(cell(0, C::Length), "5");
    EXPECT_EQ(cell(0, C::Hex), "7B 94 00 00 7C");
    EXPECT_EQ(cell(0, C::Decoded), QStringLiteral("读取参数 (0x94)"));
    EXPECT_EQ(monitor.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("时间"));

    // The language of the window, as it is now: the line is made again.
    state.Language = QStringLiteral("EN");
    QSignalSpy changed(&monitor, &QAbstractItemModel::dataChanged);
    // languageChanged rebuilds every line from the state's current language and sends a single
    // dataChanged for the whole model.
    monitor.languageChanged();
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(cell(0, C::Direction), "Send");
    EXPECT_EQ(cell(1, C::Decoded), "set accepted (0x92)");
    EXPECT_EQ(monitor.headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(), "Decoded");
}

TEST_F(Monitor, AFlawedFrameIsMarkedForTheView)
{
    // The length says 5, but only three payload bytes are present, and tag 04 claims 11 bytes with
    // one present, so kFlawedRole is true for this row.
    monitor.frame(D::Receive, R::Serial, 1, QByteArray("\x7B\x91\x00\x05\x04\x0B\x31\x7C", 8));
    monitor.frame(D::Receive, R::Serial, 1, kAccepted);
    monitor.flush();
    EXPECT_TRUE(monitor.data(monitor.index(0, 0), FrameMonitor::kFlawedRole).toBool());
    EXPECT_FALSE(monitor.data(monitor.index(1, 0), FrameMonitor::kFlawedRole).toBool());
}

TEST_F(Monitor, LongFramesShowTheirStartAndCopyWhole)
{
    const QByteArray big(1000, '\x55');
    monitor.frame(D::Receive, R::Serial, 1, big);
    monitor.flush();
    const QString shown =
        monitor.data(monitor.index(0, int(FrameMonitor::Column::Hex)), Qt::DisplayRole).toString();
    // The Hex cell stops after kShownHexBytes bytes and ends in an ellipsis. rowsText keeps all
    // 1000 bytes; 999 of them are followed by a space and the last by a tab.
    EXPECT_EQ(shown.count(QStringLiteral("55")), FrameMonitor::kShownHexBytes);
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…")));
    EXPECT_EQ(monitor.rowsText({0}).count(QStringLiteral("55 ")), 999);
}

TEST_F(Monitor, FiltersByDirectionAndRoad)
{
    monitor.frame(D::Send, R::Serial, 1, kRead);        // 0
    monitor.frame(D::Receive, R::Serial, 1, kAccepted); // 1
    monitor.frame(D::Send, R::Tcp, 0, kRead);           // 2
    monitor.frame(D::Receive, R::Udp, 0, kAccepted);    // 3
    monitor.flush();
    ASSERT_EQ(monitor.rowCount(), 4);

    // Filters change which stored frames are rows; frameAt indexes the rows shown, not the whole
    // store.
    monitor.setDirectionFilter(D::Receive);
    ASSERT_EQ(monitor.rowCount(), 2);
    EXPECT_EQ(monitor.frameAt(0).road, R::Serial);
    EXPECT_EQ(monitor.frameAt(1).road, R::Udp);

    monitor.setRoadFilter(R::Udp);
    ASSERT_EQ(monitor.rowCount(), 1);
    EXPECT_EQ(monitor.frameAt(0).direction, D::Receive);

    // New frames pass the filter as they come.
    QSignalSpy inserted(&monitor, &QAbstractItemModel::rowsInserted);
    // Of these three, only the received UDP frame passes both filters, so the single insert has 1
    // as both its first and its last row.
    monitor.frame(D::Send, R::Udp, 0, kRead);
    monitor.frame(D::Receive, R::Udp, 0, kAccepted);
    monitor.frame(D::Receive, R::Tcp, 0, kAccepted);
    monitor.flush();
    EXPECT_EQ(monitor.rowCount(), 2);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 1);
    EXPECT_EQ(inserted[0][2].toInt(), 1);

    monitor.setDirectionFilter(std::nullopt);
    monitor.setRoadFilter(std::nullopt);
    // With both filters cleared, all seven frames show again, including those that were hidden.
    EXPECT_EQ(monitor.rowCount(), 7);
    EXPECT_EQ(monitor.frameCount(), 7);
}

TEST_F(Monitor, AFilteredViewLosesOnlyTheRowsItShowedWhenTheOldestGo)
{
    constexpr int kFull = FrameMonitor::kCapacity + FrameMonitor::kSlack;
    monitor.setDirectionFilter(D::Receive);
    // Sent frames take the even numbers, received ones the odd.
    for (int n = 0; n < kFull; ++n) {
        monitor.frame(n % 2 ? D::Receive : D::Send, R::Serial, 1, numbered(n));
        if (n % 1000 == 999)
            monitor.flush();
    }
    monitor.flush();
    ASSERT_EQ(monitor.rowCount(), kFull / 2);

    // Frames 0 to 1000 go; the received ones among them (1 to 999) were the first 500 rows.
    QSignalSpy removed(&monitor, &QAbstractItemModel::rowsRemoved);
    monitor.frame(D::Send, R::Serial, 1, numbered(-1));
    monitor.flush();
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed[0][1].toInt(), 0);
    // kSlack / 2 - 1 = 499 is the inclusive last row removed. 5,000 rows stay, and frame 1001
    // comes first.
    EXPECT_EQ(removed[0][2].toInt(), FrameMonitor::kSlack / 2 - 1);
    EXPECT_EQ(monitor.rowCount(), FrameMonitor::kCapacity / 2);
    EXPECT_EQ(numberOf(monitor.frameAt(0).bytes), FrameMonitor::kSlack + 1);

    // A received frame comes as a row; nothing goes.
    monitor.frame(D::Receive, R::Serial, 1, numbered(-2));
    // The slack is free again, so this row is added with no removal.
    monitor.flush();
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(numberOf(monitor.frameAt(monitor.rowCount() - 1).bytes), -2);
}

TEST_F(Monitor, RowsAsTabSeparatedText)
{
    state.Language = QStringLiteral("EN");
    clock.now = 1000;
    monitor.frame(D::Send, R::Serial, 1, kRead);
    monitor.frame(D::Receive, R::Serial, 1, kAccepted);
    monitor.frame(D::Send, R::Serial, 1, kRead);
    monitor.flush();
    // A repeated index gives one line. Lines are joined by \n with none at the end, and an empty
    // list gives an empty string.
    EXPECT_EQ(monitor.rowsText({2, 0, 2}),
              "00:00:01.000\tSend\tCOM1\t5\t7B 94 00 00 7C\tread parameters (0x94)\n"
              "00:00:01.000\tSend\tCOM1\t5\t7B 94 00 00 7C\tread parameters (0x94)");
    EXPECT_EQ(monitor.rowsText({}), "");
}

struct SavedSession : Monitor
{
    QTemporaryDir dir;
    ScriptedPrompter prompter;
};

TEST_F(SavedSession, EveryFrameGoesToTheFileTheUserNamed)
{
    clock.now = 1000;
    monitor.frame(D::Send, R::Serial, 1, kRead);
    monitor.frame(D::Receive, R::Serial, 1, kAccepted);
    // No flush comes before the save, so the file also takes frames that the views have not yet
    // been told of.
    monitor.setDirectionFilter(D::Send); // the session is all of it, whatever is shown
    const QString path = dir.filePath("session.txt");
    prompter.fileAnswers = {path};
    // The prompter's path answers the save dialog, and the directory passed in is the one the
    // dialog is offered.
    ASSERT_TRUE(monitor.saveSession(prompter, dir.path()));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, ScriptedPrompter::Kind::SaveTextFile);
    EXPECT_EQ(prompter.asked[0].text, dir.path());
    // The file is UTF-8 with a byte order mark, then a header row and one line per frame in the
    // default Chinese, each ending in CR LF rather than the \n of rowsText.
    EXPECT_EQ(readFileBytes(path),
              QByteArray("\xEF\xBB\xBF") +
                  QStringLiteral("时间\t方向\t链路\t长度\t十六进制\t解析\r\n"
                                 "00:00:01.000\t发送\tCOM1\t5\t7B 94 00 00 7C\t读取参数 (0x94)\r\n"
                                 "00:00:01.000\t接收\tCOM1\t5\t7B 92 00 00 7C\t设置成功 (0x92)\r\n")
                      .toUtf8());
}

TEST_F(SavedSession, ACancelledDialogWritesNothing)
{
    monitor.frame(D::Send, R::Serial, 1, kRead);
    // A nullopt answer stands for a cancelled dialog: false comes back, no file is made and no
    // warning is shown.
    prompter.fileAnswers = {std::nullopt};
    EXPECT_FALSE(monitor.saveSession(prompter, dir.path()));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(prompter.texts(ScriptedPrompter::Kind::Warning).size(), 0);
}

TEST_F(SavedSession, AFileThatCannotBeWrittenIsToldNotPassedOver)
{
    monitor.frame(D::Send, R::Serial, 1, kRead);
    const QString missing = dir.filePath("no-such-folder/session.txt");
    prompter.fileAnswers = {missing};
    // A write that fails throws OperationError with a message that starts with the path and CR LF,
    // rather than returning false as a cancel does.
    try {
        (void)monitor.saveSession(prompter, dir.path());
        ADD_FAILURE() << "a file in a folder that does not exist was reported written";
    } catch (const OperationError& e) {
        EXPECT_TRUE(e.message().startsWith("Unable to write to " + missing + "\r\n"))
            << e.message().toStdString();
    }

    // A read-only file keeps its bytes, even for a user the system would let write it.
    const QString readOnly = dir.filePath("kept.txt");
    writeFileBytes(readOnly, "mine");
    // Only the owner's read permission is left on the file.
    QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
    prompter.fileAnswers = {readOnly};
    EXPECT_THROW((void)monitor.saveSession(prompter, dir.path()), OperationError);
    EXPECT_EQ(readFileBytes(readOnly), "mine");
}

TEST_F(Monitor, ClearEmptiesTheSession)
{
    monitor.frame(D::Send, R::Serial, 1, kRead);
    monitor.flush();
    monitor.frame(D::Send, R::Serial, 1, kRead); // not yet told to the views
    // clear also drops the frame still waiting for a flush, so the flush after it adds nothing.
    monitor.clear();
    monitor.flush();
    EXPECT_EQ(monitor.rowCount(), 0);
    EXPECT_EQ(monitor.frameCount(), 0);
    // After a clear, frames are recorded and shown as before.
    monitor.frame(D::Receive, R::Serial, 1, kAccepted);
    monitor.flush();
    EXPECT_EQ(monitor.rowCount(), 1);
}

} // namespace
