/*
 * Builds an SMS modem frame from a message and reads the modem's report back. Build first turns
 * the text into content bytes by data type, refusing text that cannot travel, then checks the
 * two-byte content length. Type B stops there with the bare content. Type A also encodes and
 * length-checks the number and wraps number and content between the start and end bytes.
 * ReadReport walks the same layout to find the number and the result byte.
 */
#include "sms/SmsFrame.h"

#include "core/Conversions.h"
#include "params/ParameterCodec.h"
#include "store/CodePage.h"

#include <QRegularExpression>

namespace SmsFrame {

namespace {

constexpr char kStart = 0x7B;
constexpr char kEnd = 0x7D;
constexpr int kNewVersionNumberMax = 0x3F;
constexpr int kOldVersionNumberMax = 0xFF;
constexpr int kContentMax = 0xFFFF;

// The data type code of the new version's length byte.
int typeCode(DataType type)
{
    // Hex 0, Ascii 1 and Ucs2 2 become 1, 2 and 3, the codes the top two bits carry.
    return int(type) + 1;
}

struct Content
{
    QByteArray bytes;
    qsizetype counted = 0; // what the content length counts
    Refusal refusal = Refusal::None;
};

Content content(DataType type, const QString& text)
{
    switch (type) {
    case DataType::Hex: {
        // Blanks between the pairs are for the eye; anything else that is no digit would go
        // out as a wrong byte.
        QString digits = text;
        // All whitespace goes before the digit check, so "0A 1B" is accepted as four digits.
        digits.remove(QRegularExpression(QStringLiteral("\\s")));
        for (const QChar c : digits) {
            if (Conversions::HexDigit(c) < 0)
                return {{}, 0, Refusal::TextNotHex};
        }
        QByteArray bytes = Conversions::HexToBytes(digits);
        const qsizetype n = bytes.size();
        return {std::move(bytes), n, Refusal::None};
    }
    case DataType::Ascii: {
        if (!CodePage::fits(text))
            return {{}, 0, Refusal::TextNotInCodePage};
        QByteArray bytes = CodePage::toAnsi(text);
        const qsizetype n = bytes.size();
        return {std::move(bytes), n, Refusal::None};
    }
    case DataType::Ucs2: {
        // The hex digits themselves travel, and the length counts them.
        QByteArray digits = ParameterCodec::TextToUcs2Hex(text).toLatin1();
        const qsizetype n = digits.size();
        return {std::move(digits), n, Refusal::None};
    }
    }
    return {};
}

} // namespace

Built Build(const Message& message)
{
    Content body = content(message.dataType, message.text);
    if (body.refusal != Refusal::None)
        return {{}, body.refusal};
    // 0xFFFF is the most two bytes can count; type B is held to the same limit, though it sends no
    // length field.
    if (body.counted > kContentMax)
        return {{}, Refusal::TextTooLong};
    if (message.protocol == Protocol::TypeB)
        return {std::move(body.bytes), Refusal::None};

    if (!CodePage::fits(message.number))
        return {{}, Refusal::NumberNotInCodePage};
    const QByteArray number = CodePage::toAnsi(message.number);
    const int n = int(number.size());
    // The new version leaves six bits for the length, 63 characters at most; the old one allows
    // the whole byte, 255.
    if (n > (message.newVersion ? kNewVersionNumberMax : kOldVersionNumberMax))
        return {{}, Refusal::NumberTooLong};
    // Data type in the top two bits, length in the low six: ASCII, code 2, with an 11-character
    // number gives 2 * 64 + 11 = 139, 0x8B.
    const int lengthByte = message.newVersion ? typeCode(message.dataType) * 64 + n : n;

    QByteArray frame;
    // Five bytes besides number and content: start, length byte, two content length bytes and end.
    frame.reserve(body.bytes.size() + n + 5);
    frame.append(kStart);
    frame.append(char(lengthByte));
    frame.append(number);
    // counted is at most 0xFFFF here, so the two bytes hold it whole, high byte first.
    frame.append(char((body.counted >> 8) & 0xFF));
    frame.append(char(body.counted & 0xFF));
    frame.append(body.bytes);
    frame.append(kEnd);
    return {std::move(frame), Refusal::None};
}

Report ReadReport(const QByteArray& block, bool newVersion)
{
    Report report;
    // Without a length byte the report has an empty number and no result.
    if (block.size() < 2)
        return report;
    const quint8 lengthByte = quint8(block.at(1));
    // Masking with 0x3F keeps the six low bits and drops the data type bits.
    const qsizetype n = newVersion ? (lengthByte & kNewVersionNumberMax) : lengthByte;
    // mid stops at the block's end, so a short block gives a shortened number rather than a read
    // past it.
    report.number = CodePage::fromAnsi(block.mid(2, n));
    // The start byte, the length byte, n number bytes and two more bytes come before the result:
    // with n = 11 the result is at index 15.
    const qsizetype resultAt = 4 + n;
    if (resultAt < block.size())
        report.result = quint8(block.at(resultAt));
    return report;
}

} // namespace SmsFrame
