/*
 * A table of edge cases for the hex, bit and checksum helpers of TCommFun. Each case holds a name,
 * a lambda that produces a string, and the string that result must equal. Numbers go through n()
 * and byte arrays through hexOf(), so every case compares QStrings. One parameterised test runs
 * them all under names made by CaseName.
 */
#include "CaseName.h"
#include "serial/commfunction.h"

#include <gtest/gtest.h>

namespace {

// Truncates each int to char, so bytes such as 0xFF can be written without casts.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// actual runs only when its own case's test runs, and what is printed beside any mismatch.
struct Case
{
    const char* what;
    std::function<QString()> actual;
    QString expected;
};

class Conversions : public ::testing::TestWithParam<Case>
{};

TEST_P(Conversions, GiveTheProtocolsResult)
{
    EXPECT_EQ(GetParam().actual(), GetParam().expected) << GetParam().what;
}

using C = TCommFun;
QString n(qint64 v)
{
    return QString::number(v);
}
// Uses the spaced form, so multi-byte results read as "AB 0C " with a space after each byte.
QString hexOf(const QByteArray& b)
{
    return C::BytesToHex(b, true);
}

// Worked cases. A lone hex digit is the high nibble, so "A" gives 0xA0 = 160. Invalid digits count
// as 0, so "G1" gives 1. "ABC" splits into AB and 0C. HexToInt keeps 32 bits, so FFFFFFFF is -1
// and a ninth digit drops out. IntPower(16, 8) wraps to 0. Each bit digit is multiplied by its
// place weight, so a 2 in the 64s place adds 128 and "02001011" gives 0x8B. The checksum of A8 80
// 02 is 0x12A and keeps 2A.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, Conversions,
    ::testing::Values(
        Case{"digit 0", [] { return n(C::HexDigitValue(u"0")); }, "0"},
        Case{"digit f", [] { return n(C::HexDigitValue(u"f")); }, "15"},
        Case{"digit G", [] { return n(C::HexDigitValue(u"G")); }, "0"},
        Case{"digit empty", [] { return n(C::HexDigitValue(u"")); }, "0"},
        Case{"digit two chars", [] { return n(C::HexDigitValue(u"1F")); }, "0"},
        Case{"pair 7B", [] { return n(C::HexPairToByte(u"7B")); }, "123"},
        Case{"pair 7b", [] { return n(C::HexPairToByte(u"7b")); }, "123"},
        Case{"pair lone A", [] { return n(C::HexPairToByte(u"A")); }, "160"},
        Case{"pair lone F", [] { return n(C::HexPairToByte(u"F")); }, "240"},
        Case{"pair f0", [] { return n(C::HexPairToByte(u"f0")); }, "240"},
        Case{"pair ZZ", [] { return n(C::HexPairToByte(u"ZZ")); }, "0"},
        Case{"pair G1", [] { return n(C::HexPairToByte(u"G1")); }, "1"},
        Case{"pair empty", [] { return n(C::HexPairToByte(u"")); }, "0"},
        Case{"pair ignores third", [] { return n(C::HexPairToByte(u"7BC")); }, "123"},
        Case{"bytes odd 7B94000", [] { return hexOf(C::HexToBytes(u"7B94000")); }, "7B 94 00 00 "},
        Case{"bytes odd ABC", [] { return hexOf(C::HexToBytes(u"ABC")); }, "AB 0C "},
        Case{"bytes empty", [] { return n(C::HexToBytes(u"").size()); }, "0"},
        Case{"bytes garbage", [] { return hexOf(C::HexToBytes(u"zz1g")); }, "00 10 "},
        Case{"hex unspaced",
             [] {
                 // The three bytes unspaced give upper-case digit pairs run together.
                 return C::BytesToHex(bytes({0x7B, 0x90, 0x7C}), false);
             },
             "7B907C"},
        Case{"hex spaced",
             [] {
                 // The spaced form puts a space after every byte, the last one included.
                 return C::BytesToHex(bytes({0x7B, 0x90, 0x7C}), true);
             },
             "7B 90 7C "},
        Case{"hex empty", [] { return C::BytesToHex(QByteArray(), false); }, ""},
        Case{"hex empty spaced", [] { return C::BytesToHex(QByteArray(), true); }, ""},
        Case{"hex with 00",
             [] {
                 // A zero byte still gives two digits, 00, not a single 0.
                 return C::BytesToHex(bytes({0x00, 0xFF}), false);
             },
             "00FF"},
        Case{"int 0012", [] { return n(C::HexToInt(u"0012")); }, "18"},
        Case{"int empty", [] { return n(C::HexToInt(u"")); }, "0"},
        Case{"int FFFFFFFF", [] { return n(C::HexToInt(u"FFFFFFFF")); }, "-1"},
        Case{"int nine digits wrap", [] { return n(C::HexToInt(u"100000001")); }, "1"},
        Case{"int invalid digits", [] { return n(C::HexToInt(u"1Z")); }, "16"},
        Case{"power 16^0", [] { return n(C::IntPower(16, 0)); }, "1"},
        Case{"power negative exponent", [] { return n(C::IntPower(16, -3)); }, "1"},
        Case{"power 16^3", [] { return n(C::IntPower(16, 3)); }, "4096"},
        Case{"power wraps", [] { return n(C::IntPower(16, 8)); }, "0"},
        Case{"bits 00000101", [] { return C::BitsToHexByte(u"00000101"); }, "05"},
        Case{"bits eight ones", [] { return C::BitsToHexByte(u"11111111"); }, "FF"},
        Case{"bits single 1", [] { return C::BitsToHexByte(u"1"); }, "01"},
        Case{"bits nine", [] { return C::BitsToHexByte(u"101000001"); }, "A0"},
        Case{"bits 02 prefix", [] { return C::BitsToHexByte(u"02001011"); }, "8B"},
        Case{"bits 03 prefix", [] { return C::BitsToHexByte(u"03000000"); }, "C0"},
        Case{"bits digit 2 last", [] { return C::BitsToHexByte(u"00000002"); }, "02"},
        Case{"tobits 5/8", [] { return C::IntToBits(5, 8); }, "00000101"},
        Case{"tobits width 0", [] { return C::IntToBits(5, 0); }, ""},
        Case{"tobits mod 32", [] { return C::IntToBits(1, 33); },
             QStringLiteral("1") + QString(31, QLatin1Char('0')) + QStringLiteral("1")},
        Case{"sum A88002", [] { return C::SumChecksumHex(u"A88002"); }, "2A"},
        Case{"sum empty", [] { return C::SumChecksumHex(u""); }, "00"},
        Case{"sum single 1", [] { return C::SumChecksumHex(u"1"); }, "01"},
        Case{"sum FF01", [] { return C::SumChecksumHex(u"FF01"); }, "00"},
        Case{"sum odd ABC", [] { return C::SumChecksumHex(u"ABC"); }, "C6"}),
    CaseName());

} // namespace
