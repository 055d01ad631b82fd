#pragma once
// PortRecovery: what the tool does when its serial port is lost under it (the device hung up, a
// USB adapter was pulled out). It says so, clears the port's open mark, ends the operation that
// was waiting for an answer, and then looks once a second whether the device is back: the same
// path, or the adapter of the same USB identity. When it is, the port is opened again with the
// line settings it had, and the tool says so; a search or an operation can go on at once.

#include "serial/SerialLibrary.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class IFeedback;
struct ProgramState;

class PortRecovery : public QObject, public ISerialLineObserver
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 1000;

    // operationEnded: ends the operation waiting for an answer (the reply watch).
    PortRecovery(ProgramState& state, ISerialLibrary& library, IFeedback& feedback,
                 std::function<void()> operationEnded, QObject* parent = nullptr);
    ~PortRecovery() override;

    void portLost(int port, const QString& device, const QString& reason) override;

    [[nodiscard]] bool waitingForDevice() const { return m_timer.isActive(); }
    // One look for the device; the timer runs it once a second while the device is away.
    void retry();

    [[nodiscard]] static QString lostText(bool english, int port, const QString& device);
    [[nodiscard]] static QString backText(bool english, int port, const QString& device);

private:
    ProgramState& m_state;
    ISerialLibrary& m_library;
    IFeedback& m_feedback;
    std::function<void()> m_operationEnded;
    QTimer m_timer;
    int m_port = 0;
    QString m_linkStatus; // the link panel before the loss, shown again once the port is back
};
