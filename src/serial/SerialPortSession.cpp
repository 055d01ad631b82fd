/*
 * Holds the serial link's choice of port and line settings as list positions, turns them into
 * library codes on Open, and writes the port number, codes, PortOpened and OpenedPortTable into
 * ProgramState. start runs first: it brings out-of-range saved values back into range, resets the
 * choice and, in serial mode, opens the port. Open builds the link text while converting each
 * choice, opens and configures the port through the TCommFun member, closes other marked ports and
 * sets the link panel. Close, sends and polls all act on PortNumber through the same TCommFun.
 */
#include "serial/SerialPortSession.h"

#include "core/Choices.h"
#include "core/Feedback.h"
#include "core/FrameTap.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"
#include "serial/SerialLibrary.h"

#include <optional>

namespace {

// These are list positions: baud position 9 in PortBaudRate, data-bits position 3 in "5".."9"
// ("8"), and parity position 0 ("NONE").
constexpr int kDefaultBaud = 9; // 115200
constexpr int kParityNone = 0;
constexpr int kDataBits8 = 3;

// The entry at a position of a list, "" for none.
QString entry(const Choice& list, int position)
{
    // A position of -1 ("nothing chosen") or past the end gives an empty text, which the code
    // converters treat as no match.
    return position >= 0 && position < list.cn.size() ? list.cn.at(position) : QString();
}

// Library codes for the texts of the lists. A text outside them gives nothing, and the code the
// port had stays.
std::optional<int> baudCode(const QString& text)
{
    // The text is compared with each decimal rate, so "9600" gives kB9600 (0x0C), while "" matches
    // nothing.
    for (const auto& [code, rate] : sio::kBaudCodes) {
        if (text == QString::number(rate))
            return code;
    }
    return std::nullopt;
}

std::optional<int> parityCode(const QString& text)
{
    // The empty check comes first because front() on an empty string is not allowed.
    if (text.isEmpty())
        return std::nullopt;
    // Only the first character is read: "NONE" gives N, "ODD" gives O, "EVEN" gives E, "Mark"
    // gives M and "Space" gives S.
    switch (text.front().unicode()) {
    case u'E':
        return sio::kParityEven;
    case u'O':
        return sio::kParityOdd;
    case u'N':
        return sio::kParityNone;
    case u'S':
        return sio::kParitySpace;
    case u'M':
        return sio::kParityMark;
    default:
        return std::nullopt;
    }
}

int dataBitsCode(const QString& text)
{
    if (text == QLatin1String("7"))
        return sio::kBits7;
    if (text == QLatin1String("6"))
        return sio::kBits6;
    if (text == QLatin1String("5"))
        return sio::kBits5;
    // This fallback also catches an empty text from a position outside the list.
    return sio::kBits8; // "8", and "9", which no line carries
}

std::optional<int> stopBitsCode(const QString& text)
{
    if (text == QLatin1String("1"))
        return sio::kStop1;
    if (text == QLatin1String("2"))
        return sio::kStop2;
    return std::nullopt; // "1.5" keeps the code before
}

} // namespace

SerialPortSession::SerialPortSession(ProgramState& state, ISerialLibrary& library,
                                     IFeedback& feedback, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_library(library)
    , m_feedback(feedback)
    , m_commFun(library, feedback.prompter())
{}

void SerialPortSession::start()
{
    // A port number from the settings outside COM1..COM36 would leave the table of opened ports
    // without a valid entry: take COM1, as for a missing key.
    if (m_state.PortNumber < 1 || m_state.PortNumber > kPortCount)
        m_state.PortNumber = 1;
    // A BaudIndex outside the list, for example -1 from the settings, becomes position 9.
    if (m_state.BaudIndex < 0 || m_state.BaudIndex >= Choices::PortBaudRate.cn.size())
        m_state.BaudIndex = kDefaultBaud;
    m_choice.port = m_state.PortNumber;
    m_choice.baud = m_state.BaudIndex;
    // Parity and data bits are reset on every start, and stopBits keeps its default position 0
    // ("1"). Emitting with true makes the dialog show the port as well.
    m_choice.parity = kParityNone;
    m_choice.dataBits = kDataBits8;
    Q_EMIT choiceChanged(true);
    if (m_state.isSerial())
        Open();
}

void SerialPortSession::choose(const LineChoice& choice)
{
    // The whole choice is replaced, port included, without checking any position.
    m_choice = choice;
    Q_EMIT choiceChanged(true);
}

void SerialPortSession::selectLineSettings(int baud, int dataBits, int stopBits, int parity)
{
    // An out-of-range position becomes -1 instead of keeping the old choice. For example, baud 12
    // becomes -1, entry gives "", and the next Open warns and stops. The port is left alone, so
    // the signal carries false.
    const auto position = [](const Choice& list, int p) {
        return p >= 0 && p < list.cn.size() ? p : -1;
    };
    m_choice.baud = position(Choices::PortBaudRate, baud);
    m_choice.dataBits = position(Choices::DataBits, dataBits);
    m_choice.stopBits = position(Choices::PortStopBits, stopBits);
    m_choice.parity = position(Choices::PortParity, parity);
    Q_EMIT choiceChanged(false);
}

bool SerialPortSession::isOpen() const
{
    // Reports the program-state flag, not a query of the library.
    return m_state.PortOpened;
}

bool SerialPortSession::isMarkedOpen(int port) const
{
    // Ports outside 1..kPortCount count as unmarked, which also keeps the table index in range.
    return port >= 1 && port <= kPortCount && m_state.OpenedPortTable[size_t(port - 1)];
}

QString SerialPortSession::deviceName(int port) const
{
    return m_library.deviceName(port);
}

void SerialPortSession::Open()
{
    // PortNumber is set before any check, so it changes even when the speed check below stops the
    // open.
    m_state.PortNumber = m_choice.port;
    m_portSettingsText = QStringLiteral("COM%1,").arg(m_choice.port);

    const QString baud = entry(Choices::PortBaudRate, m_choice.baud);
    const std::optional<int> speed = baudCode(baud);
    // Without a valid speed the port is not opened, and PortOpened and the line codes keep their
    // values.
    if (!speed) {
        m_feedback.prompter().warning(m_state.pick(QStringLiteral("The baud rate out of range！"),
                                                   QStringLiteral("波特率的选项超过可选范围！")));
        return;
    }
    m_state.BaudCode = *speed;
    m_portSettingsText += baud + QLatin1Char(',');

    const QString parity = entry(Choices::PortParity, m_choice.parity);
    // An unknown parity keeps the previous ParityCode, but the text still takes the entry, so an
    // empty one gives "COM1,9600,,8,1".
    if (const std::optional<int> code = parityCode(parity))
        m_state.ParityCode = *code;
    m_portSettingsText += parity + QLatin1Char(',');

    const QString dataBits = entry(Choices::DataBits, m_choice.dataBits);
    m_state.DataBitsCode = dataBitsCode(dataBits);
    m_portSettingsText += dataBits + QLatin1Char(',');

    const QString stopBits = entry(Choices::PortStopBits, m_choice.stopBits);
    // "1.5" keeps the previous stop code, while the link text still shows "1.5".
    if (const std::optional<int> code = stopBitsCode(stopBits))
        m_state.StopBitsCode = *code;
    m_portSettingsText += stopBits;

    const int port = m_state.PortNumber;
    // PortOpened is overwritten with the result, so a failed open leaves it false.
    m_state.PortOpened = m_commFun.SerialOpen(port);
    if (!m_state.PortOpened) {
        failedOpen(port);
        return;
    }
    m_commFun.SerialConfigure(port, m_state.BaudCode, m_state.ParityCode, m_state.StopBitsCode,
                              m_state.DataBitsCode);
    Q_EMIT opened(port);
    // The tool keeps at most one port open.
    for (int other = 1; other <= kPortCount; ++other) {
        bool& marked = m_state.OpenedPortTable[size_t(other - 1)];
        if (other != port && marked && m_commFun.SerialClose(other))
            marked = false;
    }
    m_state.OpenedPortTable[size_t(port - 1)] = true;
    m_feedback.setStatus(StatusPanel::Link, m_portSettingsText);
    // BaudIndex is saved only after a successful open, so a failed open keeps the old index.
    m_state.BaudIndex = m_choice.baud;
}

void SerialPortSession::failedOpen(int port)
{
    // The search ends first (its captions and "Search DTU Fail!"), then the box.
    Q_EMIT openFailed(port);
    const QString message =
        m_state.pick(QStringLiteral("Open COM%1 Fail！"), QStringLiteral("打开COM%1失败！"))
            .arg(port);
    m_feedback.prompter().warning(message);
    m_feedback.setStatus(StatusPanel::Link, message);
    logOpenFailure(port);
}

void SerialPortSession::logOpenFailure(int port)
{
    // The box says that the open failed; the log says which device and why, and what helps.
    const OpenFailure failure = m_library.lastOpenFailure(port);
    const bool english = m_state.isEnglish();
    // An empty device is how sio_open records a port that names none. In that case only the
    // Config.ini hint is logged.
    if (failure.device.isEmpty()) {
        m_feedback.appendLog(
            english ? QStringLiteral("COM%1 names no device on this machine: give its device as "
                                     "COM%1=<device> in the section [SerialPorts] of Config.ini.")
                          .arg(port)
                    : QStringLiteral("COM%1在本机没有对应的设备：请在Config.ini的[SerialPorts]"
                                     "节中写明COM%1=<设备>。")
                          .arg(port));
        return;
    }
    // Otherwise one line gives the port, its device and the system's reason, for example "COM3 =
    // <device>: <reason>".
    m_feedback.appendLog(
        QStringLiteral("COM%1 = %2: %3").arg(port).arg(failure.device, failure.reason));
    if (failure.permission)
        m_feedback.appendLog(
            english ? QStringLiteral("You may not use %1: join the group of serial ports "
                                     "(sudo usermod -aG dialout $USER), then log out and in "
                                     "again.")
                          .arg(failure.device)
                    : QStringLiteral("当前用户无权使用%1：请加入串口用户组（sudo usermod -aG "
                                     "dialout $USER），然后注销并重新登录。")
                          .arg(failure.device));
}

void SerialPortSession::Close()
{
    const int port = m_state.PortNumber;
    // On failure the user is warned and the panel updated, no signal is sent, and the port's mark
    // stays set.
    if (!m_commFun.SerialClose(port)) {
        m_feedback.prompter().warning(
            m_state.pick(QStringLiteral("Close COM%1Fail!"), QStringLiteral("关闭串口%1失败！"))
                .arg(port));
        m_feedback.setStatus(
            StatusPanel::Link,
            m_state.pick(QStringLiteral("Close COM%1Fail!"), QStringLiteral("关闭COM%1失败！"))
                .arg(port));
        return;
    }
    Q_EMIT closed(port);
    // The mark and the status name the port that was closed, even when the dialog shows another
    // one (chosen and then cancelled), so no closed port stays marked as open.
    if (port >= 1 && port <= kPortCount)
        m_state.OpenedPortTable[size_t(port - 1)] = false;
    m_feedback.setStatus(StatusPanel::Link, QStringLiteral("COM%1 Closed").arg(port));
}

bool SerialPortSession::SendSerialFrame(const QByteArray& frame)
{
    const int port = m_state.PortNumber;
    const bool written = m_commFun.SerialWrite(port, frame, static_cast<int>(frame.size()));
    // The tap is told only of frames that were written successfully.
    if (written && m_tap)
        m_tap->frame(FrameDirection::Send, FrameRoad::Serial, port, frame);
    return written;
}

QByteArray SerialPortSession::poll()
{
    // Reads from PortNumber, the port the last Open chose.
    return m_commFun.SerialPoll(m_state.PortNumber);
}
