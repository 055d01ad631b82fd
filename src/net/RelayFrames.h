#pragma once
// RelayFrames: the bytes the tool exchanges with the relay server besides the DTU's own frames:
// the heartbeat it sends, the envelope in front of every payload, and the two answers of the relay
// it recognises by their content (the heartbeat answer and the online-check answer).

#include <QByteArray>
#include <QString>

struct ProgramState;

namespace RelayFrames {

// The payload of an online check.
inline const QByteArray kCheckOnline = QByteArrayLiteral("CheckOnLine?");

// A8 80, local ID, local zone, 02 00, sum of the 19 bytes before it.
[[nodiscard]] QByteArray HeartbeatFrame(const ProgramState& state);
// A8 83, local ID, 00 00 00 01, target GPRS ID, sum of the 28 bytes before it. The payload follows
// it and is not covered by the sum.
[[nodiscard]] QByteArray NetworkEnvelope(const ProgramState& state);
// A payload as it travels: behind the envelope, or alone when ISendProtocol is not 0.
[[nodiscard]] QByteArray SendData(const ProgramState& state, const QByteArray& payload);

enum class AnswerKind
{
    Heartbeat,   // A8 80, our local ID and zone, 03
    OnlineCheck, // A8 80, a DTU's ID, "FFFF", 05, status
    Other,       // everything else: data for the reply dispatcher
};

struct Answer
{
    AnswerKind kind = AnswerKind::Other;
    QString id;          // the DTU of an online-check answer
    bool online = false; // its status byte is not 00
};

// What one chunk from the relay is, read at the fixed offsets of the two answers. A chunk too
// short to hold the bytes a rule examines is not that answer.
[[nodiscard]] Answer Recognise(const QByteArray& chunk, const ProgramState& state);

} // namespace RelayFrames
