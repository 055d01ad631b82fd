#include "RelayAssembler.h"

#include "RelayCodes.h"

#include <algorithm>

namespace dtusim {

namespace {

using relay::kMark;
using relay::kOnlineCheck;
namespace Command = relay::Command;
namespace Type = relay::Type;

constexpr qsizetype kChecksumOnlyLength = 20;
constexpr qsizetype kIoSetLength = 22;

// The two tag lists the tool reads groups with: 83 50 .. 5F, and 60 .. 6F. The first tag tells
// which one follows the checksum of a read, and so where it ends without waiting for more.
struct TagList
{
    quint8 first;
    qsizetype length;
};
constexpr TagList kTagLists[] = {{0x83, 17}, {0x60, 16}};

bool startsMessage(char c)
{
    return c == kMark || c == kOnlineCheck.front();
}

} // namespace

RelayMessage RelayAssembler::cut(RelayMessage::Kind kind, qsizetype count, qsizetype payloadAt)
{
    RelayMessage message;
    message.kind = kind;
    message.bytes = m_buffer.left(count);
    message.payloadAt = payloadAt;
    m_buffer.remove(0, count);
    return message;
}

RelayMessage RelayAssembler::noise()
{
    // Up to the next byte that may start a message; the first byte is given up in any case, so
    // a head that led nowhere is not read again.
    qsizetype run = 1;
    while (run < m_buffer.size() && !startsMessage(m_buffer.at(run)))
        ++run;
    return cut(RelayMessage::Kind::Noise, run);
}

RelayAssembler::Span RelayAssembler::commandSpan(qsizetype from, bool atEnd) const
{
    using State = Span::State;
    const qsizetype have = m_buffer.size() - from;
    if (have < kCommandHeadLength)
        return {State::Partial};
    const auto known = [](qsizetype length) {
        return Span{State::Known, length, RelayMessage::Kind::Command};
    };
    switch (at(from + relay::kCodeAt)) {
    case Command::Set: {
        // LH LL, the records, the checksum
        if (have < kCommandHeadLength + 2)
            return {State::Partial};
        const qsizetype records =
            (qsizetype(at(from + kCommandHeadLength)) << 8) | at(from + kCommandHeadLength + 1);
        return known(kCommandHeadLength + 2 + records + 1);
    }
    case Command::Read: {
        // The checksum, then, for a read of chosen tags, the tag list it does not cover.
        if (have < kChecksumOnlyLength)
            return {State::Partial};
        if (have == kChecksumOnlyLength)
            return atEnd ? known(kChecksumOnlyLength) : Span{State::Partial};
        const quint8 first = at(from + kChecksumOnlyLength);
        for (const TagList& list : kTagLists) {
            if (first == list.first)
                return known(kChecksumOnlyLength + list.length);
        }
        // Any other list runs up to the next message; while it runs to the end of the bytes so
        // far, more of it may follow.
        qsizetype end = kChecksumOnlyLength;
        while (end < have && !startsMessage(m_buffer.at(from + end)))
            ++end;
        if (end == have && !atEnd)
            return {State::Partial};
        return known(end);
    }
    case Command::Restore:
    case Command::Restart:
    case Command::IoRead:
        return known(kChecksumOnlyLength);
    case Command::IoSet:
        return known(kIoSetLength); // p5 p8 checksum
    default:
        return {State::Unknown, kCommandHeadLength, RelayMessage::Kind::Unreadable};
    }
}

RelayAssembler::Span RelayAssembler::payloadSpan(qsizetype from, bool atEnd) const
{
    using State = Span::State;
    const qsizetype have = m_buffer.size() - from;
    const Span unknown{State::Unknown, 0, RelayMessage::Kind::Unreadable};
    if (have == 0)
        return atEnd ? unknown : Span{State::Partial};
    if (m_buffer.at(from) == kOnlineCheck.front()) {
        const qsizetype compared = std::min(have, kOnlineCheck.size());
        if (!kOnlineCheck.startsWith(QByteArrayView(m_buffer).sliced(from, compared)))
            return unknown;
        if (compared < kOnlineCheck.size())
            return atEnd ? unknown : Span{State::Partial};
        return {State::Known, kOnlineCheck.size(), RelayMessage::Kind::OnlineCheck};
    }
    if (m_buffer.at(from) == kMark) {
        if (have < 2)
            return atEnd ? unknown : Span{State::Partial};
        if (at(from + 1) == Type::Command)
            return commandSpan(from, atEnd);
    }
    return unknown;
}

std::optional<RelayMessage> RelayAssembler::takeMessage(qsizetype payloadAt, const Span& span,
                                                        bool atEnd)
{
    switch (span.state) {
    case Span::State::Partial:
        break;
    case Span::State::Unknown:
        return cut(span.kind, payloadAt + span.length, payloadAt);
    case Span::State::Known:
        if (m_buffer.size() >= payloadAt + span.length)
            return cut(span.kind, payloadAt + span.length, payloadAt);
        break;
    }
    if (!atEnd)
        return std::nullopt;
    return cut(RelayMessage::Kind::Noise, m_buffer.size()); // cut off: the rest never came
}

std::optional<RelayMessage> RelayAssembler::take(bool atEnd)
{
    if (m_buffer.isEmpty())
        return std::nullopt;
    // A message begun whose rest has not come (yet).
    const auto unfinished = [&]() -> std::optional<RelayMessage> {
        if (!atEnd)
            return std::nullopt;
        return cut(RelayMessage::Kind::Noise, m_buffer.size());
    };

    if (m_buffer.at(0) == kMark) {
        if (m_buffer.size() < 2)
            return unfinished();
        switch (at(1)) {
        case Type::Heartbeat:
            if (m_buffer.size() < kHeartbeatLength)
                return unfinished();
            return cut(RelayMessage::Kind::Heartbeat, kHeartbeatLength);
        case Type::Envelope:
            if (m_buffer.size() < kEnvelopeLength)
                return unfinished();
            return takeMessage(kEnvelopeLength, payloadSpan(kEnvelopeLength, atEnd), atEnd);
        case Type::Command:
            return takeMessage(0, commandSpan(0, atEnd), atEnd);
        default:
            return noise();
        }
    }
    if (m_buffer.at(0) == kOnlineCheck.front()) {
        const Span span = payloadSpan(0, atEnd);
        if (span.state != Span::State::Unknown)
            return takeMessage(0, span, atEnd);
    }
    return noise();
}

bool RelayAssembler::awaitsTagList() const
{
    // What next() left is at most one unfinished message, at the front.
    if (m_buffer.size() < 2 || m_buffer.at(0) != kMark)
        return false;
    const qsizetype from = at(1) == Type::Envelope ? kEnvelopeLength : 0;
    const qsizetype have = m_buffer.size() - from;
    return have >= kChecksumOnlyLength && at(from) == quint8(kMark) &&
           at(from + 1) == Type::Command && at(from + relay::kCodeAt) == Command::Read &&
           commandSpan(from, false).state == Span::State::Partial;
}

} // namespace dtusim
