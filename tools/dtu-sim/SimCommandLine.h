#pragma once
// SimCommandLine: the options of the dtu-sim program, read into the simulator's knobs.

#include "RelayKnobs.h"
#include "SimKnobs.h"

#include <QString>
#include <QStringList>

namespace dtusim {

struct SimCommandLine
{
    SimKnobs knobs;
    bool powerOnAtStart = false;
    int powerOnAfterMs = -1; // -1: only on the console's command
    QString writeConfigDir;  // empty: leave Config.ini alone
    QString linkPath;        // empty: no stable path, the tool is pointed at /dev/pts/N
    int comPort = 1;

    // The relay server of the network mode, besides the device on the pseudo-terminal.
    bool relay = false;
    quint16 relayPort = 0; // 0: one the system picks
    RelayKnobs relayKnobs;
    QString relayDtuId; // empty: the DTU keeps the GPRS ID it holds

    bool helpRequested = false;
    QString error; // bad input, in English and Chinese; empty when all was understood

    // args[0] is the program name, as in QCoreApplication::arguments().
    [[nodiscard]] static SimCommandLine parse(const QStringList& args);
    [[nodiscard]] static QString helpText();
};

} // namespace dtusim
