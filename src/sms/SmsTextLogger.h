#pragma once
// SmsTextLogger: shows text from the modem in the log pane ("Recieved:", "(ASCII:)", "(HEX:)");
// the report on a sent message (a block beginning with 0x7B) belongs to the SMS sending and is
// left to it.

#include "core/SmsReplyHandler.h"

class IFeedback;
struct ProgramState;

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
