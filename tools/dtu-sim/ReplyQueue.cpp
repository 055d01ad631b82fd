/*
 * Keeps pending answer pieces in a deque and writes them through the Writer. enqueue() starts work
 * only when the queue was idle. writeDue() writes the front piece and any zero-delay pieces behind
 * it, then arms the single-shot timer with the next piece's delay.
 */
#include "ReplyQueue.h"

namespace dtusim {

ReplyQueue::ReplyQueue(Writer writer, QObject* parent)
    : QObject(parent)
    , m_writer(std::move(writer))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyQueue::writeDue);
}

void ReplyQueue::enqueue(const QByteArray& piece, int delayMs)
{
    const bool wasIdle = m_pending.empty();
    // Negative delays count as 0.
    m_pending.push_back({piece, std::max(0, delayMs)});
    if (!wasIdle)
        return;
    if (m_pending.front().delayMs == 0)
        writeDue();
    else
        m_timer.start(m_pending.front().delayMs);
}

void ReplyQueue::clear()
{
    m_timer.stop();
    m_pending.clear();
}

void ReplyQueue::writeDue()
{
    // Pieces without a delay go out together with the one before them.
    do {
        const QByteArray bytes = std::move(m_pending.front().bytes);
        m_pending.pop_front();
        m_writer(bytes);
    } while (!m_pending.empty() && m_pending.front().delayMs == 0);
    if (!m_pending.empty())
        m_timer.start(m_pending.front().delayMs);
}

} // namespace dtusim
