#include "protocol/ReplyWatch.h"

#include "core/Clock.h"
#include "core/Feedback.h"
#include "core/GlobleVar.h"

namespace {

constexpr qint32 kDayMs = 24 * 60 * 60 * 1000;

} // namespace

ReplyWatch::ReplyWatch(ProgramState& state, IFeedback& feedback, const IClock& clock,
                       QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_feedback(feedback)
    , m_clock(clock)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplyWatch::check);
}

void ReplyWatch::supersede()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    m_timer.stop();
    if (const Undo earlier = std::exchange(m_undo, {}))
        earlier();
}

void ReplyWatch::start(Undo undo, int timeoutMs)
{
    supersede();
    m_waiting = true;
    m_since = m_clock.msecsOfDay();
    m_operation = m_state.CurrentOperation;
    m_undo = std::move(undo);
    m_timeoutMs = timeoutMs;
    m_timer.start(m_timeoutMs);
}

void ReplyWatch::bytesArrived()
{
    // The running timer stays: when it fires, check() finds the later start and waits on. So a
    // stream of bytes costs no timer call per piece.
    if (m_waiting)
        m_since = m_clock.msecsOfDay();
}

void ReplyWatch::replyArrived()
{
    m_waiting = false;
    m_undo = {};
    m_timer.stop();
}

void ReplyWatch::abandon()
{
    if (m_waiting)
        end(false);
}

void ReplyWatch::check()
{
    if (!m_waiting)
        return;
    // Milliseconds of the day: across midnight the difference wraps round.
    const qint32 elapsed = ((m_clock.msecsOfDay() - m_since) % kDayMs + kDayMs) % kDayMs;
    if (elapsed < m_timeoutMs) {
        m_timer.start(m_timeoutMs - elapsed);
        return;
    }
    end(true);
}

void ReplyWatch::end(bool tellTheUser)
{
    m_waiting = false;
    m_timer.stop();
    const Undo undo = std::exchange(m_undo, {});
    // A search that started meanwhile has taken the current operation over: it is not ours to end.
    if (m_state.CurrentOperation != m_operation)
        return;
    m_state.CurrentOperation.clear();
    if (undo)
        undo();
    if (tellTheUser) {
        const QString text = m_state.pick(QStringLiteral("No answer from the device."),
                                          QStringLiteral("设备无应答。"));
        m_feedback.setStatus(StatusPanel::Operation, text);
        m_feedback.appendLog(text);
        Q_EMIT gaveUp();
    }
}
