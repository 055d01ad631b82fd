#include "SimConsole.h"

#include "PtySimulator.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <gtest/gtest.h>

using namespace dtusim;

namespace {

// The program's console with its output kept for the test to read.
class Console : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim.isOpen()) << sim.errorString().toStdString();
        link = dir.filePath(QStringLiteral("dtu"));
        ASSERT_TRUE(sim.setStablePath(link)) << sim.errorString().toStdString();
    }

    // What the console printed since the last call.
    QString printed()
    {
        out.flush();
        return std::exchange(text, QString());
    }

    QTemporaryDir dir;
    QString link;
    PtySimulator sim;
    QString text;
    QTextStream out{&text};
    SimConsole console{sim, out};
};

TEST_F(Console, HangupAndBack)
{
    EXPECT_TRUE(console.execute(QStringLiteral("status")));
    EXPECT_TRUE(printed().contains(QStringLiteral("line up, link ") + link));

    EXPECT_TRUE(console.execute(QStringLiteral("hangup")));
    EXPECT_TRUE(sim.isHungUp());
    EXPECT_TRUE(printed().contains(QStringLiteral("line hung up")));
    console.execute(QStringLiteral("status"));
    const QString status = printed();
    EXPECT_TRUE(status.contains(QStringLiteral("off the line"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("line hung up, link ") + link));

    EXPECT_TRUE(console.execute(QStringLiteral("back")));
    EXPECT_TRUE(sim.isOpen());
    EXPECT_TRUE(printed().contains(QStringLiteral("line back on ") + sim.slavePath()));
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.slavePath());

    console.execute(QStringLiteral("back"));
    EXPECT_TRUE(printed().contains(QStringLiteral("already up")));
}

TEST_F(Console, HangupForAWhile)
{
    console.execute(QStringLiteral("hangup 200"));
    EXPECT_TRUE(sim.isHungUp());
    EXPECT_TRUE(sim.isComeBackScheduled());
    EXPECT_TRUE(printed().contains(QStringLiteral("line back in 200 ms")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.isOpen(); }, 10000));
    EXPECT_TRUE(printed().contains(QStringLiteral("line back on ")));
}

TEST_F(Console, ABadHangupTimeChangesNothing)
{
    for (const char* command : {"hangup soon", "hangup -5", "hangup 99999999999"}) {
        SCOPED_TRACE(command);
        console.execute(QString::fromLatin1(command));
        EXPECT_TRUE(sim.isOpen());
        EXPECT_TRUE(printed().contains(QStringLiteral("whole number")));
    }
}

TEST_F(Console, UnknownCommandsListTheNewOnes)
{
    console.execute(QStringLiteral("help"));
    const QString help = printed();
    EXPECT_TRUE(help.contains(QStringLiteral("hangup [ms]")));
    EXPECT_TRUE(help.contains(QStringLiteral("back")));
}

} // namespace
