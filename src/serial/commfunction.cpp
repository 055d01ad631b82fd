#include "serial/commfunction.h"

#include "app/GlobleVar.h"
#include "app/Prompter.h"
#include "serial/SerialLibrary.h"

namespace {

const QString kWin32Fail = QStringLiteral("Call Win32 function Fail!");

constexpr char kHexDigits[] = "0123456789ABCDEF";

int digitValue(QChar c)
{
    return std::max(TCommFun::HexDigit(c), 0);
}

} // namespace

TCommFun::TCommFun(ISerialLibrary& library, IPrompter& prompter)
    : m_library(library)
    , m_prompter(prompter)
{
}

bool TCommFun::SerialOpen(int port)
{
    switch (m_library.sio_open(port)) {
    case sio::kOk: return true;
    case -1: m_prompter.warning(QStringLiteral("Open the COM port fail,hardware error!")); break;
    case sio::kOpenFail:
        m_prompter.warning(
            QStringLiteral("Open the COM port fail or the COM port be used or not exist!"));
        break;
    case sio::kWin32Fail: m_prompter.warning(kWin32Fail); break;
    default: break;
    }
    return false;
}

void TCommFun::SerialConfigure(int port, int baudCode, int parityCode, int stopBitsCode,
                               int dataBitsCode)
{
    switch (m_library.sio_ioctl(port, baudCode, parityCode | stopBitsCode | dataBitsCode)) {
    case sio::kBadPort: m_prompter.warning(QStringLiteral("The COM Port not be opened!")); break;
    case sio::kWin32Fail: m_prompter.warning(kWin32Fail); break;
    default: break;
    }
}

bool TCommFun::SerialWrite(int port, const QByteArray& bytes, int count)
{
    const int result = m_library.sio_write(port, bytes.constData(), count);
    if (result >= 0)
        return true;
    switch (result) {
    case sio::kBadPort: m_prompter.warning(QStringLiteral("The COM Port NOT opened!")); break;
    case sio::kBadParameter: m_prompter.error(QStringLiteral("The Parameters error!")); break;
    case sio::kBadBuffer: m_prompter.warning(QStringLiteral("The Parameters error!")); break;
    default: break;
    }
    return false;
}

QByteArray TCommFun::SerialPoll(int port)
{
    const int waiting = m_library.sio_iqueue(port);
    if (waiting <= 0)
        return {};
    const int wanted = std::min(waiting, kReceiveBlockSize);
    // Each read continues where the previous one stopped, so no byte that arrives between the
    // calls is overwritten; what does not fit the block stays queued for the next poll.
    int got = 0;
    while (got < wanted) {
        const int n = m_library.sio_read(port, m_receiveBlock.data() + got, wanted - got);
        if (n <= 0)
            break;
        got += std::min(n, wanted - got);
    }
    return QByteArray(m_receiveBlock.data(), got);
}

bool TCommFun::SerialClose(int port)
{
    switch (m_library.sio_close(port)) {
    case sio::kOk: return true;
    case sio::kBadPort:
        m_prompter.warning(QStringLiteral("Close the COM port Fail or The COM Port Not exist!"));
        break;
    case sio::kWin32Fail: m_prompter.warning(kWin32Fail); break;
    default: break;
    }
    return false;
}

int TCommFun::HexDigitValue(QStringView text)
{
    return text.size() == 1 ? digitValue(text.front()) : 0;
}

int TCommFun::HexPairToByte(QStringView text)
{
    const int high = text.size() >= 1 ? digitValue(text[0]) : 0;
    const int low = text.size() >= 2 ? digitValue(text[1]) : 0;
    return high * 16 + low;
}

QByteArray TCommFun::HexToBytes(QStringView hex)
{
    const qsizetype pairs = hex.size() / 2;
    QByteArray bytes;
    bytes.resize(pairs + (hex.size() % 2));
    for (qsizetype i = 0; i < pairs; ++i)
        bytes[i] = char(digitValue(hex[2 * i]) * 16 + digitValue(hex[2 * i + 1]));
    if (hex.size() % 2) // an odd last digit stands alone: "ABC" gives AB 0C
        bytes[pairs] = char(digitValue(hex.back()));
    return bytes;
}

QString TCommFun::BytesToHex(QByteArrayView bytes, bool spaced)
{
    QString hex;
    hex.resize(bytes.size() * (spaced ? 3 : 2));
    QChar* out = hex.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QLatin1Char(kHexDigits[b >> 4]);
        *out++ = QLatin1Char(kHexDigits[b & 0x0F]);
        if (spaced)
            *out++ = QLatin1Char(' ');
    }
    return hex;
}

qint32 TCommFun::HexToInt(QStringView hex)
{
    // Horner's rule in 32 unsigned bits wraps exactly like the sum of digit x 16^position.
    quint32 value = 0;
    for (const QChar c : hex)
        value = value * 16u + quint32(digitValue(c));
    return static_cast<qint32>(value);
}

qint32 TCommFun::IntPower(qint32 base, qint32 exponent)
{
    // Square and multiply in 32 unsigned bits: the same wrapped product as multiplying
    // exponent times, without the long loop.
    quint32 result = 1;
    auto factor = static_cast<quint32>(base);
    for (quint32 e = exponent > 0 ? quint32(exponent) : 0u; e != 0; e >>= 1) {
        if (e & 1u)
            result *= factor;
        factor *= factor;
    }
    return static_cast<qint32>(result);
}

QString TCommFun::BitsToHexByte(QStringView bits)
{
    // Shorter strings are padded on the left to eight places; each place is read as a decimal
    // digit (the SMS frame passes "02" and "03" to set the two top bits), anything else as 0.
    const qsizetype pad = bits.size() < 8 ? 8 - bits.size() : 0;
    int value = 0;
    for (int place = 0; place < 8; ++place) {
        int digit = 0;
        if (place >= pad) {
            const char16_t c = bits[place - pad].unicode();
            digit = (c >= '0' && c <= '9') ? c - '0' : 0;
        }
        value += digit << (7 - place);
    }
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString TCommFun::IntToBits(qint32 value, int width)
{
    QString bits;
    if (width <= 0)
        return bits;
    bits.reserve(width);
    const auto v = static_cast<quint32>(value);
    for (int position = width - 1; position >= 0; --position)
        bits += QLatin1Char(((v >> (position % 32)) & 1u) ? '1' : '0');
    return bits;
}

QString TCommFun::SumChecksumHex(QStringView hex)
{
    if (hex.isEmpty())
        return QStringLiteral("00");
    unsigned sum = 0;
    const qsizetype offset = hex.size() % 2; // an odd length counts as if a "0" stood first
    if (offset)
        sum += unsigned(digitValue(hex[0]));
    for (qsizetype i = offset; i + 1 < hex.size(); i += 2)
        sum += unsigned(digitValue(hex[i]) * 16 + digitValue(hex[i + 1]));
    return BytesToHex(QByteArray(1, char(sum & 0xFF)));
}

bool SendSerialFrame(ProgramState& state, const QByteArray& frame)
{
    return state.CommFun
           && state.CommFun->SerialWrite(state.PortNumber, frame, static_cast<int>(frame.size()));
}
