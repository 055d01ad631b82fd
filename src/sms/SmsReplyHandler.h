#pragma once
// SmsReplyHandler: what the tool does with a block that arrives outside the device operations:
// the SMS modem's report on a sent message, or text it passes on (a received message).

#include <QByteArray>

class IFeedback;
struct ProgramState;

class ISmsReplyHandler
{
public:
    virtual ~ISmsReplyHandler() = default;
    virtual void handleSmsReply(const QByteArray& block) = 0;
};

// Shows text from the modem in the log pane; the report on a sent message (a block beginning with
// 0x7B) belongs to the SMS sending and is left to it.
class SmsTextLogger final : public ISmsReplyHandler
{
public:
    static constexpr int kMaxLogLines = 100;

    SmsTextLogger(const ProgramState& state, IFeedback& feedback);
    void handleSmsReply(const QByteArray& block) override;

private:
    const ProgramState& m_state;
    IFeedback& m_feedback;
};
