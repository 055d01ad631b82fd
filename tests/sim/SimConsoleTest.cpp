/*
 * Drives the simulator's text console command by command against a PTY simulator and reads back
 * what it prints. The Console fixture gives each test a temporary directory holding a stable link
 * to the line, and a console that writes into a string. printed() returns and clears that string,
 * so each check sees only the latest output. RelayConsole adds a relay sharing the line's device,
 * attaches it and powers the device on, which brings in the relay commands, the relay status lines
 * and hex traces of relay traffic.
 */
#include "SimConsole.h"

#include "PtySimulator.h"
#include "RelaySimulator.h"
#include "SimBytes.h"

#include <QFileInfo>
#include <QTcpSocket>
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
        // The directory must exist and the line must be open before setStablePath can make a link
        // inside it. errorString is streamed on failure.
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(sim.isOpen()) << sim.errorString().toStdString();
        // The link path is what status output must show and what the symlink must point from after
        // back.
        link = dir.filePath(QStringLiteral("dtu"));
        ASSERT_TRUE(sim.setStablePath(link)) << sim.errorString().toStdString();
    }

    // What the console printed since the last call.
    QString printed()
    {
        // Flushing first makes text hold everything written to the stream. std::exchange then
        // returns it and leaves text empty for the next call.
        out.flush();
        return std::exchange(text, QString());
    }

    QTemporaryDir dir;
    QString link;
    PtySimulator sim;
    QString text;
    // Built after text, whose address it takes; console is built after both sim and out, so the
    // declaration order matters.
    QTextStream out{&text};
    SimConsole console{sim, out};
};

TEST_F(Console, HangupAndBack)
{
    EXPECT_TRUE(console.execute(QStringLiteral("status")));
    // Status names the link made in SetUp.
    EXPECT_TRUE(printed().contains(QStringLiteral("line up, link ") + link));

    EXPECT_TRUE(console.execute(QStringLiteral("hangup")));
    // hangup takes the line down. Status then reports it hung up and still names the same link.
    EXPECT_TRUE(sim.isHungUp());
    EXPECT_TRUE(printed().contains(QStringLiteral("line hung up")));
    console.execute(QStringLiteral("status"));
    const QString status = printed();
    EXPECT_TRUE(status.contains(QStringLiteral("off the line"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("line hung up, link ") + link));

    EXPECT_TRUE(console.execute(QStringLiteral("back")));
    EXPECT_TRUE(sim.isOpen());
    EXPECT_TRUE(printed().contains(QStringLiteral("line back on ") + sim.slavePath()));
    // After back, the stable link points at the new slave path.
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), sim.slavePath());

    // A second back while the line is up only reports that it is already up.
    console.execute(QStringLiteral("back"));
    EXPECT_TRUE(printed().contains(QStringLiteral("already up")));
}

TEST_F(Console, HangupForAWhile)
{
    // A time after hangup schedules the line's return. About 200 ms later it is open again, which
    // is waited on for up to ten seconds.
    console.execute(QStringLiteral("hangup 200"));
    EXPECT_TRUE(sim.isHungUp());
    EXPECT_TRUE(sim.isComeBackScheduled());
    EXPECT_TRUE(printed().contains(QStringLiteral("line back in 200 ms")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sim.isOpen(); }, 10000));
    EXPECT_TRUE(printed().contains(QStringLiteral("line back on ")));
}

TEST_F(Console, ABadHangupTimeChangesNothing)
{
    // A word, a negative number and a number too large are each refused with the same whole-number
    // message, and the line stays open after each.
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
    // Without a relay attached, help lists hangup and back but no relay commands.
    EXPECT_TRUE(help.contains(QStringLiteral("hangup [ms]")));
    EXPECT_TRUE(help.contains(QStringLiteral("back")));
    EXPECT_FALSE(help.contains(QStringLiteral("relay")));
}

// The console with the relay attached, the device on the line behind it.
class RelayConsole : public Console
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the line is open before the relay attaches.
        Console::SetUp();
        console.attachRelay(relay);
        sim.device().powerOn();
        // Output from attaching and from power-on is thrown away, so each test starts with nothing
        // printed.
        printed();
    }

    // Declared in the derived class, so it is built after Console's members, and sim exists when
    // its device is passed in.
    RelaySimulator relay{sim.device()};
};

TEST_F(RelayConsole, CommandsSetTheRelayKnobs)
{
    struct Case
    {
        const char* command;
        // A pointer to the bool the command should set, read back with .* on the relay's knobs.
        bool RelayKnobs::*knob;
        bool value;
        const char* shown;
    };
    // Rows run in order, so each off row checks a flag that the row before it turned on.
    const Case cases[] = {
        {"relay refuse on", &RelayKnobs::refuseConnections, true, "relay refuses connections on"},
        {"relay refuse off", &RelayKnobs::refuseConnections, false, "refuses connections off"},
        {"relay split on", &RelayKnobs::splitAnswers, true, "relay splits answers on"},
        {"relay silent on", &RelayKnobs::silent, true, "relay silent on"},
        {"relay offline on", &RelayKnobs::offline, true, "DTU offline at the relay on"},
        {"relay offline off", &RelayKnobs::offline, false, "DTU offline at the relay off"},
        {"relay wrongid on", &RelayKnobs::wrongHeartbeatId, true, "heartbeat answers on"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(console.execute(QString::fromLatin1(c.command)));
        EXPECT_EQ(relay.knobs().*c.knob, c.value);
        // Only part of each confirmation is checked.
        EXPECT_TRUE(printed().contains(QLatin1String(c.shown)));
    }
    // The device's own knobs keep their names.
    console.execute(QStringLiteral("silent on"));
    EXPECT_TRUE(sim.device().knobs().silent);
    console.execute(QStringLiteral("refuse on"));
    // Without the relay prefix, refuse sets the device's refuseSets and leaves the relay's
    // refuseConnections false, as the second row left it.
    EXPECT_TRUE(sim.device().knobs().refuseSets);
    EXPECT_FALSE(relay.knobs().refuseConnections);
}

TEST_F(RelayConsole, DropAfterAndInputs)
{
    console.execute(QStringLiteral("relay drop-after 3"));
    EXPECT_EQ(relay.knobs().dropAfterMessages, 3);
    EXPECT_TRUE(printed().contains(QStringLiteral("after 3 messages")));
    console.execute(QStringLiteral("relay drop-after many"));
    // A non-number keeps the earlier value of 3.
    EXPECT_EQ(relay.knobs().dropAfterMessages, 3);
    EXPECT_TRUE(printed().contains(QStringLiteral("whole number")));

    console.execute(QStringLiteral("io6 1"));
    console.execute(QStringLiteral("io10 1"));
    EXPECT_EQ(relay.knobs().inputPin6, 1);
    EXPECT_EQ(relay.knobs().inputPin10, 1);
    EXPECT_TRUE(printed().contains(QStringLiteral("input pin 10 high")));
    console.execute(QStringLiteral("io6 0"));
    EXPECT_EQ(relay.knobs().inputPin6, 0);
    // 7 is out of range, so the pin keeps 0 and the usage "io6 0|1" is printed.
    console.execute(QStringLiteral("io6 7"));
    EXPECT_EQ(relay.knobs().inputPin6, 0);
    EXPECT_TRUE(printed().contains(QStringLiteral("io6 0|1")));
}

TEST_F(RelayConsole, StatusShowsTheRelayAndDropClosesConnections)
{
    ASSERT_TRUE(relay.listen());
    QTcpSocket tool;
    tool.connectToHost(RelaySimulator::address(), relay.port());
    // Waits until the relay has accepted, so that status counts one connection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return relay.connectionCount() == 1; }, 10000));

    console.execute(QStringLiteral("status"));
    const QString status = printed();
    EXPECT_TRUE(status.contains(
        QStringLiteral("relay on 127.0.0.1:%1 (TCP and UDP), 1 connections").arg(relay.port())))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("DTU 13800000000 zone 0000 online")));

    console.execute(QStringLiteral("relay drop"));
    // relay drop reports how many connections it closed, and the tool then sees its socket closed.
    EXPECT_TRUE(printed().contains(QStringLiteral("relay dropped 1 connections")));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return tool.state() == QAbstractSocket::UnconnectedState; }, 10000));

    // off powers the device down, and relay status then gives the reason for the DTU being
    // offline.
    console.execute(QStringLiteral("off"));
    console.execute(QStringLiteral("relay status"));
    EXPECT_TRUE(printed().contains(QStringLiteral("offline (powered off)")));
}

TEST_F(RelayConsole, MessagesAndAnswersArePrintedInHex)
{
    // A heartbeat is built from raw bytes through the assembler and answered by the responder
    // directly, with no socket. Its peer is set by hand since no connection fills it in.
    RelayAssembler stream;
    stream.append(simtest::hx("A8 80") + "13912345678" + "0571" + simtest::hx("02 00 38"));
    std::optional<RelayMessage> heartbeat = stream.next();
    ASSERT_TRUE(heartbeat.has_value());
    heartbeat->peer = QStringLiteral("tcp 127.0.0.1:4000");
    // The answer itself is thrown away; the test checks only what the console printed.
    static_cast<void>(relay.responder().respond(*heartbeat));
    const QString lines = printed();
    // "<<" marks the incoming message with its peer and kind, ">>" marks the answer, and both are
    // shown as spaced hex.
    EXPECT_TRUE(lines.contains(QStringLiteral("<< tcp 127.0.0.1:4000 heartbeat: A8 80 31 33 39")))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral(">> tcp 127.0.0.1:4000: A8 80 31 33 39 31 32 33 34 "
                                              "35 36 37 38 30 35 37 31 03 00 39")));
}

TEST_F(RelayConsole, HelpListsTheRelayCommands)
{
    console.execute(QStringLiteral("help"));
    const QString help = printed();
    // Once a relay is attached, help lists the relay and io commands.
    EXPECT_TRUE(help.contains(QStringLiteral("relay drop")));
    EXPECT_TRUE(help.contains(QStringLiteral("io10 0|1")));
}

} // namespace
