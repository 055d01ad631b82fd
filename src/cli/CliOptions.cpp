/*
 * Parses the dtuconfig-cli command line from two constant tables, one of subcommands and one of
 * options; the same entries also generate the --help text and the troff man page. parse() walks
 * the arguments once. Words not starting with "--" are collected as positionals, and options take
 * a value either after "=" or from the next argument. After that, the first positional chooses the
 * command, that command's own checks take further positionals, and any left over are an error. The
 * result carries either a checked request or an error text, with --help and --man skipping the
 * command checks.
 */
#include "cli/CliOptions.h"

#include "core/Choices.h"

#include <QTextStream>
#include <iterator>

namespace CliOptions {

namespace {

// The order here is the order of the help, the man page and the command list in error messages. An
// empty arguments string means the command takes no word of its own; it must not be nullptr, since
// usageLine reads its first character.
constexpr Subcommand kSubcommands[] = {
    {"search", "",
     "Search for the DTU at power-up (switch it on while the search runs) and print "
     "its hardware and software versions. It stays in setting mode for the next "
     "commands.",
     CliCommand::Search},
    {"read", "",
     "Read all parameters (with the backup numbers and the IO alarm settings) and "
     "write them as a parameter file (--out) or as JSON on stdout (--json).",
     CliCommand::Read},
    {"write", "FILE.ini",
     "Check the groups of the parameter file as the window does, set them, then optionally read "
     "them back (--verify) and restart (--restart). A file written by read holds every field: "
     "its checks run before anything is sent. Fields a file lacks (a window's parameter file "
     "lacks a few) keep the DTU's own values, read first.",
     CliCommand::Write},
    {"restore", "", "Restore the factory parameters (asks the password: --password-file).",
     CliCommand::Restore},
    {"restart", "", "Restart the DTU: the parameters take effect, setting mode ends.",
     CliCommand::Restart},
    {"mode", "setting|work", "Switch the DTU into setting mode or work mode.", CliCommand::Mode},
};

// A nullptr value name makes the option a switch. Each name needs its own branch in parse(): an
// entry without one is accepted and then has no effect.
constexpr Option kOptions[] = {
    {"port", "COMn|/dev/...",
     "The serial port: COMn as the window numbers it (Config.ini's "
     "[SerialPorts], then the system's ports) or a device path. "
     "Default COM1."},
    {"baud", "N", "The port's speed, one of the port dialog's (300 ... 115200). Default 115200."},
    {"lang", "cn|en", "The language of the messages. Default cn."},
    {"quiet", nullptr, "Print only warnings, errors and the data."},
    {"timeout", "S", "search: give up after S seconds (1 to 3600). Default 10."},
    {"out", "FILE.ini", "read: write the parameters into this file."},
    {"json", nullptr, "read: print the parameters as JSON on stdout."},
    {"groups", "1,2,3",
     "write: the groups to set, 1 to 7 (1 local, 2 APN and servers, 3 serial "
     "port, 4 position, 5 backup numbers, 6 IO alarm, 7 timed switch). "
     "Default 1,2,3."},
    {"restart", nullptr, "write: restart the DTU after the sets."},
    {"verify", nullptr, "write: read each group back after its set and compare."},
    {"password-file", "FILE", "restore: the password, the first line of FILE (- for stdin)."},
    {"help", nullptr, "Print this help."},
    {"man", nullptr, "Print the manual page (troff)."},
};

// Each line must start with a one-digit code followed by two spaces, because manPage() splits it
// with left(1) and mid(3).
const char* const kExitCodes[] = {
    "0  done",
    "1  refused by a check, or a wrong command line: no set was sent",
    "2  the device refused, did not answer, or holds other values than were set",
    "3  the port or a file could not be opened, read or written",
};

// The command or option of that name in its table.
template <typename Entry> const Entry* findByName(std::span<const Entry> table, const QString& name)
{
    // A linear, case-sensitive search; "--Port" is not found.
    for (const Entry& e : table) {
        if (name == QLatin1String(e.name))
            return &e;
    }
    return nullptr;
}

// "search, read, ... or mode"
QString subcommandNames()
{
    // The table is not empty, so takeLast always has an element. This gives "search, read, write,
    // restore, restart or mode".
    QStringList names;
    for (const Subcommand& c : kSubcommands)
        names << QLatin1String(c.name);
    const QString last = names.takeLast();
    return names.join(QLatin1String(", ")) + QLatin1String(" or ") + last;
}

// Groups keep the order given. "2, 5" gives [2, 5]; "1,3,3", "8" and an empty text give nullopt,
// because the empty text splits into one empty part that fails toInt.
std::optional<QList<int>> parseGroups(const QString& text)
{
    QList<int> groups;
    for (const QString& part : text.split(QLatin1Char(','))) {
        bool ok = false;
        const int group = part.trimmed().toInt(&ok);
        if (!ok || group < 1 || group > 7 || groups.contains(group))
            return std::nullopt;
        groups << group;
    }
    return groups;
}

// For example "dtuconfig-cli write FILE.ini [options]".
QString usageLine(const Subcommand& s)
{
    QString line = QStringLiteral("dtuconfig-cli %1").arg(QLatin1String(s.name));
    if (*s.arguments)
        line += QLatin1Char(' ') + QLatin1String(s.arguments);
    return line + QStringLiteral(" [options]");
}

// For example "--port COMn|/dev/..." for an option with a value, or "--quiet" for a switch.
QString optionLine(const Option& o)
{
    QString line = QStringLiteral("--%1").arg(QLatin1String(o.name));
    if (o.valueName)
        line += QLatin1Char(' ') + QLatin1String(o.valueName);
    return line;
}

} // namespace

std::span<const Subcommand> subcommands()
{
    return kSubcommands;
}

std::span<const Option> options()
{
    return kOptions;
}

CliParse parse(const QStringList& arguments)
{
    CliParse out;
    CliRequest request;
    QStringList positional;
    // The language is applied only after the loop, so the last --lang given wins, as does the last
    // value of any repeated option.
    QString lang = QStringLiteral("cn");
    // Returns a copy of out with only the error set; its request stays empty.
    const auto fail = [&out](const QString& error) {
        out.error = error;
        return out;
    };
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1String("--"))) {
            positional << argument;
            continue;
        }
        // "--port=COM3" splits into the name "port" and the value "COM3". "--quiet=" gives an
        // empty but present value and is refused as taking no value.
        QString name = argument.mid(2);
        std::optional<QString> value;
        if (const qsizetype equals = name.indexOf(QLatin1Char('=')); equals >= 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        }
        const Option* option = findByName<Option>(kOptions, name);
        if (!option)
            return fail(QStringLiteral("unknown option --%1").arg(name));
        if (option->valueName && !value) {
            if (i + 1 >= arguments.size())
                return fail(QStringLiteral("--%1 needs a value (%2)")
                                .arg(name, QLatin1String(option->valueName)));
            // The next argument is taken whatever it looks like: "--out --json" writes the
            // parameters to a file named "--json".
            value = arguments[++i];
        }
        if (!option->valueName && value)
            return fail(QStringLiteral("--%1 takes no value").arg(name));

        if (name == QLatin1String("help")) {
            out.help = true;
        } else if (name == QLatin1String("man")) {
            out.man = true;
        } else if (name == QLatin1String("port")) {
            // Only the port refuses an empty value. An empty --out just leaves read without a
            // target and fails later unless --json is given.
            if (value->isEmpty())
                return fail(QStringLiteral("--port needs a port"));
            request.port = *value;
        } else if (name == QLatin1String("baud")) {
            // The value must match one of the Chinese-list speed texts exactly. The request keeps
            // its position in that list, not the number itself.
            request.baudIndex = int(Choices::PortBaudRate.cn.indexOf(*value));
            if (request.baudIndex < 0)
                return fail(QStringLiteral("--baud: one of %1")
                                .arg(Choices::PortBaudRate.cn.join(QLatin1Char(' '))));
        } else if (name == QLatin1String("lang")) {
            // Lower-cased first, so "EN" is accepted.
            lang = value->toLower();
            if (lang != QLatin1String("cn") && lang != QLatin1String("en"))
                return fail(QStringLiteral("--lang: cn or en"));
        } else if (name == QLatin1String("quiet")) {
            request.quiet = true;
        } else if (name == QLatin1String("timeout")) {
            bool ok = false;
            // "10s" fails toInt and is refused, as are 0 and 3601.
            request.timeoutSeconds = value->toInt(&ok);
            if (!ok || request.timeoutSeconds < 1 || request.timeoutSeconds > 3600)
                return fail(QStringLiteral("--timeout: whole seconds from 1 to 3600"));
        } else if (name == QLatin1String("out")) {
            request.out = *value;
        } else if (name == QLatin1String("json")) {
            request.json = true;
        } else if (name == QLatin1String("groups")) {
            const std::optional<QList<int>> groups = parseGroups(*value);
            if (!groups)
                return fail(QStringLiteral("--groups: numbers from 1 to 7, each once, by commas"));
            request.groups = *groups;
        } else if (name == QLatin1String("restart")) {
            request.restart = true;
        } else if (name == QLatin1String("verify")) {
            request.verify = true;
        } else if (name == QLatin1String("password-file")) {
            request.passwordFile = *value;
        }
    }
    request.english = lang == QLatin1String("en");
    // With --help or --man no command is needed, although an unknown option or a missing value
    // before this point still fails.
    if (out.help || out.man)
        return out;
    if (positional.isEmpty())
        return fail(QStringLiteral("a command is needed: %1 (--help)").arg(subcommandNames()));
    const QString name = positional.takeFirst();
    const Subcommand* subcommand = findByName<Subcommand>(kSubcommands, name);
    if (!subcommand)
        return fail(QStringLiteral("unknown command %1 (--help)").arg(name));
    request.command = subcommand->command;
    // Options that belong to another command, such as --out with search, are not refused here.
    switch (request.command) {
    case CliCommand::Read:
        if (request.out.isEmpty() && !request.json)
            return fail(QStringLiteral("read: --out FILE.ini or --json"));
        break;
    case CliCommand::Write:
        if (positional.isEmpty())
            return fail(QStringLiteral("write: the parameter file to send"));
        request.file = positional.takeFirst();
        break;
    case CliCommand::Mode: {
        // A missing word becomes an empty text and fails the check below.
        const QString mode = positional.isEmpty() ? QString() : positional.takeFirst();
        if (mode != QLatin1String("setting") && mode != QLatin1String("work"))
            return fail(QStringLiteral("mode: setting or work"));
        request.mode = mode == QLatin1String("work") ? 1 : 0;
        break;
    }
    case CliCommand::Search:
    case CliCommand::Restore:
    case CliCommand::Restart:
        break;
    }
    // A word the command did not take fails the whole line, so "read x" gives "unexpected x".
    if (!positional.isEmpty())
        return fail(QStringLiteral("unexpected %1").arg(positional.join(QLatin1Char(' '))));
    out.request = request;
    return out;
}

// Each command and option gives two lines: its usage or name, then its help indented beneath it.
QString helpText()
{
    QString text;
    QTextStream s(&text);
    s << "dtuconfig-cli: the DTU configuration tool without its window, for scripts.\n\nUsage:\n";
    for (const Subcommand& c : kSubcommands)
        s << "  " << usageLine(c) << "\n      " << c.help << "\n";
    s << "\nOptions:\n";
    for (const Option& o : kOptions)
        s << "  " << optionLine(o) << "\n      " << o.help << "\n";
    s << "\nExit codes:\n";
    for (const char* line : kExitCodes)
        s << "  " << line << "\n";
    s << "\nMessages go to stderr, data to stdout.\n";
    return text;
}

QString manPage()
{
    // Backslashes and leading dots are troff's; the texts have neither but a hyphen to keep.
    const auto escaped = [](QString t) {
        // Backslashes become \e and hyphens become \-, so troff prints them as written instead of
        // reading them as escapes or breaking at them.
        return t.replace(QLatin1Char('\\'), QLatin1String("\\e"))
            .replace(QLatin1Char('-'), QLatin1String("\\-"));
    };
    QString text;
    QTextStream s(&text);
    s << ".TH DTUCONFIG\\-CLI 1\n.SH NAME\ndtuconfig\\-cli \\- configure DTUs without the window\n"
      << ".SH SYNOPSIS\n";
    for (const Subcommand& c : kSubcommands)
        s << ".B " << escaped(usageLine(c)) << "\n.br\n";
    s << ".SH DESCRIPTION\nThe reads and sets of the DTU configuration tool from a script, with "
         "its checks and messages. Messages go to stderr, data to stdout.\n.SH COMMANDS\n";
    // The command name itself is written unescaped; only its argument word and help go through
    // escaped().
    for (const Subcommand& c : kSubcommands)
        s << ".TP\n.B " << c.name << (*c.arguments ? " " : "")
          << escaped(QLatin1String(c.arguments)) << "\n"
          << escaped(QLatin1String(c.help)) << "\n";
    s << ".SH OPTIONS\n";
    for (const Option& o : kOptions)
        s << ".TP\n.B " << escaped(optionLine(o)) << "\n" << escaped(QLatin1String(o.help)) << "\n";
    s << ".SH EXIT STATUS\n";
    // Each exit-code line becomes a tagged paragraph: "2  the device refused..." gives the tag "2"
    // and the text after the two spaces.
    for (const char* line : kExitCodes)
        s << ".TP\n"
          << escaped(QString::fromLatin1(line).left(1)) << "\n"
          << escaped(QString::fromLatin1(line).mid(3)) << "\n";
    return text;
}

} // namespace CliOptions
