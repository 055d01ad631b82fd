// dtu-sim: a DTU or SMS modem on a pseudo-terminal, and with --relay also the relay server of the
// network mode with that DTU behind it, for trying the tool without hardware.

#include "ConfigPatch.h"
#include "PtySimulator.h"
#include "RelaySimulator.h"
#include "SimCommandLine.h"
#include "SimConsole.h"
#include "core/OperationError.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <memory>

// Parses the options, opens the pseudo-terminal with an optional stable link, installs the device
// knobs, and tells the person where to point the tool, either by rewriting its Config.ini or by
// printing the line to add. With --relay it also builds a relay over the same device, optionally
// sets the DTU's GPRS ID, and starts listening. The console then reads standard input, and its
// quit request ends the event loop. Power comes on at start, after a delay, or on Enter. Exits 0
// after help, 2 on bad options and 1 on any setup failure.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    const dtusim::SimCommandLine options = dtusim::SimCommandLine::parse(app.arguments());
    // Help is checked before the error, so when parse reports both, help is printed and 0
    // returned.
    if (options.helpRequested) {
        out << dtusim::SimCommandLine::helpText();
        return 0;
    }
    if (!options.error.isEmpty()) {
        err << options.error << "\n"
            << "dtu-sim --help lists the options.\n";
        // 2 keeps bad usage apart from setup failures, which return 1.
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
            // Any OperationError from writing the config ends the program with 1 before the relay
            // or console exist.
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

    // The same DTU behind the relay as on the line; made after the device, so it goes first.
    std::unique_ptr<dtusim::RelaySimulator> relay;
    if (options.relay) {
        relay = std::make_unique<dtusim::RelaySimulator>(device);
        relay->knobs() = options.relayKnobs;
        if (!options.relayDtuId.isEmpty()) {
            // The ID is written into the DTU table before listen, so the ID printed below and the
            // one the relay answers with are the new one.
            device.parameters(dtusim::DeviceKind::Dtu)
                .setValue(dtusim::RelayResponder::kGprsIdTag, options.relayDtuId.toLatin1());
        }
        if (!relay->listen(options.relayPort)) {
            err << "Cannot listen for the relay: " << relay->errorString() << "\n";
            return 1;
        }
        const QString id = QString::fromLatin1(relay->responder().dtuId());
        out << "Relay on " << dtusim::RelaySimulator::address().toString() << ":" << relay->port()
            << " (TCP and UDP), DTU " << id << " zone "
            << QString::fromLatin1(relay->responder().dtuZone()) << " behind it" << Qt::endl;
        out << "Point the tool at it in its Config.ini:  [Network] CommunicationType=Network "
               "Fixed=0 ServerIP=127.0.0.1 Protocol=TCP TCPPort="
            << relay->port() << " UDPPort=" << relay->port() << " TargetGPRSID=" << id << Qt::endl;
    }

    dtusim::SimConsole console(simulator, out);
    QObject::connect(&console, &dtusim::SimConsole::quitRequested, &app, &QCoreApplication::quit);
    console.listenToStandardInput();
    if (relay)
        console.attachRelay(*relay);

    // Behind the relay the DTU is online only while powered, so with --relay it starts powered
    // unless told when.
    if (options.powerOnAtStart || (relay && options.powerOnAfterMs < 0))
        device.powerOn();
    else if (options.powerOnAfterMs >= 0)
        device.powerOnAfter(options.powerOnAfterMs);
    else
        out << "Power is off: start the search in the tool, then press Enter here to power on."
            << Qt::endl;
    // The console is declared after the relay, so at return it is destroyed first and never
    // outlives it.
    return app.exec();
}
