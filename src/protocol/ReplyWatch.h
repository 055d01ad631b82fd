#pragma once
// ReplyWatch: the wait for a device's answer. An operation starts it once its request went out;
// every byte that arrives starts the wait afresh; the first complete reply ends it. When nothing
// arrives for five seconds the operation is given up ("No answer from the device."): a device
// that restarted into work mode, or one that never answers, no longer leaves the tool waiting
// with emptied fields. A reply that comes later is handled like any block that arrives unasked.

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class IClock;
class IFeedback;
struct ProgramState;

class ReplyWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 5000;
    // Through the relay the answer crosses the mobile network twice.
    static constexpr int kNetworkTimeoutMs = 30000;
    // Puts back what the operation changed before it sent (a read's emptied fields).
    using Undo = std::function<void()>;

    ReplyWatch(ProgramState& state, IFeedback& feedback, const IClock& clock,
               QObject* parent = nullptr);

    // The request of the current operation went out. A wait already running is superseded.
    void start(Undo undo = {}, int timeoutMs = kTimeoutMs);
    // The user has moved on to another operation: the one still waiting is given up quietly, and
    // a read puts its fields back. A read calls this before it empties its fields.
    void supersede();
    // Bytes arrived: the wait starts afresh.
    void bytesArrived();
    // A complete reply arrived: the wait is over.
    void replyArrived();
    // The device went away: the waiting operation ends without the no-answer text.
    void abandon();

    [[nodiscard]] bool waiting() const { return m_waiting; }

    // Gives up when the wait has run out by the clock, else waits for the rest. The timer calls
    // it when the wait should be over; the tests call it after moving their clock.
    void check();

Q_SIGNALS:
    // The wait ran out: the no-answer text has been told.
    void gaveUp();

private:
    void end(bool tellTheUser);

    ProgramState& m_state;
    IFeedback& m_feedback;
    const IClock& m_clock;
    QTimer m_timer;
    bool m_waiting = false;
    qint32 m_since = 0; // the last sending or byte, milliseconds of the day
    int m_timeoutMs = kTimeoutMs;
    QString m_operation; // CurrentOperation when the request went out
    Undo m_undo;
};
