#pragma once
// ReceiveAssembler: gathers the pieces of a reply from the serial line and hands the block to the
// dispatcher once the line has been quiet for more than the idle gap (133 ms, never below 100).
//
// Nothing polls: the port says when bytes have come in, they are read at once, and one
// single-shot timer waits out the quiet gap after the last of them. An idle line costs no
// wake-up at all.

#include "core/Receiving.h"
#include "serial/SerialLibrary.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <functional>

class IClock;
class IFrameTap;
class SerialPortSession;
struct ProgramState;

class ReceiveAssembler final : public QObject, public IReceiving, public ISerialDataObserver
{
    Q_OBJECT
public:
    static constexpr int kIdleGapFloor = 100;
    // A device that streams without pauses must not grow the buffer without bound: at this size
    // what has arrived is dispatched at once.
    static constexpr qsizetype kBufferCap = 64 * 1024;

    using Dispatch = std::function<void(const QByteArray& block)>;
    using Arrived = std::function<void()>;

    // Reads the port of the session when the library says bytes came in. dispatch: given each
    // block, which the assembler has taken out of the receive buffer. arrived: told whenever
    // bytes were taken (the wait for an answer starts afresh). Starts switched off.
    ReceiveAssembler(ProgramState& state, const IClock& clock, ISerialLibrary& library,
                     SerialPortSession& port, Dispatch dispatch, Arrived arrived = {},
                     QObject* parent = nullptr);
    ~ReceiveAssembler() override;

    // IReceiving: while off, bytes wait in the port and nothing is dispatched; switched on, what
    // waited is read at once.
    void start() override;
    void stop() override;
    [[nodiscard]] bool isActive() const override { return m_on; }

    // ISerialDataObserver
    void bytesArrived(int port) override;

    // Dispatches the block when the quiet gap is over by the clock, else waits for the rest. The
    // timer calls it; the tests call it after moving their clock.
    void check();
    // The wait the quiet timer was last started with, in milliseconds (-1: it is not waiting).
    [[nodiscard]] int quietWaitMs() const { return m_quiet.isActive() ? m_quiet.interval() : -1; }

    // Told of every block handed to the dispatcher (the frame monitor); nullptr: nobody. Not
    // owned.
    void setFrameTap(IFrameTap* tap) { m_tap = tap; }

private:
    void take();
    void dispatchBuffer();
    [[nodiscard]] qint32 quietFor(qint32 now) const;

    ProgramState& m_state;
    const IClock& m_clock;
    ISerialLibrary& m_library;
    SerialPortSession& m_port;
    Dispatch m_dispatch;
    Arrived m_arrived;
    QTimer m_quiet;
    bool m_on = false;
    IFrameTap* m_tap = nullptr;
};
