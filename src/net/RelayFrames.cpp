/*
 * Builds the heartbeat and the envelope from fixed marks, the local or target IDs as Latin-1 bytes
 * and a trailing sum, and reads relay chunks at fixed offsets. SendData decides by ISendProtocol
 * whether the envelope goes in front of a payload. Recognise matches the heartbeat answer against
 * the current LocalID and LocalZone, the same fields the heartbeat was built from, so changing
 * them between sending and answering makes that answer count as Other.
 */
#include "net/RelayFrames.h"

#include "core/Conversions.h"
#include "core/GlobleVar.h"

namespace RelayFrames {

namespace {

constexpr char kRelayMark = char(0xA8);
constexpr char kAnswerMark = char(0x80);
constexpr char kEnvelopeMark = char(0x83);
constexpr char kHeartbeat = 0x02;
constexpr char kHeartbeatAnswer = 0x03;
constexpr char kOnlineCheckAnswer = 0x05;

// Byte positions (from 0) of the answers: ID 2..12, zone 13..16, kind 17, status 18.
constexpr qsizetype kIdAt = 2;
constexpr qsizetype kIdLength = 11;
constexpr qsizetype kZoneAt = 13;
constexpr qsizetype kZoneLength = 4;
constexpr qsizetype kKindAt = 17;
constexpr qsizetype kStatusAt = 18;

// The IDs and zones are digits; they travel one byte per character, as the frames to the DTU do.
QByteArray ascii(const QString& text)
{
    return text.toLatin1();
}

QByteArray withChecksum(QByteArray bytes)
{
    // The sum covers every byte already in the frame, so it must be appended last; the char cast
    // keeps a single byte of it.
    bytes.append(char(Conversions::SumChecksum(bytes)));
    return bytes;
}

} // namespace

QByteArray HeartbeatFrame(const ProgramState& state)
{
    QByteArray frame;
    frame.append(kRelayMark).append(kAnswerMark);
    frame.append(ascii(state.LocalID)).append(ascii(state.LocalZone));
    // With an 11-digit ID and a 4-digit zone the summed part is 2 + 11 + 4 + 2 = 19 bytes.
    frame.append(kHeartbeat).append('\0');
    return withChecksum(std::move(frame));
}

QByteArray NetworkEnvelope(const ProgramState& state)
{
    QByteArray envelope;
    envelope.append(kRelayMark).append(kEnvelopeMark);
    envelope.append(ascii(state.LocalID));
    // The explicit length 4 is needed: without it the const char* constructor stops at the first
    // zero byte and nothing would be appended. Summed part: 2 + 11 + 4 + 11 = 28 bytes.
    envelope.append(QByteArray("\x00\x00\x00\x01", 4));
    envelope.append(ascii(state.TargetGPRSID));
    return withChecksum(std::move(envelope));
}

QByteArray SendData(const ProgramState& state, const QByteArray& payload)
{
    if (state.ISendProtocol != 0)
        return payload;
    return NetworkEnvelope(state) + payload;
}

Answer Recognise(const QByteArray& chunk, const ProgramState& state)
{
    // A chunk of 17 bytes or fewer has no kind byte at offset 17 and is Other.
    if (chunk.size() <= kKindAt || chunk[0] != kRelayMark || chunk[1] != kAnswerMark)
        return {};
    const QByteArray id = chunk.mid(kIdAt, kIdLength);
    const QByteArray zone = chunk.mid(kZoneAt, kZoneLength);
    const char kind = chunk[kKindAt];
    if (kind == kHeartbeatAnswer && id == ascii(state.LocalID) && zone == ascii(state.LocalZone))
        return {AnswerKind::Heartbeat, {}, false};
    // An online-check answer also needs its status byte at offset 18, so it must be at least 19
    // bytes long.
    if (kind == kOnlineCheckAnswer && zone == "FFFF" && chunk.size() > kStatusAt)
        return {AnswerKind::OnlineCheck, QString::fromLatin1(id), chunk[kStatusAt] != '\0'};
    return {};
}

} // namespace RelayFrames
