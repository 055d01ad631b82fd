/*
 * Turns the simulator's arguments into a SimCommandLine. One Options table feeds both helpText()
 * and parse(). parse() checks in a fixed order: positional port, option combinations, numbers, hex
 * values, flags and paths. It stops at the first problem, with out.error set and the fields filled
 * so far left as they are. Numeric options share one bounds table, and hex values go through
 * hexBytes(). Every error text has an English part and a Chinese part in parentheses.
 */
#include "SimCommandLine.h"

#include "core/Conversions.h"

#include <QCommandLineParser>
#include <QRegularExpression>
#include <optional>

namespace dtusim {

namespace {

// Upper bound for --com; the lower bound is 1.
constexpr int kMaxComPort = 36;

// Options given a third constructor argument take a value, named by it in the help; the others are
// flags. The last of an option's names is the one error messages show, as "help" for -h/--help.
struct Options
{
    // parse() only records this in helpRequested.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Show this help.")};
    QCommandLineOption smsModem{QStringLiteral("sms-modem"),
                                QStringLiteral("Be an SMS modem (answers ten 0xBB) instead of a "
                                               "DTU (ten 0xAA).")};
    QCommandLineOption hardware{QStringLiteral("hardware"),
                                QStringLiteral("Hardware version of the search answer "
                                               "(default HW(V1.0))."),
                                QStringLiteral("text")};
    QCommandLineOption software{QStringLiteral("software"),
                                QStringLiteral("Software version of the search answer "
                                               "(default SW(V2.3))."),
                                QStringLiteral("text")};
    QCommandLineOption window{QStringLiteral("window"),
                              QStringLiteral("Answer a search only this long after power-on "
                                             "(default 3000; 0 = always)."),
                              QStringLiteral("ms")};
    QCommandLineOption powerOn{QStringLiteral("power-on"),
                               QStringLiteral("Power on at start instead of waiting for Enter.")};
    QCommandLineOption powerOnAfter{QStringLiteral("power-on-after"),
                                    QStringLiteral("Power on this long after start."),
                                    QStringLiteral("ms")};
    QCommandLineOption pieces{QStringLiteral("pieces"),
                              QStringLiteral("Send every answer in this many pieces (default 1)."),
                              QStringLiteral("n")};
    QCommandLineOption gap{QStringLiteral("gap"),
                           QStringLiteral("Pause between the pieces of an answer (default 0)."),
                           QStringLiteral("ms")};
    QCommandLineOption noise{QStringLiteral("noise"),
                             QStringLiteral("Bytes sent before every answer, e.g. \"00 FF\"."),
                             QStringLiteral("hex")};
    QCommandLineOption refuseSets{QStringLiteral("refuse-sets"),
                                  QStringLiteral("Answer every set with 7B 93 00 00 7C.")};
    QCommandLineOption storeDifferently{
        QStringLiteral("store-differently"),
        QStringLiteral("Keep the value of this tag (hex) altered after every accepted set."),
        QStringLiteral("tag")};
    QCommandLineOption silent{QStringLiteral("silent"),
                              QStringLiteral("Answer nothing (the device still acts).")};
    QCommandLineOption smsRestartDelay{QStringLiteral("sms-restart-delay"),
                                       QStringLiteral("SMS modem: time from a restart command to "
                                                      "its 7B 9B 00 00 7C (default 1000)."),
                                       QStringLiteral("ms")};
    QCommandLineOption smsResult{QStringLiteral("sms-result"),
                                 QStringLiteral("SMS modem: result byte reported for each "
                                                "message, 01 sent (default) or 02 failed."),
                                 QStringLiteral("hex")};
    QCommandLineOption writeConfig{QStringLiteral("write-config"),
                                   QStringLiteral("Point the tool's COM port at this simulator "
                                                  "in <dir>/Config.ini (other keys stay as they "
                                                  "are)."),
                                   QStringLiteral("dir")};
    QCommandLineOption link{QStringLiteral("link"),
                            QStringLiteral("Keep a symbolic link at this path to the device, as "
                                           "/dev/serial/by-id/... is to an adapter; it follows "
                                           "the device when the line is hung up and comes back, "
                                           "and --write-config names it."),
                            QStringLiteral("path")};
    QCommandLineOption com{QStringLiteral("com"),
                           QStringLiteral("The COM port --write-config sets, 1 to 36 "
                                          "(default 1)."),
                           QStringLiteral("n")};
    // A flag, not a valued option: the port it mentions is read from the positional arguments in
    // parse().
    QCommandLineOption relay{QStringLiteral("relay"),
                             QStringLiteral("Also be the relay server of the tool's network mode, "
                                            "this DTU behind it, on 127.0.0.1 at the port given "
                                            "after it (TCP and UDP; default: one the system "
                                            "picks, printed).")};
    QCommandLineOption relayDtuId{QStringLiteral("relay-dtu-id"),
                                  QStringLiteral("Relay: the DTU's GPRS ID, 11 digits (default "
                                                 "the one its parameters hold, 13800000000)."),
                                  QStringLiteral("id")};
    QCommandLineOption relayRefuse{QStringLiteral("relay-refuse"),
                                   QStringLiteral("Relay: close every TCP connection as soon as "
                                                  "it is accepted.")};
    QCommandLineOption relayDropAfter{QStringLiteral("relay-drop-after"),
                                      QStringLiteral("Relay: close each TCP connection after it "
                                                     "carried n messages (default 0, never)."),
                                      QStringLiteral("n")};
    QCommandLineOption relaySplit{QStringLiteral("relay-split"),
                                  QStringLiteral("Relay: write every answer on TCP in two "
                                                 "pieces.")};
    QCommandLineOption relaySplitGap{QStringLiteral("relay-split-gap"),
                                     QStringLiteral("Relay: pause between the two pieces "
                                                    "(default 50)."),
                                     QStringLiteral("ms")};
    QCommandLineOption relaySilent{QStringLiteral("relay-silent"),
                                   QStringLiteral("Relay: answer nothing (the DTU still acts).")};
    QCommandLineOption relayOffline{QStringLiteral("relay-offline"),
                                    QStringLiteral("Relay: the DTU is offline (online check 00, "
                                                   "commands unanswered).")};
    QCommandLineOption relayWrongId{QStringLiteral("relay-wrong-id"),
                                    QStringLiteral("Relay: answer heartbeats with another ID.")};
    QCommandLineOption relayIo6{QStringLiteral("relay-io6"),
                                QStringLiteral("Relay: level of the DTU's input pin 6, 0 low "
                                               "(default) or 1 high."),
                                QStringLiteral("level")};
    QCommandLineOption relayIo10{QStringLiteral("relay-io10"),
                                 QStringLiteral("Relay: level of the DTU's input pin 10, 0 low "
                                                "(default) or 1 high."),
                                 QStringLiteral("level")};

    void addTo(QCommandLineParser& parser) const
    {
        // The order here is the order of the generated help; --store-differently comes last though
        // it is declared earlier.
        parser.addOptions({help,
                           smsModem,
                           hardware,
                           software,
                           window,
                           powerOn,
                           powerOnAfter,
                           pieces,
                           gap,
                           noise,
                           refuseSets,
                           silent,
                           smsRestartDelay,
                           smsResult,
                           writeConfig,
                           link,
                           com,
                           relay,
                           relayDtuId,
                           relayRefuse,
                           relayDropAfter,
                           relaySplit,
                           relaySplitGap,
                           relaySilent,
                           relayOffline,
                           relayWrongId,
                           relayIo6,
                           relayIo10,
                           storeDifferently});
    }

    // The options that mean something only with --relay.
    [[nodiscard]] QList<const QCommandLineOption*> relayOnly() const
    {
        // Each of these given without --relay makes parse() fail. The relay port is not here
        // because it is handled with the positional arguments.
        return {&relayDtuId,  &relayRefuse,  &relayDropAfter, &relaySplit, &relaySplitGap,
                &relaySilent, &relayOffline, &relayWrongId,   &relayIo6,   &relayIo10};
    }
};

// Appended after the generated help by helpText(), with the Config.ini keys shown as the tool must
// find them.
const QString kUsageTail = QStringLiteral(R"(
The simulator opens a pseudo-terminal and prints its device path, for example /dev/pts/4.
Point the tool's COM1 at it: the tool reads the key COM1 of the section [SerialPorts] in the
Config.ini of its working directory:

    [SerialPorts]
    COM1=/dev/pts/4

or let the simulator write that key: dtu-sim --write-config <the tool's directory>.
Then start the tool, press Search, and power the device on here: press Enter (or use
--power-on / --power-on-after). A device answers a search only within its window after
power-on, as a real one does.

Console commands: Enter or "on" power on (again), "off" power off, "refuse on|off",
"silent on|off", "text <words>" pass text to the tool unasked (SMS modem),
"hangup [ms]" pull the line out as a USB adapter is pulled out (the tool's open port is
hung up, the device node disappears; with ms it is plugged in again after that long),
"back" plug it in again (a new /dev/pts/N; the device kept its state), "status",
"help", "quit".
Every frame received (<<) and answered (>>) is printed in hex.

The device path changes when the line comes back. To let the tool find it again, give a
stable path: dtu-sim --link /tmp/dtu-sim/dtu --write-config <the tool's directory>
points the tool at the link, which always leads to the current device.

With --relay [port] the simulator is also the relay server of the tool's network mode: it
listens on 127.0.0.1 for TCP and for UDP on the same port number (the one given, or one the
system picks; printed at start), and this same DTU is behind it, powered on at start (unless
--power-on-after says when). The tool reaches it with these keys in its Config.ini:

    [Network]
    CommunicationType=Network
    Fixed=0
    ServerIP=127.0.0.1
    FirstIP=1
    Protocol=TCP
    TCPPort=<port>
    UDPPort=<port>
    TargetGPRSID=13800000000

The relay knows the DTU by the GPRS ID its parameters hold (13800000000 from the factory, or
--relay-dtu-id); commands for another ID, and commands while the DTU is powered off or
offline, go unanswered. Sets are refused with "refuse on" as on the serial line.
Relay console commands: "relay drop" closes every connection now, "relay drop-after <n>"
(0 never), "relay refuse|split|silent|offline|wrongid on|off", "io6 0|1" and "io10 0|1" set
the DTU's inputs; "status" shows the relay too. Every message received (<<) and answered (>>)
is printed in hex with the sender.
)");

// A whole number within [low, high], or nothing.
std::optional<int> wholeNumber(const QString& text, int low, int high)
{
    // Surrounding spaces are ignored, the digits must be decimal, and the value must lie within
    // both bounds. Against 0 to 65535, " 42 " gives 42, while "70000", "4.5" and "0x10" give
    // nothing.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<QByteArray> hexBytes(const QString& text)
{
    // Whitespace and commas are removed first, so "00 FF", "00,FF" and "00FF" are the same. What
    // is left must be whole pairs of hex digits, so "0F F" (three digits) is refused.
    QString digits = text;
    digits.remove(QRegularExpression(QStringLiteral("[\\s,]")));
    static const QRegularExpression hexOnly(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
    if (!hexOnly.match(digits).hasMatch())
        return std::nullopt;
    return Conversions::HexToBytes(digits);
}

QString badValue(const QString& option, const QString& value, const QString& en, const QString& cn)
{
    // Example: option "pieces" with value "0" gives "--pieces 0: " followed by the English text
    // and the Chinese text in parentheses.
    return QStringLiteral("--%1 %2: %3 (%4)").arg(option, value, en, cn);
}

} // namespace

QString SimCommandLine::helpText()
{
    // A fresh parser with the same Options as parse(), so the help lists exactly the options
    // parse() accepts.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("A DTU or SMS modem on a pseudo-terminal, for trying the DTU "
                       "configuration tool without hardware."));
    Options().addTo(parser);
    return parser.helpText() + kUsageTail;
}

SimCommandLine SimCommandLine::parse(const QStringList& args)
{
    SimCommandLine out;
    QCommandLineParser parser;
    const Options o;
    o.addTo(parser);
    // QCommandLineParser fails here on an unknown option or an option lacking its value; its own
    // text is kept and a Chinese note appended.
    if (!parser.parse(args)) {
        out.error = parser.errorText() + QStringLiteral(" (命令行参数有误)");
        return out;
    }
    out.relay = parser.isSet(o.relay);
    QStringList positional = parser.positionalArguments();
    // A flag does not take the next argument, so in "--relay 4000" the 4000 arrives as a
    // positional argument and is taken here as the port; 0 is within range.
    if (out.relay && !positional.isEmpty()) {
        // --relay [port]: the port stands after it as an argument of its own.
        const QString text = positional.takeFirst();
        const auto port = wholeNumber(text, 0, 0xFFFF);
        if (!port) {
            out.error = badValue(QStringLiteral("relay"), text,
                                 QStringLiteral("expected a port from 0 to 65535"),
                                 QStringLiteral("应为 0 到 65535 之间的端口号"));
            return out;
        }
        out.relayPort = quint16(*port);
    }
    // Anything positional left over is an error, with or without --relay; only the first stray
    // argument is named.
    if (!positional.isEmpty()) {
        out.error = QStringLiteral("Unexpected argument: %1 (多余的参数)").arg(positional.first());
        return out;
    }
    // Read only after the positional checks, so a stray argument ends parsing before --help is
    // even looked at.
    out.helpRequested = parser.isSet(o.help);
    // Relay-only options are rejected by their long name before any of their values are checked.
    for (const QCommandLineOption* option : o.relayOnly()) {
        if (parser.isSet(*option) && !out.relay) {
            out.error = QStringLiteral("--%1: only together with --relay (仅可与 --relay 一起使用)")
                            .arg(option->names().constLast());
            return out;
        }
    }
    // The combination is refused whichever order the two options come in.
    if (out.relay && parser.isSet(o.smsModem)) {
        out.error = QStringLiteral("--relay: the device behind the relay is a DTU, not an SMS "
                                   "modem (中继服务器后面的设备是DTU，不能与 --sms-modem 同用)");
        return out;
    }

    // Each numeric option: its name, its bounds, where it goes.
    struct Number
    {
        // A reference into o, which lives until parse() returns.
        const QCommandLineOption& option;
        int low;
        int high;
        int* target;
    };
    // One day in milliseconds: 24 × 60 × 60 × 1000 = 86,400,000, the upper bound of every time
    // option.
    constexpr int kMaxMs = 24 * 60 * 60 * 1000;
    // The input levels are quint8 in the knobs, so they are parsed through these ints and copied
    // back after the loop; when not given they keep the knobs' defaults.
    int io6 = out.relayKnobs.inputPin6;
    int io10 = out.relayKnobs.inputPin10;
    const Number numbers[] = {
        {o.window, 0, kMaxMs, &out.knobs.searchWindowMs},
        {o.powerOnAfter, 0, kMaxMs, &out.powerOnAfterMs},
        {o.pieces, 1, 0xFFFF, &out.knobs.pieces},
        {o.gap, 0, kMaxMs, &out.knobs.pieceGapMs},
        {o.smsRestartDelay, 0, kMaxMs, &out.knobs.smsRestartDelayMs},
        {o.com, 1, kMaxComPort, &out.comPort},
        {o.relayDropAfter, 0, 0xFFFF, &out.relayKnobs.dropAfterMessages},
        {o.relaySplitGap, 0, kMaxMs, &out.relayKnobs.splitGapMs},
        {o.relayIo6, 0, 1, &io6},
        {o.relayIo10, 0, 1, &io10},
    };
    // Only options actually given are checked; one left out keeps the default already in out.
    // Targets are written one at a time, so a bad later option leaves earlier ones set in the
    // returned value.
    for (const Number& n : numbers) {
        if (!parser.isSet(n.option))
            continue;
        // Example: --gap 90000000 is above kMaxMs and fails with "--gap 90000000: expected a whole
        // number from 0 to 86400000".
        const QString name = n.option.names().constLast();
        const QString text = parser.value(n.option);
        const auto value = wholeNumber(text, n.low, n.high);
        if (!value) {
            out.error = badValue(
                name, text,
                QStringLiteral("expected a whole number from %1 to %2").arg(n.low).arg(n.high),
                QStringLiteral("应为 %1 到 %2 之间的整数").arg(n.low).arg(n.high));
            return out;
        }
        *n.target = *value;
    }
    out.relayKnobs.inputPin6 = quint8(io6);
    out.relayKnobs.inputPin10 = quint8(io10);

    if (parser.isSet(o.noise)) {
        const auto noise = hexBytes(parser.value(o.noise));
        if (!noise) {
            out.error = badValue(QStringLiteral("noise"), parser.value(o.noise),
                                 QStringLiteral("expected hex byte pairs such as \"00 FF\""),
                                 QStringLiteral("应为十六进制字节，如 \"00 FF\""));
            return out;
        }
        out.knobs.leadingNoise = *noise;
    }
    if (parser.isSet(o.smsResult)) {
        const auto result = hexBytes(parser.value(o.smsResult));
        // Exactly one byte: "02" passes, "0102" does not.
        if (!result || result->size() != 1) {
            out.error = badValue(QStringLiteral("sms-result"), parser.value(o.smsResult),
                                 QStringLiteral("expected one hex byte such as 01 or 02"),
                                 QStringLiteral("应为一个十六进制字节，如 01 或 02"));
            return out;
        }
        out.knobs.smsResult = quint8(result->at(0));
    }

    if (parser.isSet(o.smsModem))
        out.knobs.kind = DeviceKind::SmsModem;
    if (parser.isSet(o.hardware))
        out.knobs.hardwareVersion = parser.value(o.hardware);
    if (parser.isSet(o.software))
        out.knobs.softwareVersion = parser.value(o.software);
    // Flags are assigned whether given or not, so a missing flag sets its knob to false rather
    // than keeping an earlier value.
    out.knobs.refuseSets = parser.isSet(o.refuseSets);
    if (parser.isSet(o.storeDifferently)) {
        bool ok = false;
        // The tag is read as hex: "0E" gives 14, while text that does not parse, or "1FF" at 511,
        // is refused.
        const uint tag = parser.value(o.storeDifferently).toUInt(&ok, 16);
        if (!ok || tag > 0xFF) {
            out.error = QStringLiteral(
                "--store-differently: a tag of two hex digits (需要两位十六进制标签)");
            return out;
        }
        // Stored as an int of 0 or more; RelayResponder alters a tag only when the knob is >= 0.
        out.knobs.storeDifferently = int(tag);
    }
    out.knobs.silent = parser.isSet(o.silent);
    out.powerOnAtStart = parser.isSet(o.powerOn);
    // value() of an option not given is empty, so only a given but blank directory is an error.
    out.writeConfigDir = parser.value(o.writeConfig);
    if (parser.isSet(o.writeConfig) && out.writeConfigDir.trimmed().isEmpty()) {
        out.error = QStringLiteral("--write-config: name the tool's directory (需要指定目录)");
        return out;
    }
    out.relayKnobs.refuseConnections = parser.isSet(o.relayRefuse);
    out.relayKnobs.splitAnswers = parser.isSet(o.relaySplit);
    out.relayKnobs.silent = parser.isSet(o.relaySilent);
    out.relayKnobs.offline = parser.isSet(o.relayOffline);
    out.relayKnobs.wrongHeartbeatId = parser.isSet(o.relayWrongId);
    if (parser.isSet(o.relayDtuId)) {
        // Exactly eleven ASCII digits: a ten-digit ID such as 1380000000, or one with a sign or
        // spaces, is refused.
        static const QRegularExpression elevenDigits(QStringLiteral("^[0-9]{11}$"));
        // The value is stored before it is checked, so on error relayDtuId still holds the
        // rejected text.
        out.relayDtuId = parser.value(o.relayDtuId);
        if (!elevenDigits.match(out.relayDtuId).hasMatch()) {
            out.error =
                badValue(QStringLiteral("relay-dtu-id"), out.relayDtuId,
                         QStringLiteral("expected 11 digits"), QStringLiteral("应为11位数字"));
            return out;
        }
    }
    // Same rule as --write-config: an empty path fails only when --link was actually given.
    out.linkPath = parser.value(o.link);
    if (parser.isSet(o.link) && out.linkPath.trimmed().isEmpty()) {
        out.error = QStringLiteral("--link: name the path of the link (需要指定链接路径)");
        return out;
    }
    return out;
}

} // namespace dtusim
