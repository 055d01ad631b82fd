#pragma once
// SmsFrame: the bytes of one message for the SMS modem, and the modem's report on it.
//
// Type A: 7B, length byte, number, content length (high byte first), content, 7D. With the new
// version the length byte carries the data type in its top two bits (HEX 1, ASCII 2, UCS2 3) and
// the number's length in the six below. Type B: the content alone.

#include <QByteArray>
#include <QString>
#include <optional>

namespace SmsFrame {

// Positions in the page's lists.
enum class Protocol
{
    TypeB = 0,
    TypeA = 1,
};
enum class DataType
{
    Hex = 0,
    Ascii = 1,
    Ucs2 = 2,
};

struct Message
{
    Protocol protocol = Protocol::TypeA;
    bool newVersion = true;
    DataType dataType = DataType::Ascii;
    QString number;
    QString text;
};

// Why a message cannot be framed as typed; nothing is sent then.
enum class Refusal
{
    None,
    NumberNotInCodePage, // would go out as '?'
    NumberTooLong,       // more than the length byte holds
    TextNotInCodePage,
    TextNotHex,  // HEX data type with a character that is no hex digit
    TextTooLong, // more than the two length bytes count
};

struct Built
{
    QByteArray frame;
    Refusal refusal = Refusal::None;
};

[[nodiscard]] Built Build(const Message& message);

// The modem's report: 7B, length byte, number, two bytes, result (01 sent, 02 failed).
struct Report
{
    QString number;
    std::optional<quint8> result; // none when the block ends before it
};

// With the new version the number's length is read from the six low bits of the length byte,
// the same bits the frame sent uses (four bits cannot tell a number of 16 characters or more);
// without it, from the whole byte. What lies beyond the block is not read.
[[nodiscard]] Report ReadReport(const QByteArray& block, bool newVersion);

} // namespace SmsFrame
