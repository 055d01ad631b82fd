#pragma once
// Conversions: the two forms of the same bytes that all frame code works on. Byte strings (one
// character per byte, as sent and received) and hex text (two upper-case digits per byte, as
// compared and cut by character position). Their behaviour at odd lengths and invalid digits is
// part of the protocol: nothing here fails, an invalid digit reads as 0.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace Conversions {

// One hex digit of either case: 0..15, or -1 for any other character. Inline: the decoders call
// it for every digit of a reply.
[[nodiscard]] inline int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// The whole text compared with "0".."F": any other text, a longer one included, gives 0.
[[nodiscard]] int HexDigitValue(QStringView text);
// 16 x the first digit + the second; a missing digit counts as empty (a lone A gives 160).
[[nodiscard]] int HexPairToByte(QStringView text);
// Pairs of digits to bytes; an odd last digit stands alone ("ABC" gives AB 0C).
[[nodiscard]] QByteArray HexToBytes(QStringView hex);
// Two upper-case digits per byte; spaced: a blank after each pair, the last included.
[[nodiscard]] QString BytesToHex(QByteArrayView bytes, bool spaced = false);
// Any number of digits, wrapping round in 32 bits.
[[nodiscard]] qint32 HexToInt(QStringView hex);
[[nodiscard]] qint32 IntPower(qint32 base, qint32 exponent);
// Eight places (shorter texts padded on the left), each read as a decimal digit.
[[nodiscard]] QString BitsToHexByte(QStringView bits);
[[nodiscard]] QString IntToBits(qint32 value, int width);
// The sum of the bytes mod 256 as two digits: the checksum of the network frames.
[[nodiscard]] QString SumChecksumHex(QStringView hex);
// The same sum over raw bytes.
[[nodiscard]] quint8 SumChecksum(QByteArrayView bytes);

} // namespace Conversions
