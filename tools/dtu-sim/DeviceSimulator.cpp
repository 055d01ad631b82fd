/*
 * Simulates a DTU or SMS modem on the tool's serial line. receive() logs the raw bytes and feeds
 * them to a FrameAssembler, and handle() then passes each complete item to the burst, command or
 * SMS handler. Power and setting mode decide what gets answered. A matching search burst inside
 * the search window (opened at power-on or restart) enters setting mode, and a mode switch or
 * restart moves the device between modes. Every answer goes through answer(), which applies the
 * silence, leading-noise and splitting knobs and emits the pieces with their delays, timed by an
 * IClock in milliseconds of the day.
 */
#include "DeviceSimulator.h"

#include "core/Conversions.h"
#include "store/CodePage.h"

#include <algorithm>

namespace dtusim {

namespace {

// One day in milliseconds, the period after which msecsOfDay() starts again from zero.
constexpr qint32 kDayMs = 24 * 60 * 60 * 1000;

namespace Code {
constexpr quint8 SearchAnswer = 0x90;
constexpr quint8 Set = 0x91; // also the code of a read answer
constexpr quint8 Accepted = 0x92;
constexpr quint8 Refused = 0x93;
constexpr quint8 Read = 0x94;
constexpr quint8 Restore = 0x95;
constexpr quint8 ModeSwitch = 0x99;
constexpr quint8 Restart = 0x9A;
constexpr quint8 SmsModemRestarted = 0x9B;
} // namespace Code

// Bytes as spaced hex for console notes, with surrounding whitespace trimmed.
QString hex(QByteArrayView bytes)
{
    return Conversions::BytesToHex(bytes, true).trimmed();
}

// Splits the bytes into as many near-equal pieces as asked, at least one and at most one per byte.
// For example, ten bytes in three pieces give sizes 4, 3 and 3, and empty input gives a single
// empty piece.
QList<QByteArray> splitIntoPieces(const QByteArray& bytes, int pieces)
{
    const qsizetype count = std::clamp<qsizetype>(pieces, 1, std::max<qsizetype>(1, bytes.size()));
    QList<QByteArray> out;
    qsizetype at = 0;
    for (qsizetype i = 0; i < count; ++i) {
        // The first pieces take the remainder, one byte each.
        const qsizetype size = bytes.size() / count + (i < bytes.size() % count ? 1 : 0);
        out.append(bytes.mid(at, size));
        at += size;
    }
    return out;
}

} // namespace

// The power-on timer fires once, so each powerOnAfter() schedules a single delayed powerOn().
DeviceSimulator::DeviceSimulator(QObject* parent)
    : QObject(parent)
{
    m_powerOnTimer.setSingleShot(true);
    connect(&m_powerOnTimer, &QTimer::timeout, this, &DeviceSimulator::powerOn);
}

// A null clock falls back to the simulator's own system clock, so m_clock is never null.
void DeviceSimulator::setClock(const IClock* clock)
{
    m_clock = clock ? clock : &m_systemClock;
}

qint32 DeviceSimulator::now() const
{
    return m_clock->msecsOfDay();
}

// Worked example: then 86399900 and now 100 give (100 - 86399900) % kDayMs = -86399800; adding
// kDayMs gives 200, so 200 ms have passed across midnight.
qint32 DeviceSimulator::elapsedSince(qint32 then) const
{
    // Milliseconds of the day wrap at midnight; the spans measured here are far shorter.
    return ((now() - then) % kDayMs + kDayMs) % kDayMs;
}

ParameterStore& DeviceSimulator::parameters()
{
    return parameters(m_knobs.kind);
}

const ParameterStore& DeviceSimulator::parameters() const
{
    return parameters(m_knobs.kind);
}

// Index 0 holds the DTU store and index 1 the SMS modem store, so each keeps its values when
// m_knobs.kind changes.
ParameterStore& DeviceSimulator::parameters(DeviceKind kind)
{
    return m_stores[kind == DeviceKind::Dtu ? 0 : 1];
}

const ParameterStore& DeviceSimulator::parameters(DeviceKind kind) const
{
    return m_stores[kind == DeviceKind::Dtu ? 0 : 1];
}

// Empties the frame, byte and SMS logs only; power, mode, parameters and any partial frame in the
// assembler stay as they are.
void DeviceSimulator::clearLogs()
{
    m_frames.clear();
    m_bytes.clear();
    m_smsMessages.clear();
}

// Builds 7B code LH LL payload 7C with the payload length big-endian in two bytes; for example,
// code 0x92 with no payload gives 7B 92 00 00 7C.
QByteArray DeviceSimulator::frame(quint8 code, QByteArrayView payload)
{
    QByteArray out;
    out.reserve(payload.size() + 5);
    out.append(FrameAssembler::kStart);
    out.append(char(code));
    out.append(char((payload.size() >> 8) & 0xFF));
    out.append(char(payload.size() & 0xFF));
    out.append(payload);
    out.append(FrameAssembler::kCommandEnd);
    return out;
}

// Stopping the timer keeps a pending powerOnAfter() from cycling power again. Clearing the
// assembler drops a half-received frame, and resetting m_poweredAt opens a new search window.
void DeviceSimulator::powerOn()
{
    m_powerOnTimer.stop();
    m_powered = true;
    m_settingMode = false;
    m_poweredAt = now();
    m_assembler.clear();
    Q_EMIT noted(QStringLiteral("power on"));
    Q_EMIT stateChanged();
}

// Negative delays are clamped to zero, and a later call restarts the single-shot timer, replacing
// the earlier schedule.
void DeviceSimulator::powerOnAfter(int ms)
{
    m_powerOnTimer.start(std::max(0, ms));
}

// Also cancels a pending delayed power-on.
void DeviceSimulator::powerOff()
{
    m_powerOnTimer.stop();
    m_powered = false;
    m_settingMode = false;
    m_assembler.clear();
    Q_EMIT noted(QStringLiteral("power off"));
    Q_EMIT stateChanged();
}

// A search window of zero or less never closes while the device is powered.
bool DeviceSimulator::isSearchWindowOpen() const
{
    return m_powered &&
           (m_knobs.searchWindowMs <= 0 || elapsedSince(m_poweredAt) < m_knobs.searchWindowMs);
}

// An SMS modem in work mode reads 7B frames as SMS messages; in setting mode, and on a DTU always,
// they are read as commands.
Framing DeviceSimulator::framing() const
{
    return m_knobs.kind == DeviceKind::SmsModem && !m_settingMode ? Framing::SmsMessages
                                                                  : Framing::Commands;
}

// Raw bytes are logged before framing, so noise and broken frames still show in receivedBytes().
void DeviceSimulator::receive(QByteArrayView bytes)
{
    if (!m_powered || bytes.isEmpty())
        return; // nothing reaches a device without power
    m_bytes.append(bytes);
    // The stale check runs before the new bytes are appended, so only leftovers older than
    // kStaleFrameMs are dropped, never the fresh read.
    if (!m_assembler.isEmpty() && elapsedSince(m_lastReceiveAt) > kStaleFrameMs) {
        Q_EMIT noted(
            QStringLiteral("dropped %1 bytes of an unfinished frame").arg(m_assembler.pending()));
        m_assembler.clear();
    }
    m_lastReceiveAt = now();
    m_assembler.append(bytes);
    // Each item is read under the mode the one before it left, so a mode switch followed at once
    // by another frame is honoured.
    while (const auto item = m_assembler.next(framing()))
        handle(*item);
}

// Noise and broken frames are only noted: they never enter receivedFrames() and get no answer,
// except the refusal below.
void DeviceSimulator::handle(const ReceivedFrame& item)
{
    using Kind = ReceivedFrame::Kind;
    switch (item.kind) {
    case Kind::Noise:
        Q_EMIT noted(QStringLiteral("ignored noise %1").arg(hex(item.bytes)));
        return;
    case Kind::BrokenCommand: {
        Q_EMIT noted(QStringLiteral("frame %1 ... does not end in 7C where its length says")
                         .arg(hex(item.bytes)));
        // In setting mode a broken set still gets a Refused answer; any other broken command gets
        // none.
        if (m_settingMode && quint8(item.bytes.at(1)) == Code::Set)
            answer(frame(Code::Refused));
        return;
    }
    case Kind::BrokenSms:
        Q_EMIT noted(QStringLiteral("SMS frame %1 ... does not end in 7D where its lengths say")
                         .arg(hex(item.bytes)));
        return;
    case Kind::SearchBurst:
    case Kind::Command:
    case Kind::SmsMessage:
        break;
    }
    // Whole items are logged and signalled before handling. A burst for the other kind, or a
    // command ignored in work mode, therefore still appears in receivedFrames().
    m_frames.append(item.bytes);
    Q_EMIT frameReceived(item.bytes);
    if (item.kind == Kind::SearchBurst)
        handleBurst(item.bytes);
    else if (item.kind == Kind::Command)
        handleCommand(item.bytes);
    else
        handleSms(item.bytes);
}

void DeviceSimulator::handleBurst(const QByteArray& burst)
{
    // A DTU answers bursts of 0xAA and an SMS modem answers bursts of 0xBB.
    const char ours = m_knobs.kind == DeviceKind::Dtu ? char(0xAA) : char(0xBB);
    if (burst.at(0) != ours) {
        Q_EMIT noted(QStringLiteral("a search for the other kind of device: no answer"));
        return;
    }
    if (!isSearchWindowOpen()) {
        Q_EMIT noted(QStringLiteral("search window closed (working): no answer"));
        return;
    }
    // stateChanged is emitted only on entering setting mode, not for a repeated burst.
    const bool wasSetting = m_settingMode;
    m_settingMode = true;
    if (!wasSetting)
        Q_EMIT stateChanged();
    // The answer payload is the hardware and software versions joined by a comma, converted by
    // CodePage::toAnsi.
    const QString versions = m_knobs.hardwareVersion + QLatin1Char(',') + m_knobs.softwareVersion;
    answer(frame(Code::SearchAnswer, CodePage::toAnsi(versions)));
}

void DeviceSimulator::handleCommand(const QByteArray& received)
{
    const quint8 code = quint8(received.at(1));
    // A command item is four head bytes, the payload and the end byte, so the payload is the item
    // size minus 5.
    const QByteArrayView payload = QByteArrayView(received).sliced(4, received.size() - 5);

    if (code == Code::ModeSwitch) {
        // Honoured in either mode: it is the way into setting mode without a power cycle.
        if (payload.size() != 1 || quint8(payload[0]) > 1) {
            Q_EMIT noted(QStringLiteral("mode switch to an unknown mode: no answer"));
            return;
        }
        // Mode byte 0 selects setting mode and 1 selects work mode. The reply carries the mode
        // byte in the low length position with no payload, so it is built here rather than by
        // frame().
        m_settingMode = payload[0] == 0;
        Q_EMIT stateChanged();
        const char reply[] = {FrameAssembler::kStart, char(Code::ModeSwitch), 0x00, payload[0],
                              FrameAssembler::kCommandEnd};
        answer(QByteArray(reply, sizeof reply));
        return;
    }
    if (!m_settingMode) {
        Q_EMIT noted(QStringLiteral("not in setting mode: no answer"));
        return;
    }
    switch (code) {
    // An empty payload reads every stored tag; otherwise the payload lists the tags to read.
    case Code::Read: {
        QByteArray reply = frame(Code::Set, payload.isEmpty() ? parameters().readAll()
                                                              : parameters().read(payload));
        // Only replies with more than four payload bytes are cut. The last four payload bytes are
        // removed and the end byte kept, while the length bytes still state the full payload. For
        // example, a 10-byte payload's 15-byte reply becomes 11 bytes.
        if (m_knobs.cutReadReplies && reply.size() > 9) {
            reply.remove(reply.size() - 5, 4);
            Q_EMIT noted(QStringLiteral("read reply cut: 4 bytes lost"));
        }
        answer(reply);
        return;
    }
    case Code::Set: {
        if (m_knobs.refuseSets) {
            Q_EMIT noted(QStringLiteral("refusing sets"));
            answer(frame(Code::Refused));
            return;
        }
        // apply() changes nothing unless the whole payload passes. After an accepted set,
        // storeDifferently then alters the tag it names.
        const ParameterStore::SetResult result = parameters().apply(payload);
        if (!result.accepted)
            Q_EMIT noted(QStringLiteral("set refused: %1").arg(result.problem));
        else if (m_knobs.storeDifferently >= 0)
            parameters().alter(quint8(m_knobs.storeDifferently));
        answer(frame(result.accepted ? Code::Accepted : Code::Refused));
        return;
    }
    // A restore is always answered Accepted.
    case Code::Restore:
        parameters().restoreFactoryDefaults();
        answer(frame(Code::Accepted));
        return;
    case Code::Restart:
        restart();
        return;
    default:
        Q_EMIT noted(QStringLiteral("unknown command %1: no answer").arg(hex(received.mid(1, 1))));
        return;
    }
}

// A DTU answers Accepted at once, while an SMS modem answers SmsModemRestarted after
// smsRestartDelayMs. In both cases the switch to work mode follows the emitted answer.
void DeviceSimulator::restart()
{
    if (m_knobs.kind == DeviceKind::Dtu)
        answer(frame(Code::Accepted));
    else
        answer(frame(Code::SmsModemRestarted), std::max(0, m_knobs.smsRestartDelayMs));
    leaveForWorkMode();
}

// Does nothing while the device has no power.
void DeviceSimulator::restartFromNetwork()
{
    if (m_powered)
        leaveForWorkMode();
}

void DeviceSimulator::leaveForWorkMode()
{
    // After a restart the device is in work mode; a new search window opens as at power-on.
    m_settingMode = false;
    // Resetting m_poweredAt reopens the search window.
    m_poweredAt = now();
    Q_EMIT noted(QStringLiteral("restarted"));
    Q_EMIT stateChanged();
}

void DeviceSimulator::handleSms(const QByteArray& received)
{
    // A DTU never answers an SMS frame, though the frame is already logged in receivedFrames().
    if (m_knobs.kind != DeviceKind::SmsModem)
        return;
    const quint8 lengthByte = quint8(received.at(1));
    // Only the low six bits of L give the number length; the whole byte, top two bits included, is
    // kept in lengthByte and echoed back.
    const qsizetype numberLength = lengthByte & 0x3F;
    const QByteArray number = received.mid(2, numberLength);
    const QByteArray lengths = received.mid(2 + numberLength, 2);
    // The content is what lies between the two content-length bytes and the 7D: the size minus 7B,
    // L, the number, the two length bytes and 7D.
    const QByteArray content = received.mid(4 + numberLength, received.size() - 5 - numberLength);
    m_smsMessages.append({lengthByte, number, content});
    // 7B, the length byte as it came, the number, the content length, the result, 7D.
    QByteArray reply;
    reply.append(FrameAssembler::kStart);
    reply.append(char(lengthByte));
    reply.append(number);
    reply.append(lengths);
    // The result byte is whatever the smsResult knob holds.
    reply.append(char(m_knobs.smsResult));
    reply.append(FrameAssembler::kSmsEnd);
    answer(reply);
}

void DeviceSimulator::deliverUnsolicited(const QByteArray& bytes)
{
    // Goes out through answer(), so silence, leading noise and splitting apply; nothing is sent
    // without power or for empty bytes.
    if (m_powered && !bytes.isEmpty())
        answer(bytes);
}

void DeviceSimulator::answer(const QByteArray& bytes, int firstDelayMs)
{
    if (m_knobs.silent) {
        Q_EMIT noted(QStringLiteral("silent: %1 not sent").arg(hex(bytes)));
        return;
    }
    // Leading noise is prepended before splitting, so it counts toward the pieces and their sizes.
    const QByteArray line = m_knobs.leadingNoise + bytes;
    Q_EMIT answered(line, firstDelayMs);
    const QList<QByteArray> pieces = splitIntoPieces(line, m_knobs.pieces);
    // Only the first piece waits firstDelayMs; each later one waits pieceGapMs, clamped at zero.
    for (qsizetype i = 0; i < pieces.size(); ++i)
        Q_EMIT transmit(pieces.at(i), i == 0 ? firstDelayMs : std::max(0, m_knobs.pieceGapMs));
}

} // namespace dtusim
