// Time from the device's last reply byte to the dispatch of the block, through the real serial
// layer, a pseudo-terminal and the simulator: the port's notification and the 133 ms quiet gap put
// it at 134 ms after the read that took the last piece by design. Prints the median and the worst
// of the round trips.
#include "PtySimulator.h"
#include "RecordingFeedback.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "protocol/ReceiveAssembler.h"
#include "serial/QtSerialLibrary.h"
#include "serial/SerialPortSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    dtusim::PtySimulator sim;
    sim.device().knobs().searchWindowMs = 0;
    sim.device().powerOn();

    QtSerialLibrary serial(PortResolver([&](int) { return sim.slavePath(); },
                                        [] { return QList<PortResolver::SystemPort>{}; }));
    RecordingFeedback feedback;
    ProgramState state;
    SerialPortSession port(state, serial, feedback);
    port.start(); // COM1, 115200, 8N1
    if (!state.PortOpened) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(sim.slavePath()));
        return 1;
    }

    QElapsedTimer clock;
    clock.start();
    qint64 lastByteAt = 0;
    QObject::connect(&sim, &dtusim::PtySimulator::wrote,
                     [&] { lastByteAt = clock.nsecsElapsed(); });

    SystemClock dayClock;
    std::vector<double> latenciesMs; // from the last byte on the line
    std::vector<double> afterTakeMs; // from the poll that took the last piece
    qint64 lastTakeAt = 0;
    int received = 0;
    ReceiveAssembler assembler(
        state, dayClock, serial, port,
        [&](const QByteArray&) {
            const qint64 now = clock.nsecsElapsed();
            latenciesMs.push_back(double(now - lastByteAt) / 1e6);
            afterTakeMs.push_back(double(now - lastTakeAt) / 1e6);
            ++received;
        },
        [&] { lastTakeAt = clock.nsecsElapsed(); });
    assembler.start();

    // Catch the device with a search burst, then read all parameters again and again.
    const QByteArray readAll("\x7B\x94\x00\x00\x7C", 5);
    int sent = 0;
    const auto next = [&] {
        if (sent == 0)
            (void)port.SendSerialFrame(QByteArray(10, char(0xAA)));
        else
            (void)port.SendSerialFrame(readAll);
        ++sent;
    };
    // Each request goes out at a random moment, as a user's click would.
    bool waiting = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (received > rounds) {
            app.quit();
            return;
        }
        if (received == sent && !waiting) {
            waiting = true;
            QTimer::singleShot(int(QRandomGenerator::global()->bounded(20)), Qt::PreciseTimer, &app,
                               [&] {
                                   waiting = false;
                                   next();
                               });
        }
    });
    driver.start(1);
    QTimer::singleShot(rounds * 1000 + 10000, &app, &QCoreApplication::quit);
    QCoreApplication::exec();

    if (latenciesMs.size() < 2) {
        std::fprintf(stderr, "no answers\n");
        return 1;
    }
    const auto report = [](const char* what, std::vector<double> v) {
        v.erase(v.begin()); // the search answer
        std::sort(v.begin(), v.end());
        std::printf("%s: median %.1f ms, best %.1f ms, worst %.1f ms\n", what, v[v.size() / 2],
                    v.front(), v.back());
    };
    std::printf("round trips: %zu\n", latenciesMs.size() - 1);
    report("last reply byte on the line -> dispatch", latenciesMs);
    report("read that took the last piece -> dispatch", afterTakeMs);
    return 0;
}
