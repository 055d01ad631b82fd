/*
 * Cuts a growing buffer into items one at a time. next() looks at the first byte and hands off to
 * the burst, command or SMS reader, and each reader returns nothing until its whole item is
 * buffered. Consumed bytes are removed from the front, so the next call starts at the following
 * item.
 */
#include "FrameAssembler.h"

namespace dtusim {

namespace {

bool isBurstByte(char c)
{
    return quint8(c) == 0xAA || quint8(c) == 0xBB;
}

bool startsItem(char c)
{
    return c == FrameAssembler::kStart || isBurstByte(c);
}

constexpr quint8 kModeSwitch = 0x99;

} // namespace

// Removes exactly the bytes it returns.
ReceivedFrame FrameAssembler::take(ReceivedFrame::Kind kind, qsizetype count)
{
    ReceivedFrame frame{kind, m_buffer.left(count)};
    m_buffer.remove(0, count);
    return frame;
}

// Returns the head but drops only the start byte, so the next scan resumes at the byte after it.
ReceivedFrame FrameAssembler::broken(ReceivedFrame::Kind kind, qsizetype headSize)
{
    ReceivedFrame frame{kind, m_buffer.left(headSize)};
    m_buffer.remove(0, 1);
    return frame;
}

std::optional<ReceivedFrame> FrameAssembler::next(Framing framing)
{
    if (m_buffer.isEmpty())
        return std::nullopt;
    const char first = m_buffer.at(0);
    if (isBurstByte(first))
        return takeBurst();
    if (first == kStart) {
        if (framing == Framing::Commands)
            return takeCommand();
        // Under SMS framing the second byte decides between a mode-switch command and an SMS
        // frame, so a lone 7B waits for more bytes.
        if (m_buffer.size() < 2)
            return std::nullopt;
        return quint8(m_buffer.at(1)) == kModeSwitch ? takeCommand() : takeSms();
    }
    // Noise runs up to the next byte that could start an item, or to the end of the buffer.
    qsizetype run = 1;
    while (run < m_buffer.size() && !startsItem(m_buffer.at(run)))
        ++run;
    return take(ReceivedFrame::Kind::Noise, run);
}

std::optional<ReceivedFrame> FrameAssembler::takeBurst()
{
    const char byte = m_buffer.at(0);
    qsizetype run = 1;
    // For example, AA AA 7B gives the two AA bytes as noise and then a command; an eleventh AA
    // after a full burst starts a new run.
    while (run < m_buffer.size() && run < kBurstLength && m_buffer.at(run) == byte)
        ++run;
    if (run == kBurstLength)
        return take(ReceivedFrame::Kind::SearchBurst, run);
    if (run == m_buffer.size())
        return std::nullopt; // the rest of the burst may be in the next read
    return take(ReceivedFrame::Kind::Noise, run);
}

std::optional<ReceivedFrame> FrameAssembler::takeCommand()
{
    constexpr qsizetype kHead = 4;
    if (m_buffer.size() < kHead)
        return std::nullopt;
    const qsizetype payload = (qsizetype(quint8(m_buffer.at(2))) << 8) | quint8(m_buffer.at(3));
    // For example, 7B 94 00 02 t1 t2 7C has a payload of 2 and a total of 7.
    const qsizetype total = kHead + payload + 1;
    if (m_buffer.size() < total)
        return std::nullopt;
    if (m_buffer.at(total - 1) != kCommandEnd)
        return broken(ReceivedFrame::Kind::BrokenCommand, kHead);
    return take(ReceivedFrame::Kind::Command, total);
}

std::optional<ReceivedFrame> FrameAssembler::takeSms()
{
    // 7B, L (data type in the top two bits when the tool's "new version" is on), the number,
    // two bytes of content length, the content, 7D.
    const qsizetype numberLength = quint8(m_buffer.at(1)) & 0x3F;
    const qsizetype contentAt = 2 + numberLength + 2;
    if (m_buffer.size() < contentAt)
        return std::nullopt;
    // The content length is the two bytes just before contentAt, big-endian.
    const qsizetype content =
        (qsizetype(quint8(m_buffer.at(contentAt - 2))) << 8) | quint8(m_buffer.at(contentAt - 1));
    const qsizetype total = contentAt + content + 1;
    if (m_buffer.size() < total)
        return std::nullopt;
    if (m_buffer.at(total - 1) != kSmsEnd)
        return broken(ReceivedFrame::Kind::BrokenSms, 2);
    return take(ReceivedFrame::Kind::SmsMessage, total);
}

} // namespace dtusim
