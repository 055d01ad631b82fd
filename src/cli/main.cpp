// dtuconfig-cli: the reads and sets of the DTU configuration tool without its window.
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "serial/QtSerialLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program's own name before parsing.
    const CliParse parsed = CliOptions::parse(app.arguments().mid(1));
    if (parsed.help) {
        out << CliOptions::helpText() << Qt::flush;
        return 0;
    }
    if (parsed.man) {
        out << CliOptions::manPage() << Qt::flush;
        return 0;
    }
    // A bad command line exits with 1, the same code as a refused check, and nothing is sent.
    if (!parsed.request) {
        err << "dtuconfig-cli: " << parsed.error << Qt::endl;
        return 1;
    }
    const CliRequest& request = *parsed.request;
    ProgramState state;
    // portResolver looks for Config.ini in this directory.
    state.WorkDir = QDir::currentPath();
    int number = 0;
    QtSerialLibrary serial(CliSession::portResolver(request.port, state.WorkDir, number));
    // A number of 0 means a COMn outside COM1..COM36, and it is rejected before any port is
    // opened.
    if (number == 0) {
        err << "dtuconfig-cli: --port: COM1 to COM" << kPortCount << " or a device path"
            << Qt::endl;
        return 1;
    }
    state.PortNumber = number;
    SystemClock clock;
    CliSession session(request, state, serial, clock, err, out);
    // Connected before start(). finished never comes from within start(), so it arrives while
    // exec() runs, and its code becomes exec()'s result.
    QObject::connect(&session, &CliSession::finished, &app, &QCoreApplication::exit);
    session.start();
    return app.exec();
}
