// What a relay that refuses every connection costs the tool: the real main window in network mode
// (offscreen), TCP to a port on 127.0.0.1 where nothing listens, heartbeat and online check every
// 5 s. Prints the share of one core the process used and when the connection attempts came;
// asserts nothing.
//
//   bench_relay_refused [seconds]     (default 30)

#include "FakeClock.h"
#include "FakeSerialLibrary.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "app/MainController.h"
#include "app/MainForm.h"
#include "core/GlobleVar.h"
#include "net/RelayConnection.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <sys/resource.h>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return double(t.tv_sec) + t.tv_usec / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A port on 127.0.0.1 that refuses: taken from the system, then let go.
quint16 refusingPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    QTemporaryDir work;
    CurrentDirScope cwd(work.path());
    const quint16 port = refusingPort();
    writeFileBytes(work.filePath(QStringLiteral("Config.ini")),
                   "[Ver]\r\nCEO=EN\r\n[Network]\r\nCommunicationType=Network\r\nFixed=0\r\n"
                   "ServerIP=127.0.0.1\r\nProtocol=TCP\r\nTCPPort=" +
                       QByteArray::number(port) +
                       "\r\n[Heart]\r\nBLHeart=1\r\nInterval=5\r\n"
                       "[CheckOnLine]\r\nCheckOnLine=1\r\nInterval=5\r\n");

    ProgramState state;
    FakeSerialLibrary serial;
    ScriptedPrompter prompter;
    FakeClock clock;
    TForm1 window(state, serial, prompter, clock);
    window.show();
    const RelayConnection& relay = window.controller().relay();

    // The attempts, looked at ten times a second (the look costs next to nothing).
    QList<double> attemptsAt;
    int seen = 0;
    QElapsedTimer wall;
    wall.start();
    const double cpuBefore = cpuSeconds();
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        while (seen < relay.attempts()) {
            ++seen;
            attemptsAt << wall.elapsed() / 1000.0;
        }
    });
    look.start(100);
    QTimer::singleShot(seconds * 1000, &app, &QApplication::quit);
    QApplication::exec();
    const double cpu = cpuSeconds() - cpuBefore;
    const double elapsed = wall.elapsed() / 1000.0;

    std::printf("relay refusing on 127.0.0.1:%u for %.1f s\n", unsigned(port), elapsed);
    std::printf("cpu: %.3f %% of one core\n", 100.0 * cpu / elapsed);
    std::printf("attempts: %d (the first at start-up)\n", relay.attempts());
    std::printf("seen at (s):");
    for (const double at : attemptsAt)
        std::printf(" %.1f", at);
    std::printf("\nlink panel: %s\n", qPrintable(window.status(StatusPanel::Link)));
    std::printf("message panel: %s\n", qPrintable(window.status(StatusPanel::Operation)));
    return 0;
}
