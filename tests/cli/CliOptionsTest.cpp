// dtuconfig-cli's command line: what each command needs, what each option accepts, and the help
// and the man page made from the same table.
#include "cli/CliOptions.h"

#include <gtest/gtest.h>

namespace {

// Splits on single spaces and drops empty parts, so the empty line gives an empty list.
QStringList words(const char* line)
{
    return QString::fromLatin1(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(CommandLineOptions, WrongLinesAreRefusedWithTheirReason)
{
    // Each line is paired with the start of the error it must give; only the prefix is compared,
    // so the rest of the message may add detail.
    const struct
    {
        const char* line;
        const char* reason;
    } cases[] = {
        {"", "a command is needed"},
        {"frob", "unknown command frob"},
        {"read", "read: --out FILE.ini or --json"},
        {"write", "write: the parameter file to send"},
        {"mode", "mode: setting or work"},
        {"mode sleep", "mode: setting or work"},
        {"search extra", "unexpected extra"},
        {"search --baud 12345", "--baud: one of"},
        {"search --lang fr", "--lang: cn or en"},
        {"search --timeout 0", "--timeout: whole seconds"},
        {"search --timeout x", "--timeout: whole seconds"},
        {"write a.ini --groups 1,8", "--groups: numbers from 1 to 7"},
        {"write a.ini --groups 1,1", "--groups: numbers from 1 to 7"},
        {"write a.ini --groups", "--groups needs a value"},
        {"search --quiet=1", "--quiet takes no value"},
        {"search --port=", "--port needs a port"},
        {"search --colour", "unknown option --colour"},
    };
    // Both a duplicate group (1,1) and one out of range (1,8) give the same refusal, and "--port="
    // with nothing after the equals sign counts as a missing value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const CliParse parsed = CliOptions::parse(words(c.line));
        // A refused line yields no request at all, only the error.
        EXPECT_FALSE(parsed.request);
        EXPECT_TRUE(parsed.error.startsWith(QLatin1String(c.reason))) << parsed.error.toStdString();
    }
}

TEST(CommandLineOptions, ARequestTakesEveryOption)
{
    // Every option of write on one line, with the file as the word after the command and the
    // options in any order.
    const CliParse parsed = CliOptions::parse(
        words("write site.ini --port /dev/ttyUSB0 --baud 9600 --lang EN --quiet --groups 3,1 "
              "--restart --verify"));
    ASSERT_TRUE(parsed.request) << parsed.error.toStdString();
    const CliRequest& r = *parsed.request;
    EXPECT_EQ(r.command, CliCommand::Write);
    EXPECT_EQ(r.file, "site.ini");
    EXPECT_EQ(r.port, "/dev/ttyUSB0");
    // The baud rate is kept as an index into the accepted rates, not as the number itself.
    EXPECT_EQ(r.baudIndex, 5); // 300 1200 2400 4800 9600
    // --lang accepts EN in upper case as well as the lower-case forms named in the refusal.
    EXPECT_TRUE(r.english);
    EXPECT_TRUE(r.quiet);
    // Groups keep the order they were given in, 3 before 1, rather than being sorted.
    EXPECT_EQ(r.groups, (QList<int>{3, 1}));
    EXPECT_TRUE(r.restart);
    EXPECT_TRUE(r.verify);

    // A bare "mode work" shows the defaults: port COM1, Chinese, groups 1 to 3. The work mode maps
    // to 1.
    const CliParse defaults = CliOptions::parse(words("mode work"));
    ASSERT_TRUE(defaults.request);
    EXPECT_EQ(defaults.request->mode, 1);
    EXPECT_EQ(defaults.request->port, "COM1");
    EXPECT_FALSE(defaults.request->english) << "Chinese first, as the window";
    EXPECT_EQ(defaults.request->groups, (QList<int>{1, 2, 3}));
    // Options also take their value after '=' within one word.
    EXPECT_EQ(CliOptions::parse(words("search --timeout=30")).request->timeoutSeconds, 30);
}

TEST(CommandLineOptions, HelpAndManPageShowEveryCommandAndOption)
{
    // --help and --man are flags on the result and are accepted with or without a command.
    EXPECT_TRUE(CliOptions::parse(words("--help")).help);
    EXPECT_TRUE(CliOptions::parse(words("read --man")).man);
    const QString help = CliOptions::helpText();
    const QString man = CliOptions::manPage();
    // The man page starts with a roff title line, and the hyphen in the name is escaped.
    EXPECT_TRUE(man.startsWith(QLatin1String(".TH DTUCONFIG\\-CLI 1")));
    for (const CliOptions::Subcommand& c : CliOptions::subcommands()) {
        EXPECT_TRUE(help.contains(QStringLiteral("dtuconfig-cli %1").arg(QLatin1String(c.name))));
        EXPECT_TRUE(man.contains(QStringLiteral(".B %1").arg(QLatin1String(c.name)))) << c.name;
    }
    // Help must list each option as --name, and the man page must list the same name with every
    // hyphen written as \- for roff.
    for (const CliOptions::Option& o : CliOptions::options()) {
        const QString name = QStringLiteral("--%1").arg(QLatin1String(o.name));
        EXPECT_TRUE(help.contains(name)) << o.name;
        EXPECT_TRUE(man.contains(QString(name).replace(QLatin1Char('-'), QLatin1String("\\-"))))
            << o.name;
    }
}

} // namespace
