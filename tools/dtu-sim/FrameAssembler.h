#pragma once
// FrameAssembler: cuts the byte stream a device receives into search bursts, command frames
// (7B cmd LH LL payload 7C, assembled by their own length) and SMS frames, however the stream is
// split into reads.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

namespace dtusim {

// How a frame that starts with 0x7B is read.
enum class Framing
{
    Commands,    // 7B cmd LH LL payload 7C
    SmsMessages, // 7B L number mH mL content 7D; a mode switch 7B 99 00 01 mm 7C still counts
};

struct ReceivedFrame
{
    enum class Kind
    {
        SearchBurst,   // ten equal bytes 0xAA or 0xBB
        Command,       // a whole command frame
        BrokenCommand, // a command head whose end byte is not 0x7C where its length puts it
        SmsMessage,    // a whole SMS frame
        BrokenSms,     // an SMS head whose end byte is not 0x7D where its lengths put it
        Noise,         // bytes that start nothing
    };

    Kind kind = Kind::Noise;
    // The whole frame; for a broken one only its head (7B cmd LH LL, or 7B L).
    QByteArray bytes;
};

class FrameAssembler
{
public:
    static constexpr int kBurstLength = 10;
    static constexpr char kStart = 0x7B;
    static constexpr char kCommandEnd = 0x7C;
    static constexpr char kSmsEnd = 0x7D;

    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    void clear() { m_buffer.clear(); }
    [[nodiscard]] bool isEmpty() const { return m_buffer.isEmpty(); }
    [[nodiscard]] qsizetype pending() const { return m_buffer.size(); }

    // The next complete item, or nothing while the bytes so far end inside one. A broken frame
    // gives up only its start byte, so a good frame that follows it is still found.
    [[nodiscard]] std::optional<ReceivedFrame> next(Framing framing);

private:
    [[nodiscard]] std::optional<ReceivedFrame> takeBurst();
    [[nodiscard]] std::optional<ReceivedFrame> takeCommand();
    [[nodiscard]] std::optional<ReceivedFrame> takeSms();
    [[nodiscard]] ReceivedFrame take(ReceivedFrame::Kind kind, qsizetype count);
    [[nodiscard]] ReceivedFrame broken(ReceivedFrame::Kind kind, qsizetype headSize);

    QByteArray m_buffer;
};

} // namespace dtusim
