/*
 * Turns a block of bytes sent to or received from a device into one readable line, in English or
 * Chinese, and reports whether anything in it looked wrong. Describe builds a fresh Describer for
 * each call. Serial blocks go through serial(), which reads search bursts, SMS modem frames,
 * 7B..7C device frames and plain data. Network chunks go through network(), which walks relay
 * messages one after another: online checks, A8 80 beats, A8 83 envelopes holding a nested
 * message, and A8 81 command frames. Parameter payloads in both framings pass through records()
 * and tagList(), which look tags up in the DTU or SMS modem decoding tables and format each value
 * by its conversion. Each defect is bracketed by flaw(), which also sets the flag that Describe
 * returns; note() brackets facts that are not defects.
 */
#include "protocol/FrameDescriber.h"

#include "core/Choices.h"
#include "core/Conversions.h"
#include "core/FormCatalogue.h"
#include "params/ParameterCodec.h"
#include "params/ParameterTables.h"
#include "params/RecordFormats.h"
#include "params/TimedSwitchRecord.h"
#include "store/CodePage.h"

#include <QHash>
#include <QStringList>
#include <algorithm>
#include <climits>

namespace FrameDescriber {

namespace {

using ParameterTables::Conversion;
using ParameterTables::DecodeRow;

// The serial framing: 7B code LH LL payload 7C; an SMS message ends in 7D instead.
constexpr quint8 kStart = 0x7B;
constexpr quint8 kCommandEnd = 0x7C;
constexpr quint8 kSmsEnd = 0x7D;
constexpr qsizetype kHeaderLength = 4; // 7B, code, LH, LL
// Codes in the second byte of a serial frame. 0x91 is the set command going out and the read reply
// coming back; 0x99 is the mode switch in both directions.
constexpr quint8 kModeSwitch = 0x99;
constexpr quint8 kSerialRead = 0x94;
constexpr quint8 kSerialSet = 0x91;
constexpr quint8 kSearchAnswer = 0x90;
// A search burst is ten copies of one of these bytes, with no framing around them.
constexpr quint8 kSearchDtu = 0xAA;
constexpr quint8 kSearchSmsModem = 0xBB;

// The network framing, positions from 0: A8, type, ID 2..12, zone 13..16, code 17, flag or
// status 18, then the command's own bytes and the sum of all bytes before it.
constexpr quint8 kRelayMark = 0xA8;
// Values of the second byte of a relay message, right after the A8 mark.
constexpr quint8 kBeat = 0x80;
constexpr quint8 kCommandFrame = 0x81;
constexpr quint8 kEnvelope = 0x83;
constexpr qsizetype kIdAt = 2;
constexpr qsizetype kIdLength = 11;
constexpr qsizetype kZoneAt = 13;
constexpr qsizetype kZoneLength = 4;
constexpr qsizetype kCodeAt = 17;
constexpr qsizetype kStatusAt = 18;
constexpr qsizetype kDataAt = 19;
constexpr qsizetype kBeatLength = 20; // with its sum
// An envelope holds two IDs: the sender at kIdAt and the target at 17..27. Its sum therefore sits
// at 28 and its payload starts at 29.
constexpr qsizetype kEnvelopeTargetAt = 17;
constexpr qsizetype kEnvelopeSumAt = 28;
// Kinds found at position 17 of an A8 80 beat.
constexpr quint8 kHeartbeat = 0x02;
constexpr quint8 kHeartbeatAnswer = 0x03;
constexpr quint8 kOnlineCheckAnswer = 0x05;
// Codes at position 17 of an A8 81 command frame. 0x81 is both the set going out and the read
// reply coming back, and each IO request code is paired with a reply code.
constexpr quint8 kNetRead = 0x80;
constexpr quint8 kNetSet = 0x81;
constexpr quint8 kNetIoSet = 0x04;
constexpr quint8 kNetIoSetReply = 0x05;
constexpr quint8 kNetIoReadReply = 0x07;
// What an online check carries instead of a command frame.
constexpr QByteArrayView kCheckOnline{"CheckOnLine?"};

// A text value longer than this is shown cut, with its length: a line is read, not studied.
constexpr qsizetype kLongestText = 160;

// A name is looked up by framing, direction and code together, because one byte means different
// things in each: network 0x81 sets parameters going out and is the read reply coming back.
struct CodeNameRow
{
    Framing framing;
    FrameDirection direction;
    quint8 code;
    // Both names are UTF-8 literals, read with QString::fromUtf8.
    const char* en;
    const char* cn;
};

// clang-format off
constexpr CodeNameRow kCodeNames[] = {
    {Framing::Serial,  FrameDirection::Send,    0x91, "set parameters",             "设置参数"},
    {Framing::Serial,  FrameDirection::Send,    0x94, "read parameters",            "读取参数"},
    {Framing::Serial,  FrameDirection::Send,    0x95, "restore factory parameters", "恢复出厂参数"},
    {Framing::Serial,  FrameDirection::Send,    0x9A, "restart",                    "重启"},
    {Framing::Serial,  FrameDirection::Send,    0x99, "switch mode",                "切换模式"},
    {Framing::Serial,  FrameDirection::Receive, 0x90, "search answer",              "搜索应答"},
    {Framing::Serial,  FrameDirection::Receive, 0x91, "read reply",                 "读参数应答"},
    {Framing::Serial,  FrameDirection::Receive, 0x92, "set accepted",               "设置成功"},
    {Framing::Serial,  FrameDirection::Receive, 0x93, "set refused",                "设置失败"},
    {Framing::Serial,  FrameDirection::Receive, 0x99, "mode switched",              "模式已切换"},
    {Framing::Serial,  FrameDirection::Receive, 0x9B, "set and restarted",          "设置并重启完成"},
    {Framing::Network, FrameDirection::Send,    0x81, "set parameters",             "设置参数"},
    {Framing::Network, FrameDirection::Send,    0x80, "read parameters",            "读取参数"},
    {Framing::Network, FrameDirection::Send,    0x82, "restore factory parameters", "恢复出厂参数"},
    {Framing::Network, FrameDirection::Send,    0x9A, "restart",                    "重启"},
    {Framing::Network, FrameDirection::Send,    0x04, "set IO outputs",             "设置IO输出"},
    {Framing::Network, FrameDirection::Send,    0x06, "read IO inputs",             "读取IO输入"},
    {Framing::Network, FrameDirection::Receive, 0x81, "read reply",                 "读参数应答"},
    {Framing::Network, FrameDirection::Receive, 0xA0, "set accepted",               "设置成功"},
    {Framing::Network, FrameDirection::Receive, 0xA1, "set refused",                "设置失败"},
    {Framing::Network, FrameDirection::Receive, 0x05, "IO outputs set",             "IO输出已设置"},
    {Framing::Network, FrameDirection::Receive, 0x07, "IO inputs read",             "IO输入读取应答"},
};
// clang-format on

QString hexByte(quint8 value)
{
    // Always two upper-case digits after 0x: 7 gives "0x07" and 0xab gives "0xAB".
    return QStringLiteral("0x") + QString::number(value, 16).rightJustified(2, u'0').toUpper();
}

QString spacedHex(QByteArrayView bytes)
{
    // Spaced hex with the edges trimmed, so it joins cleanly after a colon; used for bytes that
    // are not read any further.
    return Conversions::BytesToHex(bytes, true).trimmed();
}

quint8 at(QByteArrayView bytes, qsizetype i)
{
    // Callers check the size before reading. The cast to quint8 keeps bytes above 0x7F from
    // turning negative.
    return quint8(bytes[i]);
}

// Control characters would break the line (and the tab-separated copy): they show as \xNN.
QString quoted(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    // Only the first kLongestText characters are shown; a 200-character text ends in …(200) after
    // the closing quote.
    const QStringView shown = QStringView(text).left(kLongestText);
    for (const QChar c : shown) {
        // Characters below 0x20 and DEL are escaped, so a tab shows as \x09 and the line stays
        // whole.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            out += QStringLiteral("\\x") +
                   QString::number(c.unicode(), 16).rightJustified(2, u'0').toUpper();
        else
            out += c;
    }
    out += QLatin1Char('"');
    if (text.size() > kLongestText)
        out += QStringLiteral("…(%1)").arg(text.size());
    return out;
}

QString ansi(QByteArrayView bytes)
{
    // Device bytes are read as ANSI text through CodePage::fromAnsi, not as UTF-8; numbers, IDs
    // and texts all pass through here.
    return CodePage::fromAnsi(bytes.data(), bytes.size());
}

// One description under way: the language, the parts, and whether anything was wrong.
class Describer
{
public:
    // deviceKind 1 selects the SMS modem's tag table for serial records, and any other value
    // selects the DTU's. Network records always use the DTU table.
    explicit Describer(const Context& context)
        : m_english(context.english)
        , m_smsModem(context.deviceKind == 1)
    {}

    // True once flaw() has been called anywhere during this describer's single Describe call.
    [[nodiscard]] bool flawed() const { return m_flawed; }

    // Picks the English or the Chinese literal by the context's language.
    [[nodiscard]] QString tr(const char* en, const char* cn) const
    {
        return QString::fromUtf8(m_english ? en : cn);
    }

    // A mark of something wrong: "[cut record: 2 of 4 bytes]".
    [[nodiscard]] QString flaw(const QString& text)
    {
        // Sets the flag that Describe returns. note() brackets text the same way but leaves the
        // flag alone, for facts such as trailing bytes.
        m_flawed = true;
        return QLatin1Char('[') + text + QLatin1Char(']');
    }

    [[nodiscard]] QString note(const QString& text) const
    {
        return QLatin1Char('[') + text + QLatin1Char(']');
    }

    [[nodiscard]] QString named(Framing framing, FrameDirection direction, quint8 code) const
    {
        // Uses the shared table, or falls back to a generic unknown command or reply. The hex code
        // is appended either way, as in "set parameters (0x91)".
        const std::optional<QString> name = CodeName(framing, direction, code, m_english);
        const QString shown =
            name ? *name
                 : (direction == FrameDirection::Send ? tr("unknown command", "未知命令")
                                                      : tr("unknown reply", "未知应答"));
        return shown + QStringLiteral(" (") + hexByte(code) + QLatin1Char(')');
    }

    // Entry points for the two roads; each returns the whole description as one line.
    QString serial(FrameDirection direction, QByteArrayView bytes);
    QString network(FrameDirection direction, QByteArrayView bytes);

private:
    QString deviceFrame(FrameDirection direction, QByteArrayView bytes);
    std::optional<QString> smsFrame(FrameDirection direction, QByteArrayView bytes);
    QString plainData(FrameDirection direction, QByteArrayView bytes);
    qsizetype relayMessage(FrameDirection direction, QByteArrayView bytes, QString& out);
    qsizetype beat(QByteArrayView bytes, QString& out);
    qsizetype envelope(FrameDirection direction, QByteArrayView bytes, QString& out);
    qsizetype commandFrame(FrameDirection direction, QByteArrayView bytes, QString& out);
    QString sumMark(QByteArrayView bytes, qsizetype sumAt, bool required);

    QString records(QByteArrayView payload, bool dtuTags);
    QString tagList(QByteArrayView tags, bool dtuTags);
    QString record(quint8 tag, QByteArrayView value, bool dtuTags);
    QString value(const DecodeRow& row, QByteArrayView value);
    QString choiceText(const QString& field, qint64 position, quint64 wire) const;
    QString tagName(quint8 tag, const DecodeRow* row) const;
    QString fieldName(const QString& field) const
    {
        return FormCatalogue::messageName(field, m_english);
    }
    QString timedSwitch(QByteArrayView value);

    bool m_english;
    bool m_smsModem;
    bool m_flawed = false;
    // The data types met so far in this frame (field -> position): a message record is read as
    // UCS-2 when its type record before it says so, as the decoder does.
    QHash<QString, qint64> m_types;
};

// ---- serial frames --------------------------------------------------------------------------

QString Describer::serial(FrameDirection direction, QByteArrayView bytes)
{
    // An empty block still gets a description, so the caller always has a line to show.
    if (bytes.isEmpty())
        return tr("nothing", "无数据");
    // Only an outgoing block of exactly ten identical bytes is a search burst. Ten AA bytes
    // describe as a DTU search; ten of any other byte fall through to the frame checks.
    if (direction == FrameDirection::Send && bytes.size() == 10) {
        const quint8 first = at(bytes, 0);
        const bool burst =
            std::all_of(bytes.begin(), bytes.end(), [first](char c) { return quint8(c) == first; });
        if (burst && first == kSearchDtu)
            return tr("search for a DTU", "搜索DTU") + QStringLiteral(" (AA ×10)");
        if (burst && first == kSearchSmsModem)
            return tr("search for an SMS modem", "搜索SMS Modem") + QStringLiteral(" (BB ×10)");
    }
    // A block from the line may begin with noise (a device powering on): the frame starts at
    // the first 7B, as the dispatcher reads it.
    const qsizetype start = bytes.indexOf(char(kStart));
    // With no 7B at all, or an outgoing block that does not start with 7B, the bytes are shown as
    // text. An outgoing block counts as a frame only when 7B is its first byte.
    if (start < 0 || (direction == FrameDirection::Send && start > 0))
        return plainData(direction, bytes);
    QString text;
    const QByteArrayView frame = bytes.sliced(start);
    // The SMS layout is tried first because it is checked strictly against its 7D end and its
    // lengths. Anything it rejects is read as a device frame.
    if (const std::optional<QString> sms = smsFrame(direction, frame))
        text = *sms;
    else
        text = deviceFrame(direction, frame);
    // Noise before the 7B is counted but not marked as a flaw.
    if (start > 0)
        text += QLatin1Char(' ') + note(m_english
                                            ? QStringLiteral("%1 bytes before the frame").arg(start)
                                            : QStringLiteral("帧前有%1字节").arg(start));
    return text;
}

QString Describer::plainData(FrameDirection direction, QByteArrayView bytes)
{
    // What the modem passes on unasked (a received SMS), or a type B message going out.
    const QString name =
        direction == FrameDirection::Send ? tr("data", "数据") : tr("text or data", "文本或数据");
    // quoted() escapes control characters and cuts long texts.
    return name + QStringLiteral(": ") + quoted(ansi(bytes));
}

QString Describer::deviceFrame(FrameDirection direction, QByteArrayView frame)
{
    // A lone 7B has no code byte to name.
    if (frame.size() < 2)
        return tr("frame start 7B", "帧头7B") + QLatin1Char(' ') +
               flaw(tr("cut frame", "帧不完整"));
    const quint8 code = at(frame, 1);
    QString text = named(Framing::Serial, direction, code);
    // Checks the byte at endAt for 7C and counts anything after it. A wrong end byte is a flaw;
    // extra bytes are only a note.
    const auto ending = [&](qsizetype endAt) {
        // The end byte, and what follows it.
        if (endAt >= frame.size())
            return QLatin1Char(' ') + flaw(tr("no end byte 7C", "缺少结束符7C"));
        QString marks;
        if (at(frame, endAt) != kCommandEnd)
            marks += QLatin1Char(' ') + flaw((m_english ? QStringLiteral("end byte %1, not 7C")
                                                        : QStringLiteral("结束符为%1，不是7C"))
                                                 .arg(spacedHex(frame.sliced(endAt, 1))));
        if (endAt + 1 < frame.size())
            marks +=
                QLatin1Char(' ') +
                note(m_english ? QStringLiteral("%1 more bytes").arg(frame.size() - endAt - 1)
                               : QStringLiteral("后面还有%1字节").arg(frame.size() - endAt - 1));
        return marks;
    };

    // The mode switch's answer carries the new mode where other frames have their length.
    if (direction == FrameDirection::Receive && code == kModeSwitch) {
        if (frame.size() < kHeaderLength)
            return text + QLatin1Char(' ') + flaw(tr("cut frame", "帧不完整"));
        // Byte 3 is the mode (0 setting, 1 work), and the end byte follows at position 4, so 7B 99
        // xx 01 7C reads as work mode.
        const quint8 mode = at(frame, 3);
        text += QStringLiteral(": ") + (mode == 0   ? tr("setting mode", "配置模式")
                                        : mode == 1 ? tr("work mode", "工作模式")
                                                    : hexByte(mode));
        return text + ending(kHeaderLength);
    }
    if (frame.size() < kHeaderLength)
        return text + QLatin1Char(' ') + flaw(tr("cut frame", "帧不完整"));

    // Big-endian length from LH LL: 00 0C gives 12 payload bytes.
    const qsizetype length = (qsizetype(at(frame, 2)) << 8) | at(frame, 3);
    // Bytes lost on the line leave fewer than the length says; the last byte is then the end
    // byte when it reads 7C, not payload.
    const qsizetype room = frame.size() - kHeaderLength;
    const bool cut = room < length;
    const bool endSeen = cut && room > 0 && at(frame, frame.size() - 1) == kCommandEnd;
    // Example: length 10, but only 6 bytes follow the header and the last of them is 7C. Then room
    // is 6, the frame is cut, endSeen holds, and 5 payload bytes are described without reading the
    // 7C as record data.
    const qsizetype present = cut ? room - (endSeen ? 1 : 0) : length;
    const QByteArrayView payload = frame.sliced(kHeaderLength, present);
    // Serial records use the SMS modem's tags when the context names that device.
    const bool dtuTags = !m_smsModem;

    // Adding 0x100 to outgoing codes keeps send and receive cases apart in one switch: a sent 0x91
    // becomes 0x191, while a received 0x91 stays 0x91.
    switch (direction == FrameDirection::Send ? code | 0x100 : code) {
    case kSerialSet | 0x100:
    case kSerialSet: // the read reply
        if (!payload.isEmpty())
            text += QStringLiteral(": ") + records(payload, dtuTags);
        break;
    // A read request carries only the tags to read, with no lengths or values.
    case kSerialRead | 0x100:
        if (!payload.isEmpty())
            text += QStringLiteral(": ") + tagList(payload, dtuTags);
        break;
    // The outgoing mode switch carries the target mode as its first payload byte.
    case kModeSwitch | 0x100:
        if (!payload.isEmpty())
            text +=
                QStringLiteral(": ") + (at(payload, 0) == 0 ? tr("to setting mode", "转到配置模式")
                                        : at(payload, 0) == 1 ? tr("to work mode", "转到工作模式")
                                                              : hexByte(at(payload, 0)));
        break;
    // The search answer's payload is text, shown quoted.
    case kSearchAnswer:
        text += QStringLiteral(": ") + quoted(ansi(payload));
        break;
    default:
        if (!payload.isEmpty())
            text += QStringLiteral(": ") + spacedHex(payload);
        break;
    }
    // A cut frame's end position is unknown, so only a missing trailing 7C is flagged and ending()
    // is skipped.
    if (cut) {
        text += QLatin1Char(' ') +
                flaw(m_english
                         ? QStringLiteral("cut frame: length %1, %2 bytes present")
                               .arg(length)
                               .arg(present)
                         : QStringLiteral("帧不完整：长度%1，实有%2字节").arg(length).arg(present));
        if (!endSeen)
            text += QLatin1Char(' ') + flaw(tr("no end byte 7C", "缺少结束符7C"));
        return text;
    }
    // In a whole frame the end byte is expected right after the length's payload.
    return text + ending(kHeaderLength + length);
}

// Returns nothing unless the block ends in 7D and is at least six bytes long, so a device frame
// ending in 7C is rejected here.
std::optional<QString> Describer::smsFrame(FrameDirection direction, QByteArrayView frame)
{
    // 7B, length byte, number, then the content length and content (a message) or two bytes and
    // the result (the modem's report), 7D. The new version keeps the data type in the top two
    // bits of the length byte; without it the whole byte is the number's length.
    if (frame.size() < 6 || at(frame, frame.size() - 1) != kSmsEnd)
        return std::nullopt;
    const quint8 lengthByte = at(frame, 1);
    // Both layouts are tried, new first, and the first whose lengths add up exactly to the frame
    // size wins. Example: length byte 0xCB gives type 3 and an 11-byte number in the new layout,
    // but a 203-byte number in the old one.
    for (const bool newVersion : {true, false}) {
        const qsizetype n = newVersion ? (lengthByte & 0x3F) : lengthByte;
        // The number and at least the two bytes after it must fit before the last byte.
        if (2 + n + 2 >= frame.size())
            continue;
        const QString number = ansi(frame.sliced(2, n));
        if (direction == FrameDirection::Receive) {
            // A report is 7B, length byte, number, two bytes, result and 7D, so it is n + 6 bytes
            // in all, with the result at 4 + n.
            if (frame.size() != n + 6)
                continue;
            const quint8 result = at(frame, 4 + n);
            const QString outcome = result == 1   ? tr("sent", "发送成功")
                                    : result == 2 ? tr("failed", "发送失败")
                                                  : tr("unknown result", "未知结果");
            return tr("SMS report", "短信发送结果") + QStringLiteral(" ") + number +
                   QStringLiteral(": ") + outcome + QStringLiteral(" (") + hexByte(result) +
                   QLatin1Char(')');
        }
        // The content length is big-endian right after the number. The frame must then be exactly
        // 7B, length byte, number, two length bytes, content and 7D.
        const qsizetype m = (qsizetype(at(frame, 2 + n)) << 8) | at(frame, 3 + n);
        if (frame.size() != 2 + n + 2 + m + 1)
            continue;
        const QByteArrayView content = frame.sliced(4 + n, m);
        // The old layout has no type and is read as ANSI text. Type 1 is shown as hex, and type 3
        // as UCS-2 hex digits turned into text.
        const int type = newVersion ? lengthByte >> 6 : 0;
        QString shown;
        if (type == 1)
            shown = spacedHex(content);
        else if (type == 3)
            shown = quoted(ParameterCodec::Ucs2HexToText(QString::fromLatin1(content)));
        else
            shown = quoted(ansi(content));
        return tr("SMS message to", "短信发往") + QLatin1Char(' ') + number + QStringLiteral(": ") +
               shown;
    }
    // Neither layout fits, so the caller reads the bytes as a device frame.
    return std::nullopt;
}

// ---- parameter records ----------------------------------------------------------------------

QString Describer::records(QByteArrayView payload, bool dtuTags)
{
    QStringList items;
    int count = 0;
    qsizetype i = 0;
    while (i < payload.size()) {
        const quint8 tag = at(payload, i);
        // A tag that is the last byte has no length byte, so the walk stops there.
        if (i + 1 >= payload.size()) {
            items << flaw((m_english ? QStringLiteral("cut record: tag %1 without its length")
                                     : QStringLiteral("记录不完整：标签%1缺少长度"))
                              .arg(hexByte(tag)));
            break;
        }
        const qsizetype length = at(payload, i + 1);
        // The value is cut to what the payload holds: a tag with length 8 and only 3 bytes left
        // describes those 3 and marks the record "3 of 8 bytes".
        const qsizetype present = std::min(length, payload.size() - i - 2);
        QString item = record(tag, payload.sliced(i + 2, present), dtuTags);
        if (present < length)
            item += QLatin1Char(' ') +
                    flaw(m_english
                             ? QStringLiteral("cut record: %1 of %2 bytes").arg(present).arg(length)
                             : QStringLiteral("记录不完整：%1字节中只有%2字节")
                                   .arg(length)
                                   .arg(present));
        items << item;
        ++count;
        // Steps by the stated length even when the record is cut; that carries i past the end and
        // ends the loop.
        i += 2 + length;
    }
    // The count includes cut records. The English form adds an s for every count but one.
    const QString counted = m_english ? QStringLiteral("%1 record%2")
                                            .arg(count)
                                            .arg(count == 1 ? QString() : QStringLiteral("s"))
                                      : QStringLiteral("%1条记录").arg(count);
    return counted + QStringLiteral(": ") + items.join(QStringLiteral("; "));
}

QString Describer::tagList(QByteArrayView tags, bool dtuTags)
{
    QStringList names;
    // Every byte is a tag; no lengths sit between them.
    for (const char tag : tags) {
        const DecodeRow* row = dtuTags ? ParameterTables::dtuDecoding(quint8(tag))
                                       : ParameterTables::smsModemDecoding(quint8(tag));
        names << tagName(quint8(tag), row);
    }
    return (m_english ? QStringLiteral("%1 tags: ") : QStringLiteral("%1个标签："))
               .arg(tags.size()) +
           names.join(QStringLiteral(", "));
}

QString Describer::tagName(quint8 tag, const DecodeRow* row) const
{
    // Tags missing from the table read as "tag 0xNN".
    if (!row)
        return (m_english ? QStringLiteral("tag %1") : QStringLiteral("标签%1")).arg(hexByte(tag));
    if (row->conversion == Conversion::TimedSwitch)
        return tr("timed power-on/off", "定时开关");
    // Relies on each table row having at least one field; the first field names the record.
    return fieldName(row->fields.constFirst());
}

QString Describer::record(quint8 tag, QByteArrayView value, bool dtuTags)
{
    const DecodeRow* row =
        dtuTags ? ParameterTables::dtuDecoding(tag) : ParameterTables::smsModemDecoding(tag);
    // A tag missing from the table shows its raw bytes.
    if (!row)
        return tagName(tag, row) + QStringLiteral(" = ") + spacedHex(value);
    if (row->conversion == Conversion::ControlNumbers && row->fields.size() == 3) {
        // One record, three fields: each by its own name, split as the decoder splits it.
        const ParameterCodec::ControlNumbers numbers =
            ParameterCodec::SplitControlNumbers(ansi(value));
        return fieldName(row->fields[0]) + QStringLiteral(" = ") + quoted(numbers.first) +
               QStringLiteral(", ") + fieldName(row->fields[1]) + QStringLiteral(" = ") +
               quoted(numbers.second) + QStringLiteral(", ") + fieldName(row->fields[2]) +
               QStringLiteral(" = ") + quoted(numbers.third);
    }
    // A timed switch record packs several fields at fixed positions, so timedSwitch() names each
    // one.
    if (row->conversion == Conversion::TimedSwitch)
        return tagName(tag, row) + QStringLiteral(": ") + timedSwitch(value);
    return tagName(tag, row) + QStringLiteral(" = ") + this->value(*row, value);
}

QString Describer::choiceText(const QString& field, qint64 position, quint64 wire) const
{
    // Choice texts come from the form's control definition for the field, in the current language.
    const ControlDef* def = FormCatalogue::find(field);
    const QStringList items = def && def->choice ? def->choice->items(m_english) : QStringList();
    // A position outside the list, including -1 from IndexMinus1 with wire 0, shows the wire
    // number marked as no such choice.
    if (position >= 0 && position < items.size())
        return items.at(position) + QStringLiteral(" (") + QString::number(wire) + QLatin1Char(')');
    return QString::number(wire) + QStringLiteral(" (") + tr("no such choice", "无此选项") +
           QLatin1Char(')');
}

QString Describer::value(const DecodeRow& row, QByteArrayView value)
{
    // Plain hex digits without spaces, the form the record formatters take.
    const QString digits = Conversions::BytesToHex(value, false);
    const auto wireNumber = [&]() -> std::optional<quint64> {
        // INT_MAX is passed as the bound. When no number comes back, the choice is shown as
        // unreadable.
        return RecordFormats::UnsignedValue(digits, quint64(INT_MAX));
    };
    switch (row.conversion) {
    case Conversion::Text:
    case Conversion::ShownText:
        return quoted(ansi(value));
    case Conversion::Number:
    case Conversion::Match:
        return RecordFormats::UnsignedDecimal(digits);
    case Conversion::OptionalNumber:
        // An empty optional number shows as empty quotes rather than as a number.
        return value.isEmpty() ? QStringLiteral("\"\"") : RecordFormats::UnsignedDecimal(digits);
    case Conversion::Index:
    case Conversion::DeviceType:
    case Conversion::IndexMinus1: {
        const std::optional<quint64> wire = wireNumber();
        // An empty value cannot name a choice either.
        if (!wire || value.isEmpty())
            return spacedHex(value) + QStringLiteral(" (") + tr("no such choice", "无此选项") +
                   QLatin1Char(')');
        // IndexMinus1 stores choices counted from 1, so wire 3 is position 2.
        const qint64 position =
            row.conversion == Conversion::IndexMinus1 ? qint64(*wire) - 1 : qint64(*wire);
        // Only IndexMinus1 positions are remembered, keyed by their first field, so a later
        // Message record in the same call can find its data type.
        if (row.conversion == Conversion::IndexMinus1)
            m_types.insert(row.fields.constFirst(), position);
        return choiceText(row.fields.constFirst(), position, *wire);
    }
    case Conversion::Ucs2:
        return quoted(ParameterCodec::Ucs2HexToText(QString::fromLatin1(value)));
    case Conversion::HexDigits:
        return digits;
    case Conversion::Message: {
        // The Message row's second field names its type field. If a type record seen earlier holds
        // the UCS-2 position, the text is read as UCS-2 hex; otherwise it is read as ANSI. A type
        // record that comes after the message has no effect.
        const bool ucs2 = row.fields.size() > 1 &&
                          m_types.value(row.fields[1], -1) == Choices::kAlarmDataTypeUcs2;
        return ucs2 ? quoted(ParameterCodec::Ucs2HexToText(QString::fromLatin1(value)))
                    : quoted(ansi(value));
    }
    case Conversion::Position: {
        const QString shown = RecordFormats::Position(value);
        // An empty formatted result means the bytes could not be read, so the raw hex is shown
        // instead.
        return shown.isEmpty() ? spacedHex(value) : shown;
    }
    case Conversion::Time: {
        const QString shown = RecordFormats::DeviceTime(value);
        return shown.isEmpty() ? spacedHex(value) : shown;
    }
    case Conversion::ControlNumbers:
    case Conversion::TimedSwitch:
        // record() handles these itself. A ControlNumbers row without exactly three fields lands
        // here and shows as hex.
        break; // described by record()
    }
    return spacedHex(value);
}

QString Describer::timedSwitch(QByteArrayView value)
{
    // Switch byte (bit 1: power-on disabled, bit 0: power-off disabled), on h m s, off h m s,
    // module address.
    QStringList parts;
    const auto choice = [](bool disabled) {
        return Choices::TimedSwitch.cn.at(disabled ? Choices::kTimedSwitchDisabled
                                                   : Choices::kTimedSwitchEnabled);
    };
    // Reads three bytes from first as zero-padded hours, minutes and seconds: 08 1E 00 gives
    // 08:30:00.
    const auto time = [&](qsizetype first) {
        return QStringLiteral("%1:%2:%3")
            .arg(at(value, first), 2, 10, QLatin1Char('0'))
            .arg(at(value, first + 1), 2, 10, QLatin1Char('0'))
            .arg(at(value, first + 2), 2, 10, QLatin1Char('0'));
    };
    if (value.size() >= 1) {
        const quint8 bits = at(value, 0);
        // Only the two low bits are defined. Any higher bit shows the raw byte instead of the two
        // choices.
        if (bits <= 0x03)
            parts << fieldName(QStringLiteral("ComboBox27")) + QStringLiteral(" = ") +
                         choice(bits & 0x02)
                  << fieldName(QStringLiteral("ComboBox28")) + QStringLiteral(" = ") +
                         choice(bits & 0x01);
        else
            parts << tr("switch byte", "开关字节") + QStringLiteral(" = ") + hexByte(bits);
    }
    // Each later part is shown only when all its bytes are present, so a short record still lists
    // what it has.
    if (value.size() >= 4)
        parts << fieldName(QStringLiteral("DateTimePicker1")) + QStringLiteral(" = ") + time(1);
    if (value.size() >= 7)
        parts << fieldName(QStringLiteral("DateTimePicker2")) + QStringLiteral(" = ") + time(4);
    if (value.size() >= 8)
        parts << fieldName(QStringLiteral("ComboBox29")) + QStringLiteral(" = ") +
                     QString::number(at(value, 7));
    QString text = parts.join(QStringLiteral(", "));
    // The decoder cannot read a shorter record and stops there.
    if (value.size() < TimedSwitchRecord::kValueLength)
        text += QLatin1Char(' ') + flaw(m_english ? QStringLiteral("short record: %1 of %2 bytes")
                                                        .arg(value.size())
                                                        .arg(TimedSwitchRecord::kValueLength)
                                                  : QStringLiteral("记录过短：%1字节，应为%2字节")
                                                        .arg(value.size())
                                                        .arg(TimedSwitchRecord::kValueLength));
    return text;
}

// ---- network frames -------------------------------------------------------------------------

QString Describer::network(FrameDirection direction, QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return tr("nothing", "无数据");
    // A chunk from the relay may hold more than one message: each is described in turn.
    QStringList parts;
    qsizetype offset = 0;
    while (offset < bytes.size()) {
        QString part;
        // Each message reports how many bytes it used. A result of 0 means the rest could not be
        // read, and the walk ends.
        const qsizetype used = relayMessage(direction, bytes.sliced(offset), part);
        parts << part;
        if (used <= 0)
            break;
        offset += used;
        // The next message must start with A8; otherwise the remaining bytes are only counted.
        if (offset < bytes.size() && at(bytes, offset) != kRelayMark) {
            parts << note(m_english ? QStringLiteral("%1 more bytes").arg(bytes.size() - offset)
                                    : QStringLiteral("后面还有%1字节").arg(bytes.size() - offset));
            break;
        }
    }
    return parts.join(QStringLiteral(" | "));
}

qsizetype Describer::relayMessage(FrameDirection direction, QByteArrayView bytes, QString& out)
{
    // The online check is bare ASCII with no A8 mark, and it uses exactly the length of its text.
    if (bytes.startsWith(kCheckOnline)) {
        out = tr("online check", "在线检测") + QStringLiteral(" (CheckOnLine?)");
        return kCheckOnline.size();
    }
    // Unreadable data shows at most its first 64 bytes in hex, followed by … when there are more.
    // It returns 0 so the walk stops.
    if (bytes.size() < 2 || at(bytes, 0) != kRelayMark) {
        out = tr("unknown data", "无法识别的数据") + QStringLiteral(": ") +
              spacedHex(bytes.first(std::min<qsizetype>(bytes.size(), 64))) +
              (bytes.size() > 64 ? QStringLiteral(" …") : QString());
        return 0;
    }
    switch (at(bytes, 1)) {
    case kBeat:
        return beat(bytes, out);
    case kEnvelope:
        return envelope(direction, bytes, out);
    case kCommandFrame:
        return commandFrame(direction, bytes, out);
    // An unknown second byte also returns 0: without its layout, the start of the next message
    // cannot be found.
    default:
        out = tr("unknown relay message", "未知的服务器报文") + QStringLiteral(" (A8 ") +
              spacedHex(bytes.sliced(1, 1)) + QLatin1Char(')');
        return 0;
    }
}

QString Describer::sumMark(QByteArrayView bytes, qsizetype sumAt, bool required)
{
    // A missing sum is a flaw only where the message is required to carry one.
    if (sumAt >= bytes.size())
        return required ? QLatin1Char(' ') + flaw(tr("no sum byte", "缺少校验和")) : QString();
    const quint8 expected = Conversions::SumChecksum(bytes.first(sumAt));
    const quint8 found = at(bytes, sumAt);
    if (found == expected)
        return {};
    return QLatin1Char(' ') + flaw((m_english ? QStringLiteral("bad sum: %1, should be %2")
                                              : QStringLiteral("校验和错误：%1，应为%2"))
                                       .arg(hexByte(found), hexByte(expected)));
}

qsizetype Describer::beat(QByteArrayView bytes, QString& out)
{
    // A beat too short to hold its kind at 17 is consumed whole, which ends the walk.
    if (bytes.size() <= kCodeAt) {
        out = tr("relay message A8 80", "服务器报文A8 80") + QLatin1Char(' ') +
              flaw(tr("cut frame", "帧不完整"));
        return bytes.size();
    }
    // The size is at least 18 here, so the ID at 2..12 and the zone at 13..16 are both present.
    const QString id = ansi(bytes.sliced(kIdAt, kIdLength));
    const QString zone = ansi(bytes.sliced(kZoneAt, kZoneLength));
    const quint8 kind = at(bytes, kCodeAt);
    switch (kind) {
    case kHeartbeat:
        out = tr("heartbeat", "心跳") +
              (m_english ? QStringLiteral(", ID %1, zone %2") : QStringLiteral("，ID %1，区号 %2"))
                  .arg(id, zone);
        // A heartbeat must carry its sum at position 19. The two answer kinds are checked only
        // when that byte is there.
        out += sumMark(bytes, kBeatLength - 1, true);
        break;
    case kHeartbeatAnswer:
        out = tr("heartbeat answer", "心跳应答") +
              (m_english ? QStringLiteral(", ID %1, zone %2") : QStringLiteral("，ID %1，区号 %2"))
                  .arg(id, zone);
        out += sumMark(bytes, kBeatLength - 1, false);
        break;
    case kOnlineCheckAnswer: {
        out = tr("online check answer", "在线检测应答") + QStringLiteral(": DTU ") + id;
        // The status byte is at 18: 0 means offline, any other value online.
        if (bytes.size() > kStatusAt)
            out += QStringLiteral(" ") +
                   (at(bytes, kStatusAt) == 0 ? tr("offline", "离线") : tr("online", "在线"));
        else
            out += QLatin1Char(' ') + flaw(tr("cut frame", "帧不完整"));
        out += sumMark(bytes, kBeatLength - 1, false);
        break;
    }
    default:
        out = tr("relay message A8 80", "服务器报文A8 80") + QStringLiteral(", ") +
              tr("unknown kind", "未知类型") + QLatin1Char(' ') + hexByte(kind);
        break;
    }
    // A beat is at most 20 bytes, so anything after it is left for the next message.
    return std::min(bytes.size(), kBeatLength);
}

qsizetype Describer::envelope(FrameDirection direction, QByteArrayView bytes, QString& out)
{
    out = tr("envelope", "转发封装");
    // An envelope needs its two IDs and its sum before any payload, 29 bytes in all.
    if (bytes.size() <= kEnvelopeSumAt) {
        out += QLatin1Char(' ') + flaw(tr("cut frame", "帧不完整"));
        return bytes.size();
    }
    const QString from = ansi(bytes.sliced(kIdAt, kIdLength));
    const QString to = ansi(bytes.sliced(kEnvelopeTargetAt, kIdLength));
    out +=
        (m_english ? QStringLiteral(" from %1 to %2") : QStringLiteral("，%1发往%2")).arg(from, to);
    out += sumMark(bytes, kEnvelopeSumAt, true);
    const QByteArrayView payload = bytes.sliced(kEnvelopeSumAt + 1);
    if (payload.isEmpty()) {
        out += QStringLiteral(": ") + tr("no payload", "无内容");
        return bytes.size();
    }
    // The payload runs to the end of what was sent: the envelope has no length of its own.
    QString inner;
    // The nested message goes through the same dispatch, so an envelope may hold a beat, a command
    // frame or another envelope.
    const qsizetype used = relayMessage(direction, payload, inner);
    out += QStringLiteral(": ") + inner;
    if (used > 0 && used < payload.size())
        out += QLatin1Char(' ') +
               note(m_english ? QStringLiteral("%1 more bytes").arg(payload.size() - used)
                              : QStringLiteral("后面还有%1字节").arg(payload.size() - used));
    // The whole chunk is consumed even when the inner message used less, because the envelope has
    // no length of its own to bound it.
    return bytes.size();
}

qsizetype Describer::commandFrame(FrameDirection direction, QByteArrayView bytes, QString& out)
{
    // Both the code at 17 and the status at 18 must be present.
    if (bytes.size() <= kStatusAt) {
        out = tr("network frame A8 81", "网络帧A8 81") + QLatin1Char(' ') +
              flaw(tr("cut frame", "帧不完整"));
        return bytes.size();
    }
    const bool sent = direction == FrameDirection::Send;
    const quint8 code = at(bytes, kCodeAt);
    out = named(Framing::Network, direction, code);
    out += (m_english ? QStringLiteral(", DTU %1, zone %2") : QStringLiteral("，DTU %1，区号 %2"))
               .arg(ansi(bytes.sliced(kIdAt, kIdLength)), ansi(bytes.sliced(kZoneAt, kZoneLength)));

    // Shows the two pin levels at 19 and 20 under the pin numbers passed in: 0 is low, 1 is high,
    // other values show in hex, and ? marks a missing byte.
    const auto pins = [&](int first, int second) {
        const auto level = [&](qsizetype i) {
            if (i >= bytes.size())
                return QStringLiteral("?");
            const quint8 v = at(bytes, i);
            return (v == 0 ? tr("low", "低") : v == 1 ? tr("high", "高") : hexByte(v));
        };
        return (m_english ? QStringLiteral(": pin %1 = %2, pin %3 = %4")
                          : QStringLiteral("：%1脚 = %2，%3脚 = %4"))
            .arg(first)
            .arg(level(kDataAt))
            .arg(second)
            .arg(level(kDataAt + 1));
    };

    // Codes with no known body carry their sum right after the status byte.
    qsizetype sumAt = kDataAt;
    switch (sent ? code | 0x100 : code) {
    case kNetSet | 0x100:
    case kNetSet: { // the set, and the read reply: LH LL and records
        // The LH LL length must be present at 19 and 20.
        if (bytes.size() < kDataAt + 2) {
            out += QLatin1Char(' ') + flaw(tr("cut frame", "帧不完整"));
            return bytes.size();
        }
        const qsizetype length = (qsizetype(at(bytes, kDataAt)) << 8) | at(bytes, kDataAt + 1);
        const qsizetype room = bytes.size() - kDataAt - 2;
        const qsizetype present = std::min(length, room);
        if (present > 0)
            out += QStringLiteral(": ") + records(bytes.sliced(kDataAt + 2, present), true);
        // A cut body leaves the sum position unknown, so the sum is not checked.
        if (present < length) {
            out +=
                QLatin1Char(' ') +
                flaw(m_english
                         ? QStringLiteral("cut frame: length %1, %2 bytes present")
                               .arg(length)
                               .arg(present)
                         : QStringLiteral("帧不完整：长度%1，实有%2字节").arg(length).arg(present));
            return bytes.size();
        }
        // Records start at 21. Example: length 6 places the records at 21..26 and the sum at 27.
        sumAt = kDataAt + 2 + length;
        break;
    }
    case kNetRead | 0x100:
        // The tag list of a group read follows the sum and is not covered by it.
        if (bytes.size() > kDataAt + 1)
            out += QStringLiteral(": ") + tagList(bytes.sliced(kDataAt + 1), true);
        // The sum sits at 19, right after the status byte, and covers bytes 0..18.
        out += sumMark(bytes, kDataAt, true);
        return bytes.size();
    // The IO set and its reply name pins 5 and 8; the inputs reply names pins 6 and 10.
    case kNetIoSet | 0x100:
        out += pins(5, 8);
        sumAt = kDataAt + 2;
        break;
    case kNetIoSetReply:
        out += pins(5, 8);
        sumAt = kDataAt + 2;
        break;
    case kNetIoReadReply:
        out += pins(6, 10);
        sumAt = kDataAt + 2;
        break;
    default:
        break;
    }
    // A command the tool sends always ends in its sum; the relay's replies are read without it,
    // so there it is checked only when it is there.
    out += sumMark(bytes, sumAt, sent);
    // If the byte after the sum is A8, another message follows and only this one is consumed. Any
    // other byte is counted as trailing.
    if (sumAt + 1 < bytes.size()) {
        if (at(bytes, sumAt + 1) == kRelayMark)
            return sumAt + 1;
        out += QLatin1Char(' ') +
               note(m_english ? QStringLiteral("%1 more bytes").arg(bytes.size() - sumAt - 1)
                              : QStringLiteral("后面还有%1字节").arg(bytes.size() - sumAt - 1));
    }
    return bytes.size();
}

} // namespace

// One Describer per call, so the remembered data types and the flaw flag never carry over between
// blocks.
Description Describe(FrameDirection direction, FrameRoad road, QByteArrayView bytes,
                     const Context& context)
{
    Describer describer(context);
    // The road alone picks the framing; a block is read as serial or as network, never both.
    QString text = road == FrameRoad::Serial ? describer.serial(direction, bytes)
                                             : describer.network(direction, bytes);
    return {std::move(text), describer.flawed()};
}

std::optional<QString> CodeName(Framing framing, FrameDirection direction, quint8 code,
                                bool english)
{
    // Linear scan of the table; the first row matching framing, direction and code wins.
    for (const CodeNameRow& row : kCodeNames) {
        if (row.framing == framing && row.direction == direction && row.code == code)
            return QString::fromUtf8(english ? row.en : row.cn);
    }
    return std::nullopt;
}

} // namespace FrameDescriber
