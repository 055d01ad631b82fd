#pragma once
// SimConsole: the dtu-sim program's console. It prints one line per frame received and answered
// and per event of the device, and takes the person's commands (power on with Enter, off, knobs).

#include <QObject>
#include <QString>
#include <QTextStream>

class QSocketNotifier;

namespace dtusim {

class PtySimulator;

class SimConsole : public QObject
{
    Q_OBJECT

public:
    SimConsole(PtySimulator& simulator, QTextStream& out, QObject* parent = nullptr);

    // Starts reading commands from standard input; at its end the simulator keeps running.
    void listenToStandardInput();

    // One command line; returns false for "quit".
    bool execute(const QString& line);

    void print(const QString& line);

Q_SIGNALS:
    void quitRequested();

private:
    void readStandardInput();
    void printStatus();

    PtySimulator& m_simulator;
    QTextStream& m_out;
    QSocketNotifier* m_stdin = nullptr;
    QByteArray m_partialLine;
};

} // namespace dtusim
