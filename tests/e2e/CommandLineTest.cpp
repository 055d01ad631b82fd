// dtuconfig-cli's session against the simulator on a pseudo-terminal, in both languages: the
// search and its versions, a read into a parameter file and as JSON, a write with verify and
// restart, a write of everything read back, the exit codes of a refused check, a value the device
// keeps otherwise and a silent device.
#include "Languages.h"
#include "PtySimulator.h"
#include "TempDir.h"
#include "cli/CliSession.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "protocol/ParameterOperations.h"
#include "serial/QtSerialLibrary.h"
#include "store/PrivateProfile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <memory>

namespace {

// Runs each command in-process as a CliSession over a Qt serial port on the simulator's
// pseudo-terminal. The simulated device lives for the whole test, so a search can leave it in
// setting mode for the commands that follow.
class CommandLine : public InBothLanguages
{
protected:
    // The time one command may take before the test counts it as hung.
    static constexpr int kCeilingMs = 15000;

    // exitCode stays -1 when the line is refused before any session starts. messages and data
    // collect the session's two output streams.
    struct Run
    {
        int exitCode = -1;
        QString messages;
        QString data;
    };

    // One command, as `dtuconfig-cli <arguments> --port <the simulator> --lang <the run's>`.
    Run run(QStringList arguments, const std::function<void()>& meanwhile = {})
    {
        // The port and language are appended last, so each test names only the command and its own
        // options.
        arguments << QStringLiteral("--port") << sim.slavePath() << QStringLiteral("--lang")
                  << QString::fromLatin1(english() ? "en" : "cn");
        const CliParse parsed = CliOptions::parse(arguments);
        EXPECT_TRUE(parsed.request) << parsed.error.toStdString();
        Run out;
        if (!parsed.request)
            return out;
        ProgramState state;
        state.WorkDir = dir.path();
        int number = 0;
        // The port number the resolver reports through number is copied into the state after the
        // serial library is built.
        QtSerialLibrary serial(
            CliSession::portResolver(parsed.request->port, state.WorkDir, number));
        state.PortNumber = number;
        QTextStream messages(&out.messages);
        QTextStream data(&out.data);
        CliSession session(*parsed.request, state, serial, clock, messages, data);
        // The spy is attached before start; meanwhile then runs while the command is under way,
        // which is how found() powers the device on mid-search.
        QSignalSpy finished(&session, &CliSession::finished);
        session.start();
        if (meanwhile)
            meanwhile();
        // A session that does not finish within the ceiling fails here with what it printed so
        // far, and its exit code is still read.
        EXPECT_TRUE(finished.wait(kCeilingMs)) << out.messages.toStdString();
        out.exitCode = session.exitCode();
        // Flushing moves buffered stream output into out's strings before out is returned.
        messages.flush();
        data.flush();
        return out;
    }

    // The device switched on while the search runs: in setting mode for the commands after it.
    void found(Run* kept = nullptr)
    {
        // Powering on only after the search has started lets the device answer a search already
        // running.
        const Run search = run({QStringLiteral("search")}, [this] {
            QTest::qWait(kSearchStartMs);
            sim.device().powerOn();
        });
        ASSERT_EQ(search.exitCode, 0) << search.messages.toStdString();
        // The commands that follow found() rely on the device being left in setting mode.
        ASSERT_TRUE(sim.device().isInSettingMode());
        if (kept)
            *kept = search;
    }

    // The device found and everything it holds read into this file of the test's folder.
    void foundAndReadInto(const char* name)
    {
        // A failed ASSERT only returns from the helper it is in; wrapping the call also stops the
        // test that called this one.
        ASSERT_NO_FATAL_FAILURE(found());
        const Run read = run({QStringLiteral("read"), QStringLiteral("--out"), path(name)});
        ASSERT_EQ(read.exitCode, 0) << read.messages.toStdString();
    }

    // One key of a parameter file changed (or added, the file made when it is not there).
    void edit(const char* name, const char* section, const char* key, const char* value)
    {
        PrivateProfile file(path(name));
        file.writeString(section, key, value);
        file.commit();
    }

    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // Counts the frames the device has received, for tests that must show nothing was sent.
    [[nodiscard]] qsizetype framesReceived() { return sim.device().receivedFrames().size(); }

    static constexpr int kSearchStartMs = 600; // past the search's pause after opening
    QTemporaryDir dir;
    dtusim::PtySimulator sim;
    SystemClock clock;
};

TEST_P(CommandLine, SearchPrintsTheVersions)
{
    Run first;
    ASSERT_NO_FATAL_FAILURE(found(&first));
    // The versions go to the data stream as key=value lines, and the success message goes to the
    // message stream.
    EXPECT_EQ(first.data, "hardware=V1.0\nsoftware=V2.3\n");
    EXPECT_TRUE(first.messages.contains(tr("Searched DTU Successfully!", "成功搜索到DTU！")));
}

TEST_P(CommandLine, ASearchNobodyAnswersEndsAtItsLimitWithTwo)
{
    // No device is powered on, so the one-second limit runs out and the exit code is 2.
    const Run search = run({QStringLiteral("search"), QStringLiteral("--timeout"), "1"});
    EXPECT_EQ(search.exitCode, 2);
    EXPECT_TRUE(search.data.isEmpty());
    EXPECT_TRUE(search.messages.contains(
        tr("No DTU answered the search within 1 s", "1 秒内没有DTU应答搜索")))
        << search.messages.toStdString();
}

TEST_P(CommandLine, ReadWritesTheParameterFileAndJson)
{
    ASSERT_NO_FATAL_FAILURE(found());
    const Run read = run({QStringLiteral("read"), QStringLiteral("--out"), path("site.ini"),
                          QStringLiteral("--json")});
    ASSERT_EQ(read.exitCode, 0) << read.messages.toStdString();
    EXPECT_TRUE(read.messages.contains(tr("Read parameters Successfully!", "参数读取成功！")));

    const PrivateProfile file(path("site.ini"));
    // The fallbacks "?" and -2 never come from a read, so a missing key shows as a mismatch.
    EXPECT_EQ(file.readString("LocalParameters", "GPRSID", "?"), "13800000000");
    EXPECT_EQ(file.readString("APNParameters", "APN", "?"), "cmnet");
    EXPECT_EQ(file.readInteger("APNParameters", "NetworkProtocol", -2), 1);
    // The pages the window's files leave out, in sections of our own.
    EXPECT_EQ(file.readString("PositionParameters", "Edit53", "?"), "0");
    // Only the presence of the picker's value is checked, not its time.
    EXPECT_NE(file.readString("TimedSwitchParameters", "DateTimePicker1", "?"), "?");

    // The JSON has one object per section, and NetworkProtocol stays a number (int 1) rather than
    // a string.
    const QJsonObject json = QJsonDocument::fromJson(read.data.toUtf8()).object();
    EXPECT_EQ(json["APNParameters"].toObject()["APN"].toString(), "cmnet");
    EXPECT_EQ(json["APNParameters"].toObject()["NetworkProtocol"].toInt(), 1);
    EXPECT_EQ(json["LocalParameters"].toObject()["GPRSID"].toString(), "13800000000");
}

TEST_P(CommandLine, WriteSetsVerifiesAndRestarts)
{
    ASSERT_NO_FATAL_FAILURE(foundAndReadInto("site.ini"));
    edit("site.ini", "APNParameters", "APN", "internet");
    const Run write = run({QStringLiteral("write"), path("site.ini"), QStringLiteral("--verify"),
                           QStringLiteral("--restart")});
    ASSERT_EQ(write.exitCode, 0) << write.messages.toStdString();
    // The device's parameter 0x01 must now hold the APN edited in the file.
    EXPECT_EQ(*sim.device().parameters().value(0x01), "internet");
    EXPECT_TRUE(write.messages.contains(
        tr("Verified: the device holds what was set.", "回读校验一致：设备保存的与设置的相同。")));
    EXPECT_TRUE(write.messages.contains(tr("Restar successfully!", "重启成功！")));
    EXPECT_FALSE(sim.device().isInSettingMode()) << "the restart ends setting mode";
}

// Everything a read gave, written back as it is: every group goes out and reads back the same.
TEST_P(CommandLine, EverythingReadIsWrittenBackUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(foundAndReadInto("all.ini"));
    const Run write = run({QStringLiteral("write"), path("all.ini"), QStringLiteral("--groups"),
                           QStringLiteral("1,2,3,4,5,6,7"), QStringLiteral("--verify")});
    // With --verify, exit code 0 means every group read back as it was written.
    EXPECT_EQ(write.exitCode, 0) << write.messages.toStdString();
}

// A parameter file of the window lacks the device name and the login password of group 2: they
// keep the DTU's own values, read before the set, and nothing is lost.
TEST_P(CommandLine, AWindowsFileLeavesWhatItLacksAsTheDeviceHasIt)
{
    ASSERT_NO_FATAL_FAILURE(found());
    edit("window.ini", "APNParameters", "APN", "internet");
    // The device's values are taken before the write so they can be compared afterwards.
    const QByteArray name = *sim.device().parameters().value(0x26);
    const QByteArray password = *sim.device().parameters().value(0x27);
    const Run write = run({QStringLiteral("write"), path("window.ini"), QStringLiteral("--groups"),
                           QStringLiteral("2"), QStringLiteral("--verify")});
    ASSERT_EQ(write.exitCode, 0) << write.messages.toStdString();
    // The session reports that it reads those values from the device first.
    EXPECT_TRUE(write.messages.contains(
        tr("the DTU's own values are read for them first", "先读取DTU自己的值")));
    EXPECT_EQ(*sim.device().parameters().value(0x01), "internet");
    EXPECT_EQ(*sim.device().parameters().value(0x26), name);
    EXPECT_EQ(*sim.device().parameters().value(0x27), password);
}

TEST_P(CommandLine, AValueTheDeviceKeepsOtherwiseGivesTwo)
{
    ASSERT_NO_FATAL_FAILURE(foundAndReadInto("site.ini"));
    // The knob makes the device store parameter 0x04 differently, which verify must catch; the
    // message shows it under the GPRS ID label with the sent and stored values.
    sim.device().knobs().storeDifferently = 0x04;
    const Run write = run({QStringLiteral("write"), path("site.ini"), QStringLiteral("--groups"),
                           QStringLiteral("1"), QStringLiteral("--verify")});
    // A mismatch found by verify gives exit code 2.
    EXPECT_EQ(write.exitCode, 2);
    EXPECT_TRUE(
        write.messages.contains(tr("GPRS ID: sent \"13800000000\", read back \"13800000001\"",
                                   "GPRS ID：设置为“13800000000”，回读为“13800000001”")))
        << write.messages.toStdString();
}

TEST_P(CommandLine, ARefusedCheckGivesOneAndSendsNothing)
{
    ASSERT_NO_FATAL_FAILURE(foundAndReadInto("site.ini"));
    // The check refuses this interval, so write stops with exit code 1 before any frame is sent.
    edit("site.ini", "LocalParameters", "Dis_ReconInterval", "99999999");
    // Frames are counted first because the search and read already sent some.
    const qsizetype before = framesReceived();
    const Run write = run({QStringLiteral("write"), path("site.ini")});
    EXPECT_EQ(write.exitCode, 1) << write.messages.toStdString();
    EXPECT_EQ(framesReceived(), before) << "nothing reached the device";
}

TEST_P(CommandLine, ASilentDeviceGivesTwo)
{
    ASSERT_NO_FATAL_FAILURE(found());
    sim.device().knobs().silent = true;
    const Run restart = run({QStringLiteral("restart")});
    EXPECT_EQ(restart.exitCode, 2);
    EXPECT_TRUE(restart.messages.contains(tr("No answer from the device.", "设备无应答。")));
}

TEST_P(CommandLine, RestoreNeedsThePasswordAndModeSwitches)
{
    ASSERT_NO_FATAL_FAILURE(found());
    const qsizetype before = framesReceived();
    // Without --password-file, restore is refused with exit code 1 and sends no frame.
    const Run refused = run({QStringLiteral("restore")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(framesReceived(), before) << "no password, nothing sent";

    {
        QFile password(path("pw.txt"));
        ASSERT_TRUE(password.open(QIODevice::WriteOnly));
        // The file holds the network password followed by a newline.
        password.write(ParameterOperations::kNetworkPassword.toUtf8() + "\n");
    }
    const Run restore =
        run({QStringLiteral("restore"), QStringLiteral("--password-file"), path("pw.txt")});
    EXPECT_EQ(restore.exitCode, 0) << restore.messages.toStdString();
    // The last frame the device received must have 0x95 as its second byte.
    EXPECT_EQ(sim.device().receivedFrames().last().at(1), char(0x95));

    const Run work = run({QStringLiteral("mode"), QStringLiteral("work")});
    EXPECT_EQ(work.exitCode, 0) << work.messages.toStdString();
    // After mode work, the device must have left setting mode.
    EXPECT_FALSE(sim.device().isInSettingMode());
    EXPECT_TRUE(
        work.messages.contains(tr("Change into work mode successfully!", "转换至工作模式成功！")));
}

TEST_P(CommandLine, AFileThatIsNotThereGivesThreeAndSendsNothing)
{
    // No search has run and the file is missing, so the run gives exit code 3 before any frame
    // reaches the device.
    const Run write = run({QStringLiteral("write"), path("nothere.ini")});
    EXPECT_EQ(write.exitCode, 3);
    EXPECT_TRUE(sim.device().receivedFrames().isEmpty());
}

// Instantiates the suite for each language, so every test runs in both and tr() picks the matching
// text.
DTU_IN_BOTH_LANGUAGES(CommandLine);

} // namespace
