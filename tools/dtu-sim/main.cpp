// dtu-sim: a DTU or SMS modem on a pseudo-terminal, for trying the tool without hardware.

#include "ConfigPatch.h"
#include "PtySimulator.h"
#include "SimCommandLine.h"
#include "SimConsole.h"
#include "core/OperationError.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const dtusim::SimCommandLine options = dtusim::SimCommandLine::parse(app.arguments());
    if (options.helpRequested) {
        out << dtusim::SimCommandLine::helpText();
        return 0;
    }
    if (!options.error.isEmpty()) {
        err << options.error << "\n"
            << "dtu-sim --help lists the options.\n";
        return 2;
    }

    dtusim::PtySimulator simulator;
    if (!simulator.isOpen()) {
        err << "Cannot open a pseudo-terminal: " << simulator.errorString() << "\n";
        return 1;
    }
    if (!options.linkPath.isEmpty() && !simulator.setStablePath(options.linkPath)) {
        err << "Cannot keep a link at " << options.linkPath << ": " << simulator.errorString()
            << "\n";
        return 1;
    }
    dtusim::DeviceSimulator& device = simulator.device();
    device.knobs() = options.knobs;

    const bool dtu = options.knobs.kind == dtusim::DeviceKind::Dtu;
    out << (dtu ? "DTU" : "SMS modem") << " on " << simulator.slavePath();
    if (!simulator.stablePath().isEmpty())
        out << ", link " << simulator.stablePath();
    out << Qt::endl;
    // The link outlives hang-ups; /dev/pts/N does not.
    const QString toolPath =
        simulator.stablePath().isEmpty() ? simulator.slavePath() : simulator.stablePath();
    if (!options.writeConfigDir.isEmpty()) {
        try {
            const QString file =
                dtusim::pointComPortAt(options.writeConfigDir, options.comPort, toolPath);
            out << "COM" << options.comPort << " of the tool points here (" << file << ")"
                << Qt::endl;
        } catch (const OperationError& e) {
            err << e.message() << "\n";
            return 1;
        }
    } else {
        out << "Point the tool at it in its Config.ini:  [SerialPorts] COM" << options.comPort
            << "=" << toolPath << Qt::endl;
    }

    dtusim::SimConsole console(simulator, out);
    QObject::connect(&console, &dtusim::SimConsole::quitRequested, &app, &QCoreApplication::quit);
    console.listenToStandardInput();

    if (options.powerOnAtStart)
        device.powerOn();
    else if (options.powerOnAfterMs >= 0)
        device.powerOnAfter(options.powerOnAfterMs);
    else
        out << "Power is off: start the search in the tool, then press Enter here to power on."
            << Qt::endl;
    return app.exec();
}
