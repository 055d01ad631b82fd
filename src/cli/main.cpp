// dtuconfig-cli: the reads and sets of the DTU configuration tool without its window.
#include "cli/CliOptions.h"
#include "cli/CliSession.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "serial/PortResolver.h"
#include "serial/QtSerialLibrary.h"
#include "store/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

// COMn as the window numbers it (Config.ini's [SerialPorts], then the system's ports), or a
// device path that is then COM1.
PortResolver resolverFor(const QString& port, const QString& workDir, int& number)
{
    if (port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        number = port.mid(3).toInt(&ok);
        if (!ok || number < 1 || number > kPortCount)
            number = 0;
        return PortResolver([workDir](int n) { return Settings::SerialPortKey(workDir, n); },
                            &PortResolver::listSystemPorts);
    }
    number = 1;
    return PortResolver([port](int) { return port; },
                        [] { return QList<PortResolver::SystemPort>{}; });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const CliParse parsed = CliOptions::parse(app.arguments().mid(1));
    if (parsed.help) {
        out << CliOptions::helpText() << Qt::flush;
        return 0;
    }
    if (parsed.man) {
        out << CliOptions::manPage() << Qt::flush;
        return 0;
    }
    if (!parsed.request) {
        err << "dtuconfig-cli: " << parsed.error << Qt::endl;
        return 1;
    }
    const CliRequest& request = *parsed.request;
    ProgramState state;
    state.WorkDir = QDir::currentPath();
    int number = 0;
    QtSerialLibrary serial(resolverFor(request.port, state.WorkDir, number));
    if (number == 0) {
        err << "dtuconfig-cli: --port: COM1 to COM" << kPortCount << " or a device path"
            << Qt::endl;
        return 1;
    }
    state.PortNumber = number;
    SystemClock clock;
    CliSession session(request, state, serial, clock, err, out);
    QObject::connect(&session, &CliSession::finished, &app, &QCoreApplication::exit);
    session.start();
    return app.exec();
}
