#include "protocol/ReceiveAssembler.h"

#include "core/Clock.h"
#include "core/FrameTap.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <cstdlib>
#include <utility>

ReceiveAssembler::ReceiveAssembler(ProgramState& state, const IClock& clock,
                                   ISerialLibrary& library, SerialPortSession& port,
                                   Dispatch dispatch, Arrived arrived, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_clock(clock)
    , m_library(library)
    , m_port(port)
    , m_dispatch(std::move(dispatch))
    , m_arrived(std::move(arrived))
{
    m_quiet.setSingleShot(true);
    m_quiet.setTimerType(Qt::PreciseTimer); // the gap is measured to the millisecond
    connect(&m_quiet, &QTimer::timeout, this, &ReceiveAssembler::check);
    m_library.setDataObserver(this);
}

ReceiveAssembler::~ReceiveAssembler()
{
    m_library.setDataObserver(nullptr);
}

void ReceiveAssembler::start()
{
    m_on = true;
    take(); // what came in while it was off
    if (!m_state.ReceiveBuffer.isEmpty())
        check();
}

void ReceiveAssembler::stop()
{
    m_on = false;
    m_quiet.stop();
}

void ReceiveAssembler::bytesArrived(int port)
{
    if (m_on && port == m_state.PortNumber)
        take();
}

void ReceiveAssembler::take()
{
    const QByteArray chunk = m_port.poll();
    if (chunk.isEmpty())
        return;
    m_state.ReceiveBuffer += chunk;
    m_state.LastReceiveTime = m_clock.msecsOfDay();
    if (m_arrived)
        m_arrived();
    if (m_state.ReceiveBuffer.size() >= kBufferCap) {
        dispatchBuffer();
        return;
    }
    if (m_state.IdleGap < kIdleGapFloor)
        m_state.IdleGap = kIdleGapFloor;
    // More than the gap: the block goes out one millisecond after it is over.
    m_quiet.start(m_state.IdleGap + 1);
}

qint32 ReceiveAssembler::quietFor(qint32 now) const
{
    // Across midnight the difference is large, so a pending block goes out at once.
    return qint32(std::abs(qint64(now) - m_state.LastReceiveTime));
}

void ReceiveAssembler::check()
{
    if (!m_on || m_state.ReceiveBuffer.isEmpty())
        return;
    const qint32 now = m_clock.msecsOfDay();
    m_state.CurrentTime = now;
    if (m_state.IdleGap < kIdleGapFloor)
        m_state.IdleGap = kIdleGapFloor;
    const qint32 quiet = quietFor(now);
    if (quiet > m_state.IdleGap) {
        dispatchBuffer();
        return;
    }
    m_quiet.start(m_state.IdleGap + 1 - quiet);
}

void ReceiveAssembler::dispatchBuffer()
{
    m_quiet.stop();
    // The block leaves the buffer before it is dispatched: what arrives while the dispatcher runs
    // (a box of its open) starts the next block.
    const QByteArray block = std::exchange(m_state.ReceiveBuffer, {});
    if (m_tap)
        m_tap->frame(FrameDirection::Receive, FrameRoad::Serial, m_state.PortNumber, block);
    m_dispatch(block);
}
