#pragma once
// CliSession: one command of dtuconfig-cli on the serial road. It puts together what the window's
// controller puts together (the port, the receive path, the dispatcher, the operations, the
// search, the wait for an answer) around a form without widgets, runs the command's steps one
// after the other as the device answers, and ends with an exit code:
//   0 done; 1 refused by a check, nothing sent; 2 the device refused, did not answer, or holds
//   other values than were set; 3 the port or a file could not be used.

#include "cli/CliOptions.h"
#include "core/FrameTap.h"
#include "params/FieldValues.h"
#include "serial/PortResolver.h"

#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>
#include <memory>

class CliFeedback;
class DeviceSearch;
class IClock;
class ISerialLibrary;
class ParameterOperations;
class QTextStream;
class ReceiveAssembler;
class ReplyDispatcher;
class ReplyWatch;
class SerialPortSession;
struct ProgramState;

class CliSession final : public QObject, private IFrameTap
{
    Q_OBJECT
public:
    // messages: stderr; data: stdout. The state's language and port are set from the request.
    CliSession(const CliRequest& request, ProgramState& state, ISerialLibrary& serial,
               const IClock& clock, QTextStream& messages, QTextStream& data,
               QObject* parent = nullptr);
    ~CliSession() override;

    // The device of --port: COMn as the window numbers it (Config.ini's [SerialPorts] in workDir,
    // then the system's ports), or a device path, which is then COM1. number: the COM number, 0
    // for a COMn outside COM1..COM36.
    [[nodiscard]] static PortResolver portResolver(const QString& port, const QString& workDir,
                                                   int& number);

    // Opens the port and runs the command; finished comes once, never from within start().
    void start();
    [[nodiscard]] int exitCode() const { return m_exitCode; }
    // The form the device's values went into (read) or were taken from (write).
    [[nodiscard]] const FieldValues& values() const { return m_form; }

Q_SIGNALS:
    void finished(int exitCode);

private:
    struct Step
    {
        std::function<void()> run;
        bool waitsForTheDevice = true; // else it is done when run returns
    };

    void frame(FrameDirection direction, FrameRoad road, int port,
               const QByteArray& bytes) override;
    void plan();
    void runNext();
    void look();
    void finish(int code, const QString& why = {});
    [[nodiscard]] QString pick(const char* en, const char* cn) const;
    void writeParameters();

    CliRequest m_request;
    ProgramState& m_state;
    QTextStream& m_data;
    FieldValues m_form;
    CliFeedback* m_feedback = nullptr;   // child QObject
    SerialPortSession* m_port = nullptr; // child QObject
    ReplyWatch* m_watch = nullptr;       // child QObject
    std::unique_ptr<ParameterOperations> m_operations;
    QTimer m_searchLoop;
    QTimer m_searchLimit;
    DeviceSearch* m_search = nullptr;        // child QObject
    ReceiveAssembler* m_assembler = nullptr; // child QObject
    std::unique_ptr<ReplyDispatcher> m_dispatcher;
    struct Quiet;
    std::unique_ptr<Quiet> m_quiet; // the network dialog and the SMS page the CLI has not

    std::deque<Step> m_steps;
    bool m_inStep = false;
    bool m_gaveUp = false;
    qsizetype m_boxesAtStep = 0;
    int m_sentInStep = 0;
    bool m_finished = false;
    int m_exitCode = -1;
};
