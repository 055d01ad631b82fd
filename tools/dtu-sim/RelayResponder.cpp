/*
 * Turns whole relay messages into answers. respond() records each message that is not noise and
 * sorts it by kind: heartbeats and online checks get answered here, and command frames go to
 * forward(). forward() checks the envelope and the addressee before actOnFrame() acts on the DTU's
 * parameters and outputs. Every answer is kMark, a type byte, an ID and zone, an answer code, then
 * a zero byte, a level or reply data, and is closed by withChecksum(). The state kept between
 * calls is the knobs, the two output levels and the message list. The DTU's parameters are read
 * afresh for each message, so a changed ID counts from the next one.
 */
#include "RelayResponder.h"

#include "RelayCodes.h"
#include "TagTable.h"
#include "core/Conversions.h"

namespace dtusim {

namespace {

using namespace relay;

QString hex(QByteArrayView bytes)
{
    // Console form of a byte run: the Conversions::BytesToHex text with whitespace at both ends
    // cut off by trimmed().
    return Conversions::BytesToHex(bytes, true).trimmed();
}

QString hexByte(quint8 value)
{
    return hex(QByteArray(1, char(value)));
}

QByteArray withChecksum(QByteArray bytes)
{
    // The checksum covers every byte already in the array and becomes its last byte; the answers
    // below are built without it and closed here.
    bytes.append(char(checksum(bytes)));
    return bytes;
}

// An ID that differs from the given one in every character: each moved on by one, 9 to 0.
QByteArray otherId(const QByteArray& id)
{
    // Example: 13800000000 becomes 24911111111. Characters are moved on by their byte value, so
    // any character other than '9' goes to the next byte value, digit or not.
    QByteArray out = id;
    for (char& c : out)
        c = c == '9' ? '0' : char(quint8(c) + 1);
    return out;
}

// An output takes any level other than 0 as high, as a driver pin would.
quint8 pinLevel(char requested)
{
    // Example: an IO set asking for 07 leaves the pin at 1; only an exact 00 gives 0.
    return requested == 0 ? 0 : 1;
}

struct CommandName
{
    quint8 command;
    const char* name;
};
// Searched entry by entry by describe(); a code not listed keeps the generic "command" text with
// its code in hex.
constexpr CommandName kCommandNames[] = {
    {Command::Read, "read all"},   {Command::Set, "set"},      {Command::Restore, "restore"},
    {Command::Restart, "restart"}, {Command::IoSet, "IO set"}, {Command::IoRead, "IO read"},
};

} // namespace

RelayResponder::RelayResponder(DeviceSimulator& dtu, QObject* parent)
    : QObject(parent)
    , m_dtu(dtu)
{}

QByteArray RelayResponder::dtuId() const
{
    // Read from the DTU's parameter store at every call, so a set or restore that rewrites
    // kGprsIdTag changes the ID the relay routes by from the next message on; a missing value
    // gives an empty array.
    return m_dtu.parameters(DeviceKind::Dtu).value(kGprsIdTag).value_or(QByteArray());
}

QByteArray RelayResponder::dtuZone() const
{
    // Same source as dtuId(), under kZoneTag; it fills the head of every command reply.
    return m_dtu.parameters(DeviceKind::Dtu).value(kZoneTag).value_or(QByteArray());
}

bool RelayResponder::isDtuOnline() const
{
    // Power comes from the DTU itself and the offline knob from this responder; either one alone
    // takes the DTU off the relay.
    return m_dtu.isPoweredOn() && !m_knobs.offline;
}

QString RelayResponder::describe(const RelayMessage& message)
{
    using Kind = RelayMessage::Kind;
    // Heartbeats and noise return their words at once; every other kind reaches the end, where ",
    // bare" is added when it came without an envelope.
    QString what;
    switch (message.kind) {
    case Kind::Heartbeat:
        return QStringLiteral("heartbeat");
    case Kind::OnlineCheck:
        what = QStringLiteral("online check");
        break;
    case Kind::Command: {
        const QByteArray frame = message.payload();
        const quint8 command = quint8(frame.at(kCodeAt));
        what = QStringLiteral("command %1").arg(hexByte(command));
        for (const CommandName& entry : kCommandNames) {
            if (entry.command == command)
                what = QString::fromLatin1(entry.name);
        }
        // A read frame ends with its checksum at kDataAt, and any byte after that is a tag list.
        // So a read of kDataAt + 2 bytes or more is a group read, not a read-all.
        if (command == Command::Read && frame.size() > kDataAt + 1)
            what = QStringLiteral("group read");
        break;
    }
    case Kind::Unreadable:
        what = QStringLiteral("unreadable");
        break;
    case Kind::Noise:
        return QStringLiteral("noise");
    }
    // Example: a read-all sent without an envelope reads "read all, bare".
    return message.isEnveloped() ? what : what + QStringLiteral(", bare");
}

QByteArray RelayResponder::respond(const RelayMessage& message)
{
    using Kind = RelayMessage::Kind;
    // Noise is only noted. It is neither recorded nor signalled as a message, so messages() leaves
    // it out.
    if (message.kind == Kind::Noise) {
        Q_EMIT noted(QStringLiteral("dropped %1 bytes that start no message: %2")
                         .arg(message.bytes.size())
                         .arg(hex(message.bytes)));
        return {};
    }
    // Recorded and signalled before any answer is made, so listeners see messageReceived ahead of
    // answered, and a message that gets no answer is still in the list.
    m_messages.append(message);
    Q_EMIT messageReceived(message);

    QByteArray answer;
    switch (message.kind) {
    case Kind::Heartbeat:
        answer = answerHeartbeat(message.bytes);
        break;
    case Kind::OnlineCheck:
        answer = answerOnlineCheck(message);
        break;
    case Kind::Command:
        answer = forward(message);
        break;
    case Kind::Unreadable:
        // Unreadable messages get only a note; for a bare one it names the byte at kCodeAt that
        // matched no command.
        Q_EMIT noted(message.isEnveloped()
                         ? QStringLiteral("the envelope carries neither a command frame nor "
                                          "CheckOnLine?: no answer")
                         : QStringLiteral("unknown command %1: no answer")
                               .arg(hexByte(quint8(message.bytes.at(kCodeAt)))));
        break;
    case Kind::Noise:
        break;
    }
    // Every refusal above comes back empty, so an empty answer means no reply and skips the silent
    // note.
    if (answer.isEmpty())
        return {};
    // Silence is applied after the work is done: a set or restart has already changed the DTU,
    // only its answer is withheld, and answered is not emitted.
    if (m_knobs.silent) {
        Q_EMIT noted(QStringLiteral("silent: %1 not sent").arg(hex(answer)));
        return {};
    }
    Q_EMIT answered(answer, message);
    return answer;
}

QByteArray RelayResponder::answerHeartbeat(const QByteArray& heartbeat)
{
    const qsizetype last = heartbeat.size() - 1;
    // A message with another code byte is not answered at all, and its checksum is never looked
    // at.
    if (quint8(heartbeat.at(kCodeAt)) != Beat::Heartbeat) {
        Q_EMIT noted(QStringLiteral("A8 80 with byte 18 %1 instead of 02: no answer")
                         .arg(hexByte(quint8(heartbeat.at(kCodeAt)))));
        return {};
    }
    const quint8 expected = checksum(QByteArrayView(heartbeat).first(last));
    if (quint8(heartbeat.at(last)) != expected) {
        Q_EMIT noted(QStringLiteral("heartbeat checksum %1, should be %2: no answer")
                         .arg(hexByte(quint8(heartbeat.at(last))), hexByte(expected)));
        return {};
    }
    // The ID and zone are echoed from the heartbeat itself, not taken from the DTU's parameters.
    // So any client's heartbeat is answered with that client's own ID unless the wrong-ID knob
    // alters it.
    QByteArray id = heartbeat.mid(kIdAt, kIdLength);
    if (m_knobs.wrongHeartbeatId) {
        id = otherId(id);
        Q_EMIT noted(QStringLiteral("answering the heartbeat with the wrong ID %1")
                         .arg(QString::fromLatin1(id)));
    }
    QByteArray answer;
    answer.append(kMark).append(char(Type::Heartbeat));
    answer.append(id).append(heartbeat.mid(kZoneAt, kZoneLength));
    // Beat::HeartbeatAnswer is followed by a zero byte, then the checksum.
    answer.append(char(Beat::HeartbeatAnswer)).append('\0');
    return withChecksum(answer);
}

bool RelayResponder::isEnvelopeSound(const RelayMessage& message)
{
    // The envelope is every byte before payloadAt, and its own last byte is its checksum over the
    // bytes before it.
    const QByteArrayView envelope = QByteArrayView(message.bytes).first(message.payloadAt);
    const qsizetype last = envelope.size() - 1;
    const quint8 expected = checksum(envelope.first(last));
    if (quint8(envelope.at(last)) != expected) {
        Q_EMIT noted(QStringLiteral("envelope checksum %1, should be %2: dropped")
                         .arg(hexByte(quint8(envelope.at(last))), hexByte(expected)));
        return false;
    }
    const QByteArrayView kind = envelope.sliced(kEnvelopeKindAt, kEnvelopeKind.size());
    // A wrong kind field is only noted and the envelope still counts as sound, so only a bad
    // checksum makes callers drop the message.
    if (kind != kEnvelopeKind)
        Q_EMIT noted(QStringLiteral("envelope bytes 14-17 are %1, not 00 00 00 01").arg(hex(kind)));
    return true;
}

QByteArray RelayResponder::answerOnlineCheck(const RelayMessage& message)
{
    QByteArray target;
    if (message.isEnveloped()) {
        if (!isEnvelopeSound(message))
            return {};
        target = message.bytes.mid(kEnvelopeTargetAt, kIdLength);
    } else {
        // Sent bare, the question names no DTU: it is taken as one about the DTU here.
        target = dtuId();
        Q_EMIT noted(QStringLiteral("a bare online check: answered for the DTU behind the relay"));
    }
    // A check for an ID other than this DTU's is still answered: with 00, echoing the asked-for
    // ID. A bare check always names this DTU, so only power and the offline knob decide it.
    const bool online = target == dtuId() && isDtuOnline();
    QByteArray answer;
    answer.append(kMark).append(char(Type::Heartbeat));
    // The zone field is the fixed kOnlineCheckZone, not the DTU's zone.
    answer.append(target).append(kOnlineCheckZone);
    answer.append(char(Beat::OnlineCheckAnswer)).append(char(online ? 0x01 : 0x00));
    return withChecksum(answer);
}

QByteArray RelayResponder::forward(const RelayMessage& message)
{
    const QByteArray frame = message.payload();
    // For a bare command the frame's own ID is the target; for an enveloped one it is kept only to
    // be compared with the envelope's.
    QByteArray target = frame.mid(kIdAt, kIdLength);
    if (message.isEnveloped()) {
        if (!isEnvelopeSound(message))
            return {};
        // The relay routes by the envelope; the frame inside is the DTU's business.
        const QByteArray addressee = message.bytes.mid(kEnvelopeTargetAt, kIdLength);
        if (addressee != target) {
            Q_EMIT noted(QStringLiteral("the envelope is for %1, the frame inside names %2")
                             .arg(QString::fromLatin1(addressee), QString::fromLatin1(target)));
        }
        // Routing follows the envelope even when the inner frame disagrees; actOnFrame() then acts
        // without looking at the frame's ID.
        target = addressee;
    }
    // A wrong ID and an offline DTU both end with no answer, unlike the online check, which
    // answers 00.
    if (target != dtuId()) {
        Q_EMIT noted(QStringLiteral("no DTU %1 behind the relay (the DTU here is %2): not "
                                    "forwarded")
                         .arg(QString::fromLatin1(target), QString::fromLatin1(dtuId())));
        return {};
    }
    if (!isDtuOnline()) {
        Q_EMIT noted(
            QStringLiteral("DTU %1 is offline: not forwarded").arg(QString::fromLatin1(target)));
        return {};
    }
    return actOnFrame(frame);
}

QByteArray RelayResponder::actOnFrame(const QByteArray& frame)
{
    const quint8 command = quint8(frame.at(kCodeAt));
    // The checksum ends the frame, except for a group read, whose tag list follows it.
    const qsizetype checksumAt = command == Command::Read ? kDataAt : frame.size() - 1;
    const quint8 expected = checksum(QByteArrayView(frame).first(checksumAt));
    if (quint8(frame.at(checksumAt)) != expected) {
        Q_EMIT noted(QStringLiteral("the DTU drops the frame: checksum %1, should be %2")
                         .arg(hexByte(quint8(frame.at(checksumAt))), hexByte(expected)));
        return {};
    }

    // The answer names the DTU as it was addressed, before a set or restore changes its ID.
    const QByteArray head = QByteArray(1, kMark) + char(Type::Command) + dtuId() + dtuZone();
    // Each reply is the head, the reply code, a zero byte and any data, with a checksum over all
    // of it.
    const auto reply = [&head](quint8 code, const QByteArray& data = {}) {
        return withChecksum(head + char(code) + '\0' + data);
    };
    ParameterStore& store = m_dtu.parameters(DeviceKind::Dtu);
    switch (command) {
    case Command::Read: {
        const QByteArray tags = frame.mid(kDataAt + 1);
        // An empty tag list reads every parameter, a list only those tags; the records are
        // prefixed by their byte count from encode::u16.
        const QByteArray records = tags.isEmpty() ? store.readAll() : store.read(tags);
        return reply(Reply::Parameters, encode::u16(quint32(records.size())) + records);
    }
    case Command::Set: {
        // The DTU's refuse-sets knob answers Refused without touching the store.
        if (m_dtu.knobs().refuseSets) {
            Q_EMIT noted(QStringLiteral("refusing sets"));
            return reply(Reply::Refused);
        }
        // The records start two bytes past kDataAt and stop before the last byte. For a frame of N
        // bytes that is N - kDataAt - 3 bytes, with the checksum left out.
        const QByteArray records = frame.mid(kDataAt + 2, frame.size() - kDataAt - 3);
        const ParameterStore::SetResult result = store.apply(records);
        // A storeDifferently below 0 leaves the values as applied. At 0 or more, that tag is
        // altered after each accepted set, while the reply still says Accepted.
        if (!result.accepted)
            Q_EMIT noted(QStringLiteral("set refused: %1").arg(result.problem));
        else if (m_dtu.knobs().storeDifferently >= 0)
            store.alter(quint8(m_dtu.knobs().storeDifferently));
        return reply(result.accepted ? Reply::Accepted : Reply::Refused);
    }
    case Command::Restore:
        // Restore and restart always answer Accepted once the frame's checksum is good.
        store.restoreFactoryDefaults();
        return reply(Reply::Accepted);
    case Command::Restart:
        m_dtu.restartFromNetwork();
        return reply(Reply::Accepted);
    case Command::IoSet: {
        const char pin5 = frame.at(kDataAt);
        const char pin8 = frame.at(kDataAt + 1);
        // Levels above 1 are only noted, and pinLevel() maps them to high. Example: 00 05 leaves
        // pin 5 low and pin 8 high and answers 00 01.
        if (quint8(pin5) > 1 || quint8(pin8) > 1) {
            Q_EMIT noted(QStringLiteral("IO set asks for levels %1: taken as high")
                             .arg(hex(frame.mid(kDataAt, 2))));
        }
        m_outputPin5 = pinLevel(pin5);
        m_outputPin8 = pinLevel(pin8);
        return reply(Reply::IoSet, QByteArray(1, char(m_outputPin5)) + char(m_outputPin8));
    }
    case Command::IoRead:
        // Input levels go out straight from the knobs with no mapping, so they are reported
        // exactly as set.
        return reply(Reply::IoRead,
                     QByteArray(1, char(m_knobs.inputPin6)) + char(m_knobs.inputPin10));
    default:
        return {}; // the assembler gives unknown commands as unreadable
    }
}

} // namespace dtusim
