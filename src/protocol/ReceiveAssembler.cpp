#include "protocol/ReceiveAssembler.h"

#include "app/Clock.h"
#include "app/GlobleVar.h"
#include "serial/commfunction.h"

#include <cstdlib>

ReceiveAssembler::ReceiveAssembler(ProgramState& state, const IClock& clock, Dispatch dispatch,
                                   Arrived arrived)
    : m_state(state)
    , m_clock(clock)
    , m_dispatch(std::move(dispatch))
    , m_arrived(std::move(arrived))
{}

void ReceiveAssembler::Tick()
{
    if (!m_state.CommFun)
        return;
    const QByteArray chunk = m_state.CommFun->SerialPoll(m_state.PortNumber);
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
        // The dispatcher empties the buffer; a copy keeps the block intact while it runs.
        const QByteArray block = m_state.ReceiveBuffer;
        m_dispatch(block);
    }
}
