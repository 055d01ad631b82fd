#pragma once
// CliOptions: the command line of dtuconfig-cli, from one table: the subcommands and the options,
// their parsing, the --help text and the man page.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <span>

enum class CliCommand
{
    Search,
    Read,
    Write,
    Restore,
    Restart,
    Mode,
};

// What the user asked for, checked.
struct CliRequest
{
    CliCommand command = CliCommand::Search;
    QString port = QStringLiteral("COM1"); // COMn (as the window names it) or a device path
    int baudIndex = 9;                     // position in the port dialog's speeds: 115200
    bool english = false;
    bool quiet = false;
    int timeoutSeconds = 10; // the search's
    QString out;             // read: the parameter file to write
    bool json = false;       // read: JSON on stdout
    QString file;            // write: the parameter file to send
    QList<int> groups{1, 2, 3};
    bool restart = false;
    bool verify = false;
    int mode = 0; // 0 setting mode, 1 work mode
    QString passwordFile;
};

struct CliParse
{
    std::optional<CliRequest> request;
    QString error; // set when the command line is wrong
    bool help = false;
    bool man = false;
};

namespace CliOptions {

struct Subcommand
{
    const char* name;
    const char* arguments;
    const char* help;
    CliCommand command;
};

struct Option
{
    const char* name;
    const char* valueName; // nullptr: a switch
    const char* help;
};

[[nodiscard]] std::span<const Subcommand> subcommands();
[[nodiscard]] std::span<const Option> options();

[[nodiscard]] CliParse parse(const QStringList& arguments); // without the program's name
[[nodiscard]] QString helpText();
// The man page in troff, section 1.
[[nodiscard]] QString manPage();

} // namespace CliOptions
