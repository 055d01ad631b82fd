#include "params/RecordFormats.h"

#include <QLatin1Char>
#include <vector>

namespace RecordFormats {

namespace {

int nibble(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return 0;
}

// The digits after the leading zeros (invalid digits count as zeros there too).
QStringView significant(QStringView digits)
{
    qsizetype first = 0;
    while (first < digits.size() && nibble(digits[first]) == 0)
        ++first;
    return digits.mid(first);
}

quint64 toUInt64(QStringView digits) // at most 16 digits
{
    quint64 value = 0;
    for (const QChar c : digits)
        value = (value << 4) | quint64(nibble(c));
    return value;
}

// Wider than 64 bits: base 10^9 limbs, fed seven hex digits at a time so that every step stays
// within 64 bits. A record holds at most 255 bytes, so this stays small.
QString wideDecimal(QStringView digits)
{
    constexpr quint64 kLimb = 1000000000ull;
    std::vector<quint32> limbs{0}; // least significant first
    qsizetype i = 0;
    while (i < digits.size()) {
        const qsizetype take = qMin<qsizetype>(7, digits.size() - i);
        const quint64 factor = quint64(1) << (4 * take);
        quint64 carry = toUInt64(digits.mid(i, take));
        for (quint32& limb : limbs) {
            const quint64 v = quint64(limb) * factor + carry;
            limb = quint32(v % kLimb);
            carry = v / kLimb;
        }
        while (carry) {
            limbs.push_back(quint32(carry % kLimb));
            carry /= kLimb;
        }
        i += take;
    }
    QString text = QString::number(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it)
        text += QStringLiteral("%1").arg(*it, 9, 10, QLatin1Char('0'));
    return text;
}

} // namespace

QString UnsignedDecimal(QStringView hexDigits)
{
    const QStringView digits = significant(hexDigits);
    if (digits.size() <= 16)
        return QString::number(toUInt64(digits));
    return wideDecimal(digits);
}

std::optional<quint64> UnsignedValue(QStringView hexDigits, quint64 max)
{
    const QStringView digits = significant(hexDigits);
    if (digits.size() > 16)
        return std::nullopt;
    const quint64 value = toUInt64(digits);
    if (value > max)
        return std::nullopt;
    return value;
}

QString Position(QByteArrayView value)
{
    if (value.size() < 4)
        return {};
    // Unsigned: a value above 2,147,483,647 shows its raw figures instead of a negative angle.
    const quint32 n = quint32(quint8(value[0])) << 24 | quint32(quint8(value[1])) << 16 |
                      quint32(quint8(value[2])) << 8 | quint32(quint8(value[3]));
    const quint32 degrees = n / 1000000u;
    const quint32 rest = n % 1000000u;
    return QStringLiteral("%1°%2.%3′")
        .arg(degrees)
        .arg(rest / 10000u)
        .arg(rest % 10000u, 4, 10, QLatin1Char('0'));
}

QString DeviceTime(QByteArrayView value)
{
    if (value.size() < 6)
        return {};
    const auto at = [&](int i) {
        return uint(quint8(value[i]));
    };
    const QLatin1Char zero('0');
    return QStringLiteral("20%1-%2-%3 %4:%5:%6")
        .arg(at(0), 2, 10, zero)
        .arg(at(1))
        .arg(at(2))
        .arg(at(3), 2, 10, zero)
        .arg(at(4), 2, 10, zero)
        .arg(at(5), 2, 10, zero);
}

} // namespace RecordFormats
