// The floor the idle-CPU figure stands on: a window and a 20 ms timer that does nothing, the
// cost of waking fifty times a second on this machine.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(880, 678);
    window.show();
    QTimer timer;
    int ticks = 0;
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
    timer.start(20);
    return QApplication::exec();
}
