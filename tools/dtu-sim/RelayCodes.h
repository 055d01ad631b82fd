#pragma once
// RelayCodes: the bytes of the network dialogue between the tool, the relay and the DTU behind
// it, where the relay's assembler and its responder both read them.

#include <QByteArrayView>
#include <QtGlobal>

namespace dtusim::relay {

// Every message on the network begins with this byte; the next one tells its type.
constexpr char kMark = char(0xA8);

namespace Type {
constexpr quint8 Heartbeat = 0x80; // also the relay's heartbeat and online-check answers
constexpr quint8 Command = 0x81;   // also the DTU's answers
constexpr quint8 Envelope = 0x83;
} // namespace Type

// Byte 18 of an A8 80 message.
namespace Beat {
constexpr quint8 Heartbeat = 0x02;
constexpr quint8 HeartbeatAnswer = 0x03;
constexpr quint8 OnlineCheckAnswer = 0x05;
} // namespace Beat

// Byte 18 of a command frame from the tool.
namespace Command {
constexpr quint8 Read = 0x80; // all parameters, or those of the tag list after the checksum
constexpr quint8 Set = 0x81;
constexpr quint8 Restore = 0x82;
constexpr quint8 Restart = 0x9A;
constexpr quint8 IoSet = 0x04;
constexpr quint8 IoRead = 0x06;
} // namespace Command

// Byte 18 of the DTU's answer.
namespace Reply {
constexpr quint8 Parameters = 0x81;
constexpr quint8 Accepted = 0xA0;
constexpr quint8 Refused = 0xA1;
constexpr quint8 IoSet = 0x05;
constexpr quint8 IoRead = 0x07;
} // namespace Reply

// Positions, counted from 0, within the frames.
constexpr qsizetype kIdAt = 2; // the 11 characters of an ID, in every message
constexpr qsizetype kIdLength = 11;
constexpr qsizetype kZoneAt = 13;
constexpr qsizetype kZoneLength = 4;
constexpr qsizetype kCodeAt = 17; // heartbeat byte, command or reply code
constexpr qsizetype kDataAt = 19; // what follows the zone flag of a command frame
constexpr qsizetype kEnvelopeKindAt = 13;
constexpr qsizetype kEnvelopeTargetAt = 17;

constexpr QByteArrayView kOnlineCheck{"CheckOnLine?"};
// Bytes 14-17 of every envelope the tool sends.
constexpr char kEnvelopeKindBytes[] = {0x00, 0x00, 0x00, 0x01};
constexpr QByteArrayView kEnvelopeKind = QByteArrayView::fromArray(kEnvelopeKindBytes);
// The zone of an online-check answer.
constexpr QByteArrayView kOnlineCheckZone{"FFFF"};

// The last byte of every frame on the network: the sum of the bytes before it, mod 256.
[[nodiscard]] inline quint8 checksum(QByteArrayView bytes)
{
    unsigned sum = 0;
    for (const char c : bytes)
        sum += quint8(c);
    return quint8(sum & 0xFF);
}

} // namespace dtusim::relay
