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

SimCommandLine parse(QStringList args)
{
    args.prepend(QStringLiteral("dtu-sim"));
    return SimCommandLine::parse(args);
}

TEST(SimProgram, OptionsSetTheKnobs)
{
    const SimCommandLine o =
        parse({"--sms-modem", "--window", "0", "--pieces", "3", "--gap", "40", "--noise", "00 ff",
               "--refuse-sets", "--sms-result", "02", "--hardware", "HW(V9)", "--com", "36",
               "--power-on-after", "2000"});
    ASSERT_EQ(o.error, QString());
    EXPECT_EQ(o.knobs.kind, DeviceKind::SmsModem);
    EXPECT_EQ(o.knobs.searchWindowMs, 0);
    EXPECT_EQ(o.knobs.pieces, 3);
    EXPECT_EQ(o.knobs.pieceGapMs, 40);
    EXPECT_EQ(o.knobs.leadingNoise, hx("00 FF"));
    EXPECT_TRUE(o.knobs.refuseSets);
    EXPECT_FALSE(o.knobs.silent);
    EXPECT_EQ(o.knobs.smsResult, 0x02);
    EXPECT_EQ(o.knobs.hardwareVersion, "HW(V9)");
    EXPECT_EQ(o.knobs.softwareVersion, "SW(V2.3)");
    EXPECT_EQ(o.comPort, 36);
    EXPECT_EQ(o.powerOnAfterMs, 2000);
    EXPECT_FALSE(o.powerOnAtStart);
}

TEST(SimProgram, LinkNamesAStablePath)
{
    EXPECT_EQ(parse({"--link", "/dev/serial/by-id/usb-dtu"}).linkPath,
              QStringLiteral("/dev/serial/by-id/usb-dtu"));
    const SimCommandLine o = parse({"--link=/tmp/sim/dtu", "--write-config", "/opt/tool"});
    ASSERT_EQ(o.error, QString());
    EXPECT_EQ(o.linkPath, QStringLiteral("/tmp/sim/dtu"));
    EXPECT_EQ(o.writeConfigDir, QStringLiteral("/opt/tool"));
    EXPECT_TRUE(parse({}).linkPath.isEmpty());
}

TEST(SimProgram, BadValuesAreNamedInBothLanguages)
{
    const QStringList bad[] = {
        {"--pieces", "0"}, {"--window", "-1"}, {"--gap", "ten"},         {"--com", "37"},
        {"--noise", "0G"}, {"--noise", "ABC"}, {"--sms-result", "0102"}, {"--write-config", ""},
        {"--unknown"},     {"stray"},          {"--link", ""},           {"--link", " "},
        {"--link"},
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
    EXPECT_TRUE(parse({"--help"}).helpRequested);
}

TEST(SimProgram, WriteConfigChangesOnlyTheComKey)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeFileBytes(path, "[Program]\r\nLanguage=EN\r\n[SerialPorts]\r\ncom1=/dev/ttyUSB0\r\n"
                         "COM2=/dev/ttyS1\r\n");
    EXPECT_EQ(pointComPortAt(dir.path(), 1, "/dev/pts/7"), path);
    EXPECT_EQ(readFileBytes(path),
              "[Program]\r\nLanguage=EN\r\n[SerialPorts]\r\ncom1=/dev/pts/7\r\n"
              "COM2=/dev/ttyS1\r\n");

    QTemporaryDir fresh;
    pointComPortAt(fresh.path(), 3, "/dev/pts/8");
    EXPECT_EQ(readFileBytes(fresh.filePath("Config.ini")), "[SerialPorts]\r\nCOM3=/dev/pts/8\r\n");

    EXPECT_THROW(pointComPortAt(dir.filePath("missing/dir"), 1, "/dev/pts/7"), OperationError);
}

} // namespace
