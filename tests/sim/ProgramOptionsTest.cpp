/*
 * Checks the simulator's command line and its Config.ini writer. Each case builds an argument
 * list, runs it through SimCommandLine::parse, and compares the fields of the result: the device
 * knobs, the relay knobs, the COM port, the paths and the error text. Every refused list must give
 * a message that has English text first and a bracketed CJK part after it. The help text is
 * searched for each option and Config.ini line the tool needs. pointComPortAt is run against
 * temporary folders to check that it rewrites one key, creates a missing file, and throws when the
 * folder is missing.
 */
#include "ConfigPatch.h"
#include "SimBytes.h"
#include "SimCommandLine.h"
#include "TempDir.h"
#include "core/OperationError.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace dtusim;
using simtest::hx;

namespace {

// Puts a program name first, where argv holds it, so each test lists only its options.
SimCommandLine parse(QStringList args)
{
    args.prepend(QStringLiteral("dtu-sim"));
    return SimCommandLine::parse(args);
}

TEST(SimProgram, OptionsSetTheKnobs)
{
    // Options given without a value, such as --refuse-sets, set a flag, and the rest take the next
    // argument.
    const SimCommandLine o =
        parse({"--sms-modem", "--window", "0", "--pieces", "3", "--gap", "40", "--noise", "00 ff",
               "--refuse-sets", "--sms-result", "02", "--hardware", "HW(V9)", "--com", "36",
               "--power-on-after", "2000"});
    ASSERT_EQ(o.error, QString());
    EXPECT_EQ(o.knobs.kind, DeviceKind::SmsModem);
    EXPECT_EQ(o.knobs.searchWindowMs, 0);
    EXPECT_EQ(o.knobs.pieces, 3);
    EXPECT_EQ(o.knobs.pieceGapMs, 40);
    // --noise takes space-separated hex bytes in either letter case, so "00 ff" equals hx("00
    // FF").
    EXPECT_EQ(o.knobs.leadingNoise, hx("00 FF"));
    EXPECT_TRUE(o.knobs.refuseSets);
    EXPECT_FALSE(o.knobs.silent);
    EXPECT_EQ(o.knobs.smsResult, 0x02);
    EXPECT_EQ(o.knobs.hardwareVersion, "HW(V9)");
    // No option here touches the software version, so it keeps its default while --hardware
    // replaces only the hardware one.
    EXPECT_EQ(o.knobs.softwareVersion, "SW(V2.3)");
    EXPECT_EQ(o.comPort, 36);
    EXPECT_EQ(o.powerOnAfterMs, 2000);
    // Naming a delay with --power-on-after leaves powerOnAtStart false.
    EXPECT_FALSE(o.powerOnAtStart);
}

TEST(SimProgram, LinkNamesAStablePath)
{
    EXPECT_EQ(parse({"--link", "/dev/serial/by-id/usb-dtu"}).linkPath,
              QStringLiteral("/dev/serial/by-id/usb-dtu"));
    // The --name=value form is accepted as well as the value in the next argument.
    const SimCommandLine o = parse({"--link=/tmp/sim/dtu", "--write-config", "/opt/tool"});
    ASSERT_EQ(o.error, QString());
    EXPECT_EQ(o.linkPath, QStringLiteral("/tmp/sim/dtu"));
    EXPECT_EQ(o.writeConfigDir, QStringLiteral("/opt/tool"));
    // Without --link the path stays empty.
    EXPECT_TRUE(parse({}).linkPath.isEmpty());
}

TEST(SimProgram, RelayOptionsSetTheRelayKnobs)
{
    const SimCommandLine o =
        parse({"--relay", "7000", "--relay-refuse", "--relay-drop-after", "3", "--relay-split",
               "--relay-split-gap", "80", "--relay-silent", "--relay-offline", "--relay-wrong-id",
               "--relay-io6", "1", "--relay-io10", "0", "--relay-dtu-id", "00000000001"});
    ASSERT_EQ(o.error, QString());
    EXPECT_TRUE(o.relay);
    EXPECT_EQ(o.relayPort, 7000);
    EXPECT_TRUE(o.relayKnobs.refuseConnections);
    EXPECT_EQ(o.relayKnobs.dropAfterMessages, 3);
    EXPECT_TRUE(o.relayKnobs.splitAnswers);
    EXPECT_EQ(o.relayKnobs.splitGapMs, 80);
    EXPECT_TRUE(o.relayKnobs.silent);
    EXPECT_TRUE(o.relayKnobs.offline);
    EXPECT_TRUE(o.relayKnobs.wrongHeartbeatId);
    EXPECT_EQ(o.relayKnobs.inputPin6, 1);
    EXPECT_EQ(o.relayKnobs.inputPin10, 0);
    EXPECT_EQ(o.relayDtuId, QStringLiteral("00000000001"));
}

TEST(SimProgram, RelayWithoutAPortTakesAnEphemeralOne)
{
    const SimCommandLine o = parse({"--power-on", "--relay"});
    ASSERT_EQ(o.error, QString());
    EXPECT_TRUE(o.relay);
    // --relay followed by another option takes no port and leaves 0, which stands for an ephemeral
    // port; the relay knobs keep their defaults, among them a 50 ms split gap.
    EXPECT_EQ(o.relayPort, 0);
    EXPECT_FALSE(o.relayKnobs.refuseConnections);
    EXPECT_EQ(o.relayKnobs.dropAfterMessages, 0);
    EXPECT_EQ(o.relayKnobs.splitGapMs, 50);
    EXPECT_TRUE(o.relayDtuId.isEmpty());
    EXPECT_FALSE(parse({}).relay);
}

TEST(SimProgram, BadValuesAreNamedInBothLanguages)
{
    // Refused cases include out-of-range numbers (0 pieces, COM 37, port 65536), text where a
    // number belongs, odd-length or non-hex noise, a two-byte SMS result, empty or blank paths, a
    // missing value, unknown or positional arguments, and relay options without --relay. Also
    // refused are --relay with --sms-modem, a pin level of 2, a negative drop count, and DTU IDs
    // of 10 digits or containing a letter.
    const QStringList bad[] = {
        {"--pieces", "0"},
        {"--window", "-1"},
        {"--gap", "ten"},
        {"--com", "37"},
        {"--noise", "0G"},
        {"--noise", "ABC"},
        {"--sms-result", "0102"},
        {"--write-config", ""},
        {"--unknown"},
        {"stray"},
        {"--link", ""},
        {"--link", " "},
        {"--link"},
        {"--relay", "65536"},
        {"--relay", "port"},
        {"--relay", "7000", "8000"},
        {"7000"},
        {"--relay-split"},
        {"--relay-offline", "--power-on"},
        {"--relay", "--sms-modem"},
        {"--relay", "--relay-io6", "2"},
        {"--relay", "--relay-drop-after", "-1"},
        {"--relay", "--relay-dtu-id", "1380000000"},
        {"--relay", "--relay-dtu-id", "1380000000x"},
    };
    for (const QStringList& args : bad) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const QString error = parse(args).error;
        EXPECT_FALSE(error.isEmpty());
        // an English text, then its Chinese form in brackets
        EXPECT_TRUE(error.contains(
            QRegularExpression(QStringLiteral("[A-Za-z].*\\(.*[\\x{4e00}-\\x{9fff}]"))))
            << error.toStdString();
    }
}

TEST(SimProgram, HelpSaysHowToPointTheToolAtTheSimulator)
{
    const QString help = SimCommandLine::helpText();
    EXPECT_TRUE(help.contains("[SerialPorts]"));
    EXPECT_TRUE(help.contains("COM1=/dev/pts/"));
    EXPECT_TRUE(help.contains("--write-config"));
    EXPECT_TRUE(help.contains("--link"));
    EXPECT_TRUE(help.contains("hangup [ms]"));
    // --help is reported through a flag rather than an error.
    EXPECT_TRUE(parse({"--help"}).helpRequested);
}

TEST(SimProgram, HelpSaysHowToPointTheToolAtTheRelay)
{
    const QString help = SimCommandLine::helpText();
    for (const char* text : {"--relay", "--relay-refuse", "--relay-drop-after", "--relay-split",
                             "--relay-silent", "--relay-offline", "--relay-wrong-id", "--relay-io6",
                             "--relay-io10", "CommunicationType=Network", "Fixed=0", "TCPPort=",
                             "UDPPort=", "TargetGPRSID=13800000000", "relay drop", "io6 0|1"}) {
        EXPECT_TRUE(help.contains(QLatin1String(text))) << text;
    }
}

TEST(SimProgram, WriteConfigChangesOnlyTheComKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeFileBytes(path, "[Program]\r\nLanguage=EN\r\n[SerialPorts]\r\ncom1=/dev/ttyUSB0\r\n"
                         "COM2=/dev/ttyS1\r\n");
    // The key is matched without regard to case, so com1 is rewritten for port 1 but keeps its own
    // spelling. The CRLF endings, the other keys and the [Program] section are left as they were,
    // and the call returns the file's path.
    EXPECT_EQ(pointComPortAt(dir.path(), 1, "/dev/pts/7"), path);
    EXPECT_EQ(readFileBytes(path),
              "[Program]\r\nLanguage=EN\r\n[SerialPorts]\r\ncom1=/dev/pts/7\r\n"
              "COM2=/dev/ttyS1\r\n");

    QTemporaryDir fresh;
    // With no Config.ini present, it creates one holding only the section and an upper-case COMn
    // key.
    pointComPortAt(fresh.path(), 3, "/dev/pts/8");
    EXPECT_EQ(readFileBytes(fresh.filePath("Config.ini")), "[SerialPorts]\r\nCOM3=/dev/pts/8\r\n");

    // A folder that does not exist is not created; the call throws OperationError instead.
    EXPECT_THROW(pointComPortAt(dir.filePath("missing/dir"), 1, "/dev/pts/7"), OperationError);
}

} // namespace
