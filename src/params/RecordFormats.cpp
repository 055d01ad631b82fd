#include "params/RecordFormats.h"

#include "core/Conversions.h"

#include <QLatin1Char>
#include <vector>

namespace RecordFormats {

namespace {

// An invalid digit reads as 0, as everywhere in the reply parsing.
int nibble(QChar c)
{
    return std::max(Conversions::HexDigit(c), 0);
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

// Wider than 64 bits: base 10^9 limbs, fed eight hex digits at a time (10^9 x 2^32 stays within
// 64 bits). A record holds at most 255 bytes, so this stays small.
QString wideDecimal(QStringView digits)
{
    constexpr quint64 kLimb = 1000000000ull;
    constexpr int kLimbDigits = 9;
    std::vector<quint32> limbs{0}; // least significant first
    limbs.reserve(size_t(digits.size()) / 7 + 2);
    for (qsizetype i = 0; i < digits.size();) {
        const qsizetype take = qMin<qsizetype>(8, digits.size() - i);
        const int shift = int(4 * take);
        quint64 carry = toUInt64(digits.mid(i, take));
        for (quint32& limb : limbs) {
            const quint64 v = (quint64(limb) << shift) + carry;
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
    text.reserve(text.size() + qsizetype(limbs.size() - 1) * kLimbDigits);
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        char16_t group[kLimbDigits];
        quint32 v = *it;
        for (int d = kLimbDigits - 1; d >= 0; --d, v /= 10)
            group[d] = char16_t(u'0' + v % 10);
        text.append(reinterpret_cast<const QChar*>(group), kLimbDigits);
    }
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
