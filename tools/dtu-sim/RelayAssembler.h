#pragma once
// RelayAssembler: cuts the byte stream a relay receives from the tool into messages, by their
// known lengths, however TCP splits or merges them: heartbeats (A8 80, 20 bytes), envelopes
// (A8 83, 29 bytes) with the payload behind them, and payloads sent bare (a network command frame
// A8 81 ..., or the 12 characters "CheckOnLine?").

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace dtusim {

enum class RelayTransport
{
    Tcp,
    Udp,
};

struct RelayMessage
{
    enum class Kind
    {
        Heartbeat,   // A8 80 ID zone 02 00 checksum
        OnlineCheck, // "CheckOnLine?", enveloped or bare
        Command,     // a network command frame, enveloped or bare, its tag list included
        // An envelope whose payload is none of the above, or a command frame whose command byte
        // is unknown: the length of what follows cannot be told, so only the envelope or the
        // frame head (19 bytes) is taken.
        Unreadable,
        Noise, // bytes that start no message, or a message cut off: dropped
    };

    Kind kind = Kind::Noise;
    QByteArray bytes;        // as received, the envelope included
    qsizetype payloadAt = 0; // 29 behind an envelope, 0 for a bare payload
    // Filled in by whoever received the bytes.
    RelayTransport transport = RelayTransport::Tcp;
    QString peer; // address:port of the sender

    [[nodiscard]] bool isEnveloped() const { return payloadAt > 0; }
    // The command frame or "CheckOnLine?" without the envelope.
    [[nodiscard]] QByteArray payload() const { return bytes.mid(payloadAt); }
};

class RelayAssembler
{
public:
    static constexpr qsizetype kHeartbeatLength = 20;
    static constexpr qsizetype kEnvelopeLength = 29;
    static constexpr qsizetype kCommandHeadLength = 19; // A8 81, ID, zone, command, zone flag

    void append(QByteArrayView bytes) { m_buffer.append(bytes); }
    void clear() { m_buffer.clear(); }
    [[nodiscard]] bool isEmpty() const { return m_buffer.isEmpty(); }
    [[nodiscard]] qsizetype pending() const { return m_buffer.size(); }

    // The next item, or nothing while the bytes so far end inside a message.
    [[nodiscard]] std::optional<RelayMessage> next() { return take(false); }
    // True when the bytes so far are a read (command 0x80) whose end cannot be told yet: they end
    // right after its checksum, or inside a tag list other than the two the tool reads groups
    // with (whose lengths are known). More of it may still be on its way.
    [[nodiscard]] bool awaitsTagList() const;
    // For when nothing more belongs to the bytes pending (a datagram ended, or the tool paused):
    // the next item, a read without a tag list taken as a read-all and an unfinished message
    // given up as noise. Nothing once the buffer is empty.
    [[nodiscard]] std::optional<RelayMessage> finish() { return take(true); }

private:
    // How much of the buffer, from a given offset, the payload or frame there takes.
    struct Span
    {
        enum class State
        {
            Partial, // more bytes are needed to tell
            Known,   // length bytes make it whole
            Unknown, // no length can be told; length bytes (maybe 0) are taken all the same
        };
        State state = State::Partial;
        qsizetype length = 0;
        RelayMessage::Kind kind = RelayMessage::Kind::Unreadable;
    };

    [[nodiscard]] std::optional<RelayMessage> take(bool atEnd);
    [[nodiscard]] std::optional<RelayMessage> takeMessage(qsizetype payloadAt, const Span& span,
                                                          bool atEnd);
    [[nodiscard]] Span payloadSpan(qsizetype at, bool atEnd) const;
    [[nodiscard]] Span commandSpan(qsizetype at, bool atEnd) const;
    [[nodiscard]] RelayMessage cut(RelayMessage::Kind kind, qsizetype count,
                                   qsizetype payloadAt = 0);
    [[nodiscard]] RelayMessage noise();
    [[nodiscard]] quint8 at(qsizetype i) const { return quint8(m_buffer.at(i)); }

    QByteArray m_buffer;
};

} // namespace dtusim
