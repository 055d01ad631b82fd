/*
 * Writes each block the modem sends on its own to the log pane as a heading, the bytes decoded
 * from GBK, and the same bytes in hex, skipping reports on sent messages.
 */
#include "sms/SmsTextLogger.h"

#include "core/Conversions.h"
#include "core/Feedback.h"
#include "core/GlobleVar.h"
#include "store/CodePage.h"

SmsTextLogger::SmsTextLogger(const ProgramState& state, IFeedback& feedback)
    : m_state(state)
    , m_feedback(feedback)
{}

void SmsTextLogger::handleSmsReply(const QByteArray& block)
{
    if (block.startsWith('\x7B'))
        return;
    m_feedback.appendLog(
        m_state.pick(QStringLiteral("Recieved:"), QStringLiteral("收到信息如下：")));
    // The pane is emptied once it passes 100 lines, which keeps it bounded.
    if (m_feedback.logLines().size() > kMaxLogLines)
        m_feedback.clearLog();
    m_feedback.appendLog(QStringLiteral("(ASCII:)") + CodePage::fromAnsi(block));
    m_feedback.appendLog(QStringLiteral("(HEX:)") + Conversions::BytesToHex(block, true));
}
