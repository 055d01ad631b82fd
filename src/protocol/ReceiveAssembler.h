#pragma once
// ReceiveAssembler: the serial poll tick (Timer1, every 20 ms). It gathers the pieces of a reply
// in the receive buffer and hands the block to the dispatcher after a silence of more than the
// idle gap (133 ms, never below 100 ms).

#include <QByteArray>
#include <functional>

class IClock;
class SerialPortSession;
struct ProgramState;

class ReceiveAssembler
{
public:
    static constexpr int kPollMs = 20;
    static constexpr int kIdleGapFloor = 100;
    // A device that streams without pauses must not grow the buffer without bound: at this size
    // what has arrived is dispatched at once.
    static constexpr qsizetype kBufferCap = 64 * 1024;

    using Dispatch = std::function<void(const QByteArray& block)>;
    using Arrived = std::function<void()>;

    // Polls the port of the session. dispatch: given each block, which the assembler has taken
    // out of the receive buffer. arrived: told on every poll that took bytes (the wait for an
    // answer starts afresh).
    ReceiveAssembler(ProgramState& state, const IClock& clock, SerialPortSession& port,
                     Dispatch dispatch, Arrived arrived = {});

    void Tick();

private:
    ProgramState& m_state;
    const IClock& m_clock;
    SerialPortSession& m_port;
    Dispatch m_dispatch;
    Arrived m_arrived;
};
