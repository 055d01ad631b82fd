// The references the idle figures stand on: a bare window, and the same window with a timer that
// does nothing, the cost of waking every period on this machine (20 ms: fifty times a second, the
// floor of a 20 ms serial poll).
//
//   bench_timer_floor [period ms]     (0 or absent: no timer, the bare window)
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int periodMs = argc > 1 ? std::max(0, std::atoi(argv[1])) : 0;
    QWidget window;
    window.resize(880, 678);
    window.show();
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    if (periodMs > 0)
        timer.start(periodMs);
    return QApplication::exec();
}
