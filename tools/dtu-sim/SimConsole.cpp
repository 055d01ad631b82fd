/*
 * Turns lines typed on standard input into actions on the simulated device, its pseudo-terminal
 * line and, once attached, the relay, and prints what each of them reports as a time-stamped log
 * line. The constructor wires the device and line signals to print(); attachRelay() adds the
 * relay's signals and unlocks the relay and io commands, which fall through to the help text while
 * m_relay is null. Nothing is read until listenToStandardInput() is called. readStandardInput()
 * cuts the input into lines and hands each to execute(), whose false return becomes
 * quitRequested().
 */
#include "SimConsole.h"

#include "PtySimulator.h"
#include "RelaySimulator.h"
#include "core/Conversions.h"

#include <QSocketNotifier>
#include <QTime>
#include <unistd.h>

namespace dtusim {

namespace {

// Hex text of the bytes for log lines, trimmed of surrounding whitespace so it fits between the
// other words.
QString hex(const QByteArray& bytes)
{
    return Conversions::BytesToHex(bytes, true).trimmed();
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

const QString kCommands =
    QStringLiteral("commands: Enter/on power on, off, refuse on|off, silent on|off, text <words>, "
                   "hangup [ms], back, status, quit");
const QString kRelayCommands =
    QStringLiteral("relay commands: relay drop, relay drop-after <n>, relay refuse|split|silent|"
                   "offline|wrongid on|off, relay status, io6 0|1, io10 0|1");

// Sets a knob from "on" or "off"; any other argument leaves it, so the reply shows it as it is.
void setOnOff(bool& knob, const QString& argument)
{
    // Only the exact lowercase words count: "relay split yes" or "ON" leaves the knob as it was,
    // and the caller's reply then shows the unchanged value.
    if (argument == QLatin1String("on") || argument == QLatin1String("off"))
        knob = argument == QLatin1String("on");
}

// Any nonzero value reads as high, so 2 prints "high" just as 1 does.
QString level(quint8 value)
{
    return value == 0 ? QStringLiteral("low") : QStringLiteral("high");
}

// The relay's on/off knobs, by their console names.
struct RelayFlag
{
    const char* name;
    // Pointer to the RelayKnobs member; relayCommand() applies it to the live knobs with .* so one
    // loop serves every flag.
    bool RelayKnobs::*knob;
    const char* label;
};
// relayCommand() checks drop, drop-after and status before walking this table, so a flag given one
// of those names would never be reached.
constexpr RelayFlag kRelayFlags[] = {
    {"refuse", &RelayKnobs::refuseConnections, "relay refuses connections"},
    {"split", &RelayKnobs::splitAnswers, "relay splits answers"},
    {"silent", &RelayKnobs::silent, "relay silent"},
    {"offline", &RelayKnobs::offline, "DTU offline at the relay"},
    {"wrongid", &RelayKnobs::wrongHeartbeatId, "wrong ID in heartbeat answers"},
};

// The longest count of messages after which the relay drops a connection.
constexpr int kMaxDropAfter = 0xFFFF;

// The longest hang-up the console schedules a return from: a day, as for the other times.
constexpr int kMaxHangUpMs = 24 * 60 * 60 * 1000;

} // namespace

SimConsole::SimConsole(PtySimulator& simulator, QTextStream& out, QObject* parent)
    : QObject(parent)
    , m_simulator(simulator)
    , m_out(out)
{
    DeviceSimulator& device = simulator.device();
    connect(&device, &DeviceSimulator::frameReceived, this,
            [this](const QByteArray& frame) { print(QStringLiteral("<< ") + hex(frame)); });
    connect(&device, &DeviceSimulator::answered, this,
            [this, &device](const QByteArray& bytes, int delayMs) {
                // Pieces are capped at the answer's length: with pieces 4 and a 2-byte answer the
                // log says "in 2 pieces", and a 1-byte answer never mentions pieces.
                const qsizetype pieces = std::min<qsizetype>(device.knobs().pieces, bytes.size());
                QStringList how;
                if (delayMs > 0)
                    how << QStringLiteral("after %1 ms").arg(delayMs);
                if (pieces > 1)
                    how << QStringLiteral("in %1 pieces").arg(pieces);
                print(QStringLiteral(">> ") + hex(bytes) +
                      (how.isEmpty() ? QString()
                                     : QStringLiteral("  (%1)").arg(how.join(QLatin1Char(' ')))));
            });
    connect(&device, &DeviceSimulator::noted, this,
            [this](const QString& text) { print(QStringLiteral("-- ") + text); });
    // The bytes that were in flight when the line hung up, shown so the loss is visible in the
    // log.
    connect(&simulator, &PtySimulator::lost, this, [this](const QByteArray& piece) {
        print(QStringLiteral("-- line hung up: %1 lost").arg(hex(piece)));
    });
    // Every change of the line, up or down, is reported through printLine().
    connect(&simulator, &PtySimulator::lineChanged, this, &SimConsole::printLine);
}

void SimConsole::print(const QString& line)
{
    // Each line is prefixed with the wall-clock time to the millisecond, e.g. "09:15:02.041 <<
    // ...", then flushed by Qt::endl so the log keeps pace with events.
    m_out << QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz")) << ' ' << line
          << Qt::endl;
}

void SimConsole::listenToStandardInput()
{
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, &SimConsole::readStandardInput);
}

void SimConsole::readStandardInput()
{
    char buffer[1024];
    // One read may deliver part of a line or several lines, hence the buffer below.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero means end of input and negative a read error; disabling the notifier stops it firing
    // again on a descriptor that stays readable at EOF.
    if (n <= 0) {
        // End of input (started in the background, say): go on without the console.
        m_stdin->setEnabled(false);
        return;
    }
    // Bytes after the last newline wait in m_partialLine for the next read; trimmed() also drops a
    // trailing '\r', so "status\r\n" runs as "status".
    m_partialLine.append(buffer, n);
    qsizetype end;
    while ((end = m_partialLine.indexOf('\n')) >= 0) {
        const QString line = QString::fromLocal8Bit(m_partialLine.left(end)).trimmed();
        // The line is removed before it runs, so on quit any later lines still in the buffer are
        // left unexecuted.
        m_partialLine.remove(0, end + 1);
        if (!execute(line)) {
            Q_EMIT quitRequested();
            return;
        }
    }
}

bool SimConsole::execute(const QString& line)
{
    DeviceSimulator& device = m_simulator.device();
    // Only the first word is lowercased: "Relay Drop-After 5" gives command "relay" and argument
    // "Drop-After 5", and relayCommand() lowercases its own first word in turn.
    const QString command = line.section(QLatin1Char(' '), 0, 0).toLower();
    const QString argument = line.section(QLatin1Char(' '), 1).trimmed();
    const auto flag = [&](bool& knob, const QString& name) {
        setOnOff(knob, argument);
        print(QStringLiteral("%1 %2").arg(name, onOff(knob)));
    };

    // A bare Enter gives an empty command, which powers the device on just like "on".
    if (command.isEmpty() || command == QLatin1String("on"))
        device.powerOn();
    else if (command == QLatin1String("off"))
        device.powerOff();
    else if (command == QLatin1String("refuse"))
        flag(device.knobs().refuseSets, QStringLiteral("refuse sets"));
    else if (command == QLatin1String("silent"))
        flag(device.knobs().silent, QStringLiteral("silent"));
    else if (command == QLatin1String("text"))
        device.deliverUnsolicited(argument.toLocal8Bit());
    else if (command == QLatin1String("hangup"))
        hangUp(argument);
    else if (command == QLatin1String("back"))
        comeBack();
    else if (command == QLatin1String("relay") && m_relay)
        relayCommand(argument);
    else if ((command == QLatin1String("io6") || command == QLatin1String("io10")) && m_relay)
        setInput(command.mid(2), argument);
    else if (command == QLatin1String("status"))
        printStatus();
    else if (command == QLatin1String("quit") || command == QLatin1String("q"))
        return false;
    else {
        print(kCommands);
        if (m_relay)
            print(kRelayCommands);
    }
    return true;
}

void SimConsole::attachRelay(RelaySimulator& relay)
{
    m_relay = &relay;
    connect(&relay, &RelaySimulator::messageReceived, this, [this](const RelayMessage& message) {
        print(QStringLiteral("<< %1 %2: %3")
                  .arg(message.peer, RelayResponder::describe(message), hex(message.bytes)));
    });
    connect(&relay, &RelaySimulator::answered, this,
            [this](const QByteArray& answer, const RelayMessage& to) {
                const RelayKnobs& k = m_relay->knobs();
                // Splitting is reported only for TCP answers longer than one byte with
                // splitAnswers on; UDP answers are always logged whole.
                const bool split =
                    to.transport == RelayTransport::Tcp && k.splitAnswers && answer.size() > 1;
                print(QStringLiteral(">> %1: %2%3")
                          .arg(to.peer, hex(answer),
                               split
                                   ? QStringLiteral("  (in 2 pieces %1 ms apart)").arg(k.splitGapMs)
                                   : QString()));
            });
    connect(&relay, &RelaySimulator::noted, this,
            [this](const QString& text) { print(QStringLiteral("-- ") + text); });
}

void SimConsole::relayCommand(const QString& argument)
{
    RelayKnobs& knobs = m_relay->knobs();
    const QString what = argument.section(QLatin1Char(' '), 0, 0).toLower();
    const QString value = argument.section(QLatin1Char(' '), 1).trimmed();
    if (what == QLatin1String("drop")) {
        // Counted before the drop so the reply says how many connections were open.
        const int count = m_relay->connectionCount();
        m_relay->dropConnections();
        print(QStringLiteral("relay dropped %1 connections").arg(count));
        return;
    }
    if (what == QLatin1String("drop-after")) {
        bool ok = false;
        const int count = value.toInt(&ok, 10);
        // Accepts 0 to 65535 in base 10; "-1", "1e3" or an empty value print the usage and leave
        // dropAfterMessages unchanged.
        if (!ok || count < 0 || count > kMaxDropAfter) {
            print(QStringLiteral("relay drop-after <n>: n is a whole number from 0 (never) to %1")
                      .arg(kMaxDropAfter));
            return;
        }
        knobs.dropAfterMessages = count;
        print(count == 0
                  ? QStringLiteral("relay keeps connections")
                  : QStringLiteral("relay drops each connection after %1 messages").arg(count));
        return;
    }
    if (what == QLatin1String("status")) {
        printRelayStatus();
        return;
    }
    // A matching flag name with no value just reports its current state, since setOnOff() changes
    // nothing.
    for (const RelayFlag& flag : kRelayFlags) {
        if (what == QLatin1String(flag.name)) {
            bool& knob = knobs.*flag.knob;
            setOnOff(knob, value);
            print(QStringLiteral("%1 %2").arg(QLatin1String(flag.label), onOff(knob)));
            return;
        }
    }
    print(kRelayCommands);
}

void SimConsole::setInput(const QString& pin, const QString& argument)
{
    RelayKnobs& knobs = m_relay->knobs();
    // Any pin other than "6" selects pin 10; execute() only ever passes "6" or "10".
    quint8& knob = pin == QLatin1String("6") ? knobs.inputPin6 : knobs.inputPin10;
    // An empty argument just reports the level; a wrong one prints the usage first, and the
    // current level is printed in both cases.
    if (argument == QLatin1String("0") || argument == QLatin1String("1"))
        knob = argument == QLatin1String("1") ? 1 : 0;
    else if (!argument.isEmpty())
        print(QStringLiteral("io%1 0|1: 0 low, 1 high").arg(pin));
    print(QStringLiteral("input pin %1 %2").arg(pin, level(knob)));
}

void SimConsole::printRelayStatus()
{
    const RelayResponder& relay = m_relay->responder();
    const RelayKnobs& k = relay.knobs();
    const QString where = m_relay->isListening() ? QStringLiteral("on %1:%2 (TCP and UDP)")
                                                       .arg(RelaySimulator::address().toString())
                                                       .arg(m_relay->port())
                                                 : QStringLiteral("not listening");
    // A DTU that is powered on but not online is put down to the offline knob; otherwise the cause
    // shown is power.
    const QString state = relay.isDtuOnline()         ? QStringLiteral("online")
                          : relay.dtu().isPoweredOn() ? QStringLiteral("offline (knob)")
                                                      : QStringLiteral("offline (powered off)");
    print(
        QStringLiteral("relay %1, %2 connections; DTU %3 zone %4 %5")
            .arg(where)
            .arg(m_relay->connectionCount())
            .arg(QString::fromLatin1(relay.dtuId()), QString::fromLatin1(relay.dtuZone()), state));
    print(QStringLiteral("refuse %1, drop after %2, split %3 (%4 ms), silent %5, offline %6, "
                         "wrongid %7")
              .arg(onOff(k.refuseConnections))
              .arg(k.dropAfterMessages)
              .arg(onOff(k.splitAnswers))
              .arg(k.splitGapMs)
              .arg(onOff(k.silent), onOff(k.offline), onOff(k.wrongHeartbeatId)));
    print(QStringLiteral("inputs: pin 6 %1, pin 10 %2; outputs: pin 5 %3, pin 8 %4")
              .arg(level(k.inputPin6), level(k.inputPin10), level(relay.outputPin5()),
                   level(relay.outputPin8())));
}

void SimConsole::printStatus()
{
    const DeviceSimulator& device = m_simulator.device();
    const SimKnobs& k = device.knobs();
    print(
        QStringLiteral("%1 %2: power %3, %4, search window %5")
            .arg(k.kind == DeviceKind::Dtu ? QStringLiteral("DTU") : QStringLiteral("SMS modem"),
                 m_simulator.isOpen() ? QStringLiteral("on ") + m_simulator.slavePath()
                                      : QStringLiteral("off the line"),
                 onOff(device.isPoweredOn()),
                 device.isInSettingMode() ? QStringLiteral("setting mode")
                                          : QStringLiteral("work mode"),
                 device.isSearchWindowOpen() ? QStringLiteral("open") : QStringLiteral("closed")));
    // Noise is shown as hex inside brackets, so empty noise prints as "[]".
    print(QStringLiteral("pieces %1 every %2 ms, noise [%3], refuse sets %4, silent %5")
              .arg(k.pieces)
              .arg(k.pieceGapMs)
              .arg(hex(k.leadingNoise), onOff(k.refuseSets), onOff(k.silent)));
    const QString& link = m_simulator.stablePath();
    print(QStringLiteral("line %1, link %2")
              .arg(m_simulator.isOpen() ? QStringLiteral("up") : QStringLiteral("hung up"),
                   link.isEmpty() ? QStringLiteral("none") : link));
    if (m_relay)
        printRelayStatus();
}

// Three outcomes: line open reports where it is back; closed with no error means a deliberate
// hang-up; any error string is printed after, so a failed return shows only the error.
void SimConsole::printLine()
{
    const QString& link = m_simulator.stablePath();
    if (m_simulator.isOpen()) {
        print(QStringLiteral("-- line back on %1%2")
                  .arg(m_simulator.slavePath(),
                       link.isEmpty() ? QString() : QStringLiteral(", link ") + link));
    } else if (m_simulator.errorString().isEmpty()) {
        print(QStringLiteral("-- line hung up, as an adapter pulled out%1; the device keeps its "
                             "state")
                  .arg(link.isEmpty() ? QString() : QStringLiteral(" (%1 is gone)").arg(link)));
    }
    if (!m_simulator.errorString().isEmpty())
        print(QStringLiteral("-- ") + m_simulator.errorString());
}

void SimConsole::hangUp(const QString& argument)
{
    if (argument.isEmpty()) {
        const bool wasUp = m_simulator.isOpen();
        // The message is printed here only when the line was already down.
        m_simulator.hangUp(); // also calls off a return an earlier "hangup ms" scheduled
        if (!wasUp)
            print(QStringLiteral("line hung up until \"back\""));
        return;
    }
    bool ok = false;
    // Zero is accepted; the upper bound of one day, 86,400,000 ms, fits in an int.
    const int ms = argument.toInt(&ok, 10);
    if (!ok || ms < 0 || ms > kMaxHangUpMs) {
        print(QStringLiteral("hangup [ms]: ms is a whole number from 0 to %1").arg(kMaxHangUpMs));
        return;
    }
    m_simulator.hangUpFor(ms);
    print(QStringLiteral("line back in %1 ms").arg(ms));
}

void SimConsole::comeBack()
{
    if (m_simulator.isOpen())
        print(QStringLiteral("line already up on %1").arg(m_simulator.slavePath()));
    else
        static_cast<void>(m_simulator.comeBack()); // printLine() tells how it went
}

} // namespace dtusim
