// The SMS modem's frames against golden vectors: type A and B for the three data types, the new
// version's length byte, the refusals that keep a '?' or a wrong byte off the line, and the
// modem's report read within its block.
#include "sms/SmsFrame.h"

#include "CaseName.h"
#include "core/Conversions.h"

#include <gtest/gtest.h>

namespace {

using SmsFrame::DataType;
using SmsFrame::Protocol;
using SmsFrame::Refusal;

// Turns spaced hex such as "00 03 61" into bytes by dropping the blanks first, so vectors can be
// written in readable pairs.
QByteArray hex(const char* text)
{
    return Conversions::HexToBytes(QString::fromLatin1(text).remove(QLatin1Char(' ')));
}

// Expected outcome of building one message: frame bytes with Refusal::None, or an empty frame with
// the refusal named.
struct FrameCase
{
    const char* what;
    SmsFrame::Message message;
    QByteArray frame;
    // Defaults to None so the rows that succeed need not name it.
    Refusal refusal = Refusal::None;
};

class Frames : public ::testing::TestWithParam<FrameCase>
{};

// Checks refusal and frame together, so a refused message must also produce no bytes.
TEST_P(Frames, AreByteExact)
{
    const FrameCase& c = GetParam();
    const SmsFrame::Built built = SmsFrame::Build(c.message);
    EXPECT_EQ(built.refusal, c.refusal);
    EXPECT_EQ(built.frame.toHex(' '), c.frame.toHex(' '));
}

// The same 11 digits as bytes, joined into expected frames where the number travels unchanged.
const QString kNumber = QStringLiteral("13800138000");
const QByteArray kNumberBytes = "13800138000";

// Arguments in the order of SmsFrame::Message: protocol, version flag, data type, number, text;
// the number defaults to kNumber.
SmsFrame::Message message(Protocol protocol, bool newVersion, DataType type, const QString& text,
                          const QString& number = kNumber)
{
    return {protocol, newVersion, type, number, text};
}

// In the type A vectors a frame is 0x7B, a byte whose low six bits hold the number's length and
// whose top two bits change with data type and version, the number, two big-endian length bytes of
// the content, the content, then 0x7D; HEX content is the decoded bytes, a 64-character number and
// content of 0x10000 units are refused, and type B is the content alone.
INSTANTIATE_TEST_SUITE_P(
    Sms, Frames,
    ::testing::Values(
        // 2 x 64 + 11 = 0x8B
        FrameCase{"type A ASCII new version",
                  message(Protocol::TypeA, true, DataType::Ascii, QStringLiteral("abc")),
                  "\x7B\x8B" + kNumberBytes + hex("00 03 61 62 63 7D")},
        FrameCase{"type A ASCII old version",
                  message(Protocol::TypeA, false, DataType::Ascii, QStringLiteral("abc")),
                  "\x7B\x0B" + kNumberBytes + hex("00 03 61 62 63 7D")},
        // The hex digits travel as characters and are counted: 12 of them.
        FrameCase{"type A UCS2",
                  message(Protocol::TypeA, true, DataType::Ucs2, QStringLiteral("abc")),
                  "\x7B\xCB" + kNumberBytes + hex("00 0C") + "006100620063" + "\x7D"},
        FrameCase{"type A HEX, blanks between the pairs",
                  message(Protocol::TypeA, true, DataType::Hex, QStringLiteral("01 02 ff")),
                  "\x7B\x4B" + kNumberBytes + hex("00 03 01 02 FF 7D")},
        FrameCase{"type A ASCII in GBK",
                  message(Protocol::TypeA, true, DataType::Ascii, QStringLiteral("中文")),
                  "\x7B\x8B" + kNumberBytes + hex("00 04 D6 D0 CE C4 7D")},
        FrameCase{"type B ASCII is the bytes alone",
                  message(Protocol::TypeB, true, DataType::Ascii, QStringLiteral("abc")),
                  hex("61 62 63")},
        FrameCase{"type B UCS2",
                  message(Protocol::TypeB, true, DataType::Ucs2, QStringLiteral("中")), "4E2D"},
        FrameCase{"number of 63 characters fits the six bits",
                  message(Protocol::TypeA, true, DataType::Ascii, QStringLiteral("x"),
                          QString(63, QLatin1Char('1'))),
                  "\x7B\xBF" + QByteArray(63, '1') + hex("00 01 78 7D")},
        FrameCase{"number of 64 characters does not",
                  message(Protocol::TypeA, true, DataType::Ascii, QStringLiteral("x"),
                          QString(64, QLatin1Char('1'))),
                  {},
                  Refusal::NumberTooLong},
        FrameCase{"number outside the code page",
                  message(Protocol::TypeA, true, DataType::Ascii, QStringLiteral("x"),
                          QStringLiteral("138\U0001F600")),
                  {},
                  Refusal::NumberNotInCodePage},
        FrameCase{"ASCII text outside the code page",
                  message(Protocol::TypeA, true, DataType::Ascii, QStringLiteral("hi \U0001F600")),
                  {},
                  Refusal::TextNotInCodePage},
        FrameCase{"the same text as UCS2 goes out",
                  message(Protocol::TypeB, true, DataType::Ucs2, QStringLiteral("\U0001F600")),
                  "D83DDE00"},
        FrameCase{"HEX text with a letter that is no digit",
                  message(Protocol::TypeA, true, DataType::Hex, QStringLiteral("01 0G")),
                  {},
                  Refusal::TextNotHex},
        FrameCase{
            "content beyond two length bytes",
            message(Protocol::TypeA, true, DataType::Ascii, QString(0x10000, QLatin1Char('a'))),
            {},
            Refusal::TextTooLong}),
    CaseName());

// One report block, the version to read it as, and the number and result expected; -1 in result
// means no result byte was found.
struct ReportCase
{
    const char* what;
    QByteArray block;
    bool newVersion;
    const char* number;
    int result; // -1: none
};

class Reports : public ::testing::TestWithParam<ReportCase>
{};

// The rows show ReadReport keeping as much of the number as the block holds when it ends early,
// and giving a result only when the byte after the two length bytes is there; any value there is
// returned, 3 included.
TEST_P(Reports, AreReadWithinTheirBlock)
{
    const ReportCase& c = GetParam();
    const SmsFrame::Report r = SmsFrame::ReadReport(c.block, c.newVersion);
    EXPECT_EQ(r.number, QString::fromLatin1(c.number));
    // result is optional; mapping its absence to -1 lets one int column cover both cases.
    EXPECT_EQ(r.result ? int(*r.result) : -1, c.result);
}

// In the full blocks the content length is 3, but the result is read from the first content byte
// alone.
INSTANTIATE_TEST_SUITE_P(
    Sms, Reports,
    ::testing::Values(
        ReportCase{"sent, new version", "\x7B\x8B" + kNumberBytes + hex("00 03 01 7D"), true,
                   "13800138000", 1},
        ReportCase{"failed, old version", "\x7B\x0B" + kNumberBytes + hex("00 03 02 7D"), false,
                   "13800138000", 2},
        // 2 x 64 + 16: four bits would read no number at all.
        ReportCase{"a number of 16 characters",
                   "\x7B\x90" + QByteArray("8613800138000123") + hex("00 03 01 7D"), true,
                   "8613800138000123", 1},
        ReportCase{"other result value", "\x7B\x8B" + kNumberBytes + hex("00 03 03 7D"), true,
                   "13800138000", 3},
        ReportCase{"ends before its result", "\x7B\x8B" + kNumberBytes + hex("00"), true,
                   "13800138000", -1},
        ReportCase{"number running past the block", hex("7B 3F 31 32"), true, "12", -1},
        ReportCase{"the start byte alone", hex("7B"), true, "", -1}),
    CaseName());

} // namespace
