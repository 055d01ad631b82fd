#pragma once
// SmsSender: the page "SMS Message Sending": one message to the number in the target number box,
// or, with group sending, one to each number of the list in turn. Each message is one frame on
// the serial line; the modem's report on it (or, when it is late, the step timer) moves a group
// run on. Blocks that are no report (a message the modem received) go to the log.

#include "sms/SmsTextLogger.h"

#include <QObject>
#include <QString>

class IFeedback;
class IFormView;
class ILink;
class QTimer;
struct ProgramState;

class SmsSender final : public QObject, public ISmsReplyHandler
{
    Q_OBJECT
public:
    static constexpr int kMinIntervalSeconds = 2;

    // serial: the serial link, whatever the road of the settings. step: Timer5.
    SmsSender(ProgramState& state, IFormView& form, IFeedback& feedback, ILink& serial,
              QTimer& step, QObject* parent = nullptr);

    void Send(); // the Send button
    void Stop(); // the Stop button
    void Tick(); // Timer5

    // A block that arrived outside the device operations.
    void handleSmsReply(const QByteArray& block) override;

    // A message or a run is waiting for its report.
    [[nodiscard]] bool running() const { return m_running; }

private:
    [[nodiscard]] bool groupSend() const;
    [[nodiscard]] QString pick(const QString& en, const QString& cn) const;
    // Frames and writes the message to the number in the box; false when it cannot be framed
    // (the user has been told, and the run is over).
    bool sendOne();
    void lock(bool locked);
    void next();
    void completed();
    void stopped();
    void endRun();

    ProgramState& m_state;
    IFormView& m_form;
    IFeedback& m_feedback;
    ILink& m_serial;
    QTimer& m_step;
    SmsTextLogger m_text;
    bool m_running = false;
    QString m_sentTo; // the number of the message last written
};
