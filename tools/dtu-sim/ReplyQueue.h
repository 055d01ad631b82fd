#pragma once
// ReplyQueue: plays the pieces a simulated device answers onto its line in order, each after its
// delay, with a single-shot timer (the event loop never waits).

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <deque>
#include <functional>

namespace dtusim {

class ReplyQueue : public QObject
{
    Q_OBJECT

public:
    using Writer = std::function<void(const QByteArray&)>;

    explicit ReplyQueue(Writer writer, QObject* parent = nullptr);

    // The piece goes out delayMs after the piece before it, or after now when none is waiting.
    void enqueue(const QByteArray& piece, int delayMs);
    void clear();
    [[nodiscard]] bool isIdle() const { return m_pending.empty(); }

private:
    struct Pending
    {
        QByteArray bytes;
        int delayMs = 0;
    };
    void writeDue();

    Writer m_writer;
    QTimer m_timer;
    std::deque<Pending> m_pending;
};

} // namespace dtusim
