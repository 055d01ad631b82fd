#pragma once
// SimConsole: the dtu-sim program's console. It prints one line per frame received and answered
// and per event of the device and of its line, and takes the person's commands (power on with
// Enter, off, knobs, pulling the line out and plugging it in again); with a relay attached, also
// the relay's messages and answers, and the commands for its knobs.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTextStream>

class QSocketNotifier;

namespace dtusim {

class PtySimulator;
class RelaySimulator;

class SimConsole : public QObject
{
    Q_OBJECT

public:
    SimConsole(PtySimulator& simulator, QTextStream& out, QObject* parent = nullptr);

    // Starts reading commands from standard input; at its end the simulator keeps running.
    void listenToStandardInput();

    // Prints what the relay receives and answers, and takes the commands for its knobs. The
    // relay is not owned.
    void attachRelay(RelaySimulator& relay);

    // One command line; returns false for "quit".
    bool execute(const QString& line);

    void print(const QString& line);

Q_SIGNALS:
    void quitRequested();

private:
    void readStandardInput();
    void printStatus();
    void printLine();
    void hangUp(const QString& argument);
    void comeBack();
    void relayCommand(const QString& argument);
    void setInput(const QString& pin, const QString& argument);
    void printRelayStatus();

    PtySimulator& m_simulator;
    QPointer<RelaySimulator> m_relay;
    QTextStream& m_out;
    QSocketNotifier* m_stdin = nullptr;
    QByteArray m_partialLine;
};

} // namespace dtusim
