#include "protocol/ReceiveAssembler.h"

#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <cstdlib>
#include <utility>

ReceiveAssembler::ReceiveAssembler(ProgramState& state, const IClock& clock,
                                   SerialPortSession& port, Dispatch dispatch, Arrived arrived)
    : m_state(state)
    , m_clock(clock)
    , m_port(port)
    , m_dispatch(std::move(dispatch))
    , m_arrived(std::move(arrived))
{}

void ReceiveAssembler::Tick()
{
    const QByteArray chunk = m_port.poll();
    const qint32 now = m_clock.msecsOfDay();
    if (!chunk.isEmpty()) {
        m_state.ReceiveBuffer += chunk;
        m_state.LastReceiveTime = now;
        if (m_arrived)
            m_arrived();
    }
    m_state.CurrentTime = now;
    if (m_state.IdleGap < kIdleGapFloor)
        m_state.IdleGap = kIdleGapFloor;

    // Across midnight the difference is large, so a pending block goes out at once.
    const bool silent =
        std::abs(qint64(m_state.CurrentTime) - m_state.LastReceiveTime) > m_state.IdleGap;
    const bool full = m_state.ReceiveBuffer.size() >= kBufferCap;
    if ((silent || full) && !m_state.ReceiveBuffer.isEmpty()) {
        // The block leaves the buffer before it is dispatched: what arrives while the dispatcher
        // runs (a box of its open) starts the next block.
        const QByteArray block = std::exchange(m_state.ReceiveBuffer, {});
        m_dispatch(block);
    }
}
