#include "core/Conversions.h"

#include <algorithm>

namespace Conversions {

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int digitValue(QChar c)
{
    return std::max(HexDigit(c), 0);
}

} // namespace

int HexDigitValue(QStringView text)
{
    return text.size() == 1 ? digitValue(text.front()) : 0;
}

int HexPairToByte(QStringView text)
{
    const int high = text.size() >= 1 ? digitValue(text[0]) : 0;
    const int low = text.size() >= 2 ? digitValue(text[1]) : 0;
    return high * 16 + low;
}

QByteArray HexToBytes(QStringView hex)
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

QString BytesToHex(QByteArrayView bytes, bool spaced)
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

qint32 HexToInt(QStringView hex)
{
    // Horner's rule in 32 unsigned bits wraps exactly like the sum of digit x 16^position.
    quint32 value = 0;
    for (const QChar c : hex)
        value = value * 16u + quint32(digitValue(c));
    return static_cast<qint32>(value);
}

qint32 IntPower(qint32 base, qint32 exponent)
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

QString BitsToHexByte(QStringView bits)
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

QString IntToBits(qint32 value, int width)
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

quint8 SumChecksum(QByteArrayView bytes)
{
    quint8 sum = 0;
    for (const char b : bytes)
        sum = quint8(sum + quint8(b));
    return sum;
}

QString SumChecksumHex(QStringView hex)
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

} // namespace Conversions
