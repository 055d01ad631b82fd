/*
 * Turns the parameter fields of the window into tag-length-value records, and puts the records of
 * a read reply back into the fields. Each encoder takes a group's EncodeRow list from
 * ParameterTables and skips the rows whose condition fails. In Refuse mode it checks each value
 * (checkRow), then appends a tag byte, a length byte and the value bytes (valueBytes). The
 * decoders walk hex text record by record, find each tag's DecodeRow through a lookup function,
 * and let applyRow write the converted value into the form. Non-ASCII text goes out through
 * CodePage and comes in through a GBK decoder; UCS-2 values travel as ASCII hex digits, four per
 * character.
 */
#include "params/ParameterCodec.h"

#include "core/Conversions.h"
#include "core/Feedback.h"
#include "core/FormCatalogue.h"
#include "core/FormView.h"
#include "core/WindowRules.h"
#include "params/ParameterTables.h"
#include "params/RecordFormats.h"
#include "params/TimedSwitchRecord.h"
#include "store/CodePage.h"

#include <QLatin1Char>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <array>
#include <climits>

namespace ParameterCodec {

namespace {

using ParameterTables::Conversion;
using ParameterTables::DecodeRow;
using ParameterTables::EncodeRow;
using ParameterTables::Encoding;
using ParameterTables::When;

// encodeRows cuts every value to this many bytes, so the single length byte can always hold the
// size of what follows it.
constexpr int kMaxValueBytes = 255; // the length byte of a record
// Each UCS-2 character travels as four ASCII hex digits, that is four bytes, so 255 / 4 = 63
// characters fit in one record.
constexpr int kMaxUcs2Units = kMaxValueBytes / 4;

// Written to the log when a timed-switch record is shorter than TimedSwitchRecord::kValueLength;
// the walk then stops.
const QString kShortTimedSwitchLine = QStringLiteral("返回马洛DTU参数数据长度小于8，无法解析！");

bool isAscii(QByteArrayView bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return quint8(c) < 0x80; });
}

bool isAscii(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Pure ASCII skips the code-page converter, because toLatin1 gives the same bytes for every
// character below 0x80.
QByteArray toAnsi(const QString& text)
{
    return isAscii(text) ? text.toLatin1() : CodePage::toAnsi(text);
}

QString fromAnsi(QByteArrayView bytes)
{
    // ASCII is the same in GBK; only other bytes need the converter. Opening a converter costs
    // more than decoding a whole reply, so the decoder keeps one (stateless: every call stands
    // alone).
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    thread_local QStringDecoder gbk("GBK", QStringConverter::Flag::Stateless);
    // When the runtime offers no GBK converter, each call falls back to CodePage::fromAnsi on a
    // copy of the bytes.
    if (!gbk.isValid())
        return CodePage::fromAnsi(bytes.toByteArray());
    return gbk.decode(bytes);
}

// Whether GBK holds every character of the text (the device gets '?' for the others).
QString joinedControlNumbers(const IFormView& form, const EncodeRow& row)
{
    // The three control numbers as one comma-separated text; for example 138, 139 and an empty
    // third give "138,139,". SplitControlNumbers reverses this when decoding.
    return form.text(row.fields[0]) + QLatin1Char(',') + form.text(row.fields[1]) +
           QLatin1Char(',') + form.text(row.fields[2]);
}

// True when the data-type choice named by typeChoice sits at the UCS-2 entry; the message is then
// sent and read as UCS-2 hex rather than as code-page text.
bool messageIsUcs2(const IFormView& form, const QString& typeChoice)
{
    return form.itemIndex(typeChoice) == Choices::kAlarmDataTypeUcs2;
}

// ---- numbers typed into fields --------------------------------------------------------------

struct TypedNumber
{
    // Result of parseTyped: Value carries the number, while the other kinds carry 0 and say why
    // the text is refused.
    enum class Kind
    {
        Value,
        NotANumber,
        Negative,
        TooLarge
    } kind = Kind::NotANumber;
    quint64 value = 0;
};

// Parses a trimmed decimal integer with an optional sign and the digits 0-9 only. Empty text, a
// lone sign or any other character gives NotANumber. Examples: " 42 " gives Value 42, "-0" gives
// Value 0, "-5" gives Negative, "4x" gives NotANumber.
TypedNumber parseTyped(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        negative = t[i++] == QLatin1Char('-');
    if (i == t.size())
        return {};
    quint64 value = 0;
    bool tooLarge = false;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < '0' || c > '9')
            return {};
        // Accumulation stops once value passes 10^17, so value * 10 + digit stays near 10^18 at
        // most and cannot overflow 64 bits. Any later digit only marks the text as too large; for
        // example 10^19 ends as TooLarge.
        if (value > 100000000000000000ull)
            tooLarge = true;
        else
            value = value * 10 + (c - '0');
    }
    // A minus sign is refused only for a nonzero or too-large magnitude, so "-0" and "-000" pass
    // as 0; a too-large negative reports Negative, not TooLarge.
    if (negative && (value != 0 || tooLarge))
        return {TypedNumber::Kind::Negative, 0};
    if (tooLarge)
        return {TypedNumber::Kind::TooLarge, 0};
    return {TypedNumber::Kind::Value, value};
}

// The largest value that width bytes can hold: width 1 gives 255, width 2 gives 65535, width 4
// gives 4294967295. A width of 8 or more returns all ones, since shifting a 64-bit value by 64 is
// undefined.
quint64 maxOfWidth(int width)
{
    return width >= 8 ? ~quint64(0) : (quint64(1) << (8 * width)) - 1;
}

// Writes the low width bytes of value, most significant first, and drops the higher bits.
// Examples: 0x1234 at width 2 gives 12 34; 70000 (0x11170) at width 2 gives 11 70; width 0 gives
// no bytes.
QByteArray bigEndian(quint64 value, int width)
{
    QByteArray bytes(width, '\0');
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

// The text of the selected entry of the row's choice list. With no selection, or an index past the
// list, it is empty, which parseTyped refuses as NotANumber.
QString choiceEntry(const IFormView& form, const EncodeRow& row)
{
    const int index = form.itemIndex(row.fields[0]);
    const QStringList& entries = row.choice->cn;
    return index >= 0 && index < entries.size() ? entries[index] : QString();
}

// ---- encoding -------------------------------------------------------------------------------

bool rowApplies(const IFormView& form, const EncodeRow& row)
{
    // Box rows follow the check box named in row.box. NonEmpty rows are skipped while their first
    // field is empty, so they send no record at all.
    switch (row.when) {
    case When::Always:
        return true;
    case When::NonEmpty:
        return !form.text(row.fields[0]).isEmpty();
    case When::Box:
        return form.checked(row.box);
    }
    // Reached only for a When value outside the listed ones; such a row is not sent.
    return false;
}

// The value bytes of one record. Values the checks refuse still give bytes (cut or masked), so
// that whatever the fields hold the length byte always matches the bytes that follow it.
QByteArray valueBytes(const IFormView& form, const EncodeRow& row)
{
    // A number that does not parse, is negative or is too large becomes zero bytes of the row's
    // width. A parsed value becomes its big-endian bytes, masked to the width. An empty field on a
    // Box row gives an empty value, matching the length-0 record that checkRow allows.
    const auto number = [&](const QString& text) {
        if (row.when == When::Box && text.isEmpty())
            return QByteArray();
        const TypedNumber n = parseTyped(text);
        return bigEndian(n.kind == TypedNumber::Kind::Value ? n.value : 0, row.width);
    };
    switch (row.encoding) {
    case Encoding::Text:
    case Encoding::FixedText:
        return toAnsi(form.text(row.fields[0]));
    case Encoding::Number:
        return number(form.text(row.fields[0]));
    case Encoding::Index:
        // The selection index as one byte; with no selection, itemIndex's -1 becomes the byte 0xFF
        // here.
        return QByteArray(1, char(form.itemIndex(row.fields[0])));
    case Encoding::IndexPlus1:
        // Index 0 goes out as 1; the decoding tables read it back with IndexMinus1.
        return QByteArray(1, char(form.itemIndex(row.fields[0]) + 1));
    case Encoding::ChoiceNumber:
        return number(choiceEntry(form, row));
    case Encoding::HexDigits:
        return Conversions::HexToBytes(form.text(row.fields[0]));
    case Encoding::Ucs2:
        // Each character becomes four ASCII hex digits, so "A" goes out as the four bytes of
        // "0041".
        return TextToUcs2Hex(form.text(row.fields[0])).toLatin1();
    case Encoding::Message: {
        const QString text = form.text(row.fields[0]);
        return messageIsUcs2(form, row.fields[1]) ? TextToUcs2Hex(text).toLatin1() : toAnsi(text);
    }
    case Encoding::ControlNumbers:
        return toAnsi(joinedControlNumbers(form, row));
    case Encoding::TimedSwitch:
        // encodeRows writes the tag and the length byte itself, so only the bytes after the first
        // two of TimedSwitchRecord::Encode's result form the value.
        return TimedSwitchRecord::Encode(form).mid(2);
    }
    return {};
}

// ---- refusal --------------------------------------------------------------------------------

enum class Reason
{
    NotChosen,
    NotANumber,
    OutOfRange,
    TooLong,
    Ucs2TooLong,
    FixedLength,
    HexLength,
    NotInCodePage
};

struct ReasonText
{
    Reason reason;
    const char* en;
    const char* cn;
};

// %1 the field's caption, %2 the detail.
constexpr std::array<ReasonText, 8> kReasonTexts{{
    {Reason::NotChosen, "%1 is not chosen!", "%1未选择！"},
    {Reason::NotANumber, "%1: '%2' is not a valid integer value!", "%1：'%2'不是有效的整数！"},
    {Reason::OutOfRange, "%1 out of scope(0-%2)!", "%1超出范围（0-%2）！"},
    {Reason::TooLong, "%1 is too long: at most %2 bytes!", "%1太长：最多%2个字节！"},
    {Reason::Ucs2TooLong, "%1 is too long: at most %2 characters as USC2!",
     "%1太长：USC2类型最多%2个字符！"},
    {Reason::FixedLength, "%1 must be %2 bytes!", "%1必须为%2个字节！"},
    {Reason::HexLength, "%1 must be %2 hex digits!", "%1必须为%2位十六进制数字！"},
    {Reason::NotInCodePage, "%1 holds characters that can not be sent!", "%1含有无法发送的字符！"},
}};

// Builds the warning in both languages: the field's caption from FormCatalogue fills %1 and detail
// fills %2. The result of find_if is dereferenced, so every Reason needs a row in kReasonTexts;
// all eight reasons have one.
Unfit unfit(const QString& field, Reason reason, const QString& detail = {})
{
    const QString captionEn = FormCatalogue::messageName(field, true);
    const QString captionCn = FormCatalogue::messageName(field, false);
    const auto& text = *std::find_if(kReasonTexts.begin(), kReasonTexts.end(),
                                     [&](const ReasonText& t) { return t.reason == reason; });
    const auto format = [&](const char* pattern, const QString& caption) {
        QString message = QString::fromUtf8(pattern);
        message.replace(QLatin1String("%1"), caption);
        message.replace(QLatin1String("%2"), detail);
        return message;
    };
    return {field, format(text.en, captionEn), format(text.cn, captionCn)};
}

// Characters outside the code page are reported before length. The length limit counts converted
// code-page bytes, not characters.
std::optional<Unfit> checkText(const QString& field, const QString& text)
{
    if (!CodePage::fits(text))
        return unfit(field, Reason::NotInCodePage);
    if (toAnsi(text).size() > kMaxValueBytes)
        return unfit(field, Reason::TooLong, QString::number(kMaxValueBytes));
    return std::nullopt;
}

std::optional<Unfit> checkUcs2(const QString& field, const QString& text)
{
    // Counts UTF-16 units: 63 fit, since each one takes four of the 255 bytes.
    if (text.size() > kMaxUcs2Units)
        return unfit(field, Reason::Ucs2TooLong, QString::number(kMaxUcs2Units));
    return std::nullopt;
}

// OutOfRange names the largest value of the width, for example "(0-65535)" for a 2-byte field;
// NotANumber quotes the typed text back.
std::optional<Unfit> checkNumber(const QString& field, const QString& text, int width)
{
    const TypedNumber n = parseTyped(text);
    switch (n.kind) {
    case TypedNumber::Kind::NotANumber:
        return unfit(field, Reason::NotANumber, text);
    case TypedNumber::Kind::Negative:
    case TypedNumber::Kind::TooLarge:
        return unfit(field, Reason::OutOfRange, QString::number(maxOfWidth(width)));
    case TypedNumber::Kind::Value:
        if (n.value > maxOfWidth(width))
            return unfit(field, Reason::OutOfRange, QString::number(maxOfWidth(width)));
        break;
    }
    return std::nullopt;
}

std::optional<Unfit> checkChosen(const IFormView& form, const QString& field)
{
    if (form.itemIndex(field) < 0)
        return unfit(field, Reason::NotChosen);
    return std::nullopt;
}

std::optional<Unfit> checkRow(const IFormView& form, const EncodeRow& row)
{
    switch (row.encoding) {
    case Encoding::Text:
        return checkText(row.fields[0], form.text(row.fields[0]));
    case Encoding::FixedText: {
        const QString text = form.text(row.fields[0]);
        if (!CodePage::fits(text))
            return unfit(row.fields[0], Reason::NotInCodePage);
        // The converted byte count must equal the row width exactly, for example 11 bytes for
        // Edit1 or 4 for Edit10.
        if (toAnsi(text).size() != row.width)
            return unfit(row.fields[0], Reason::FixedLength, QString::number(row.width));
        return std::nullopt;
    }
    case Encoding::Number: {
        const QString text = form.text(row.fields[0]);
        if (row.when == When::Box && text.isEmpty())
            return std::nullopt; // travels as a record of length 0
        return checkNumber(row.fields[0], text, row.width);
    }
    case Encoding::Index:
    case Encoding::IndexPlus1:
        return checkChosen(form, row.fields[0]);
    case Encoding::ChoiceNumber:
        if (auto u = checkChosen(form, row.fields[0]))
            return u;
        return checkNumber(row.fields[0], choiceEntry(form, row), row.width);
    case Encoding::HexDigits:
        // Only the digit count is compared with the width; a width of 3 bytes needs 6 digits.
        if (form.text(row.fields[0]).size() != 2 * row.width)
            return unfit(row.fields[0], Reason::HexLength, QString::number(2 * row.width));
        return std::nullopt;
    case Encoding::Ucs2:
        return checkUcs2(row.fields[0], form.text(row.fields[0]));
    case Encoding::Message: {
        const QString text = form.text(row.fields[0]);
        return messageIsUcs2(form, row.fields[1]) ? checkUcs2(row.fields[0], text)
                                                  : checkText(row.fields[0], text);
    }
    case Encoding::ControlNumbers:
        // Each of the three fields is checked on its own, so the warning names the field holding
        // the bad character. The length check then applies to the joined text and is reported
        // against the first field.
        for (const QString& field : row.fields) {
            if (!CodePage::fits(form.text(field)))
                return unfit(field, Reason::NotInCodePage);
        }
        return checkText(row.fields[0], joinedControlNumbers(form, row));
    case Encoding::TimedSwitch:
        // A choice with no selection has its own bytes in the record: switch byte 0x00, module
        // address 0.
        return std::nullopt;
    }
    return std::nullopt;
}

std::span<const EncodeRow> rowsToSend(int group, Encoder encoder)
{
    // The timed-switch page is sent with the DTU's record in both work modes.
    if (encoder == Encoder::SmsModem && group != ParameterTables::kTimedSwitchGroup)
        return ParameterTables::smsModemGroup(group);
    return ParameterTables::dtuGroup(group);
}

enum class Unfitting
{
    Refuse, // a set: the first unfit value ends the walk
    Cut,    // the bare encoders: a value is cut or masked so that its record stays well formed
};

// Walks the rows in table order, so records appear in the payload in that order. Skipped rows add
// nothing; each row that applies adds a tag byte, a length byte and its value bytes.
SetRecords encodeRows(const IFormView& form, std::span<const EncodeRow> rows, Unfitting unfitting)
{
    SetRecords out;
    Encoded& encoded = out.encoded;
    for (const EncodeRow& row : rows) {
        if (!rowApplies(form, row))
            continue;
        // In Refuse mode the first unfit row ends the walk and the records built so far are
        // dropped. The caller therefore gets either a full payload or none, with lengthHex left
        // empty.
        if (unfitting == Unfitting::Refuse) {
            if (auto found = checkRow(form, row)) {
                out.unfit = std::move(found);
                out.encoded = {};
                return out;
            }
        }
        // Cutting to 255 bytes keeps the length byte equal to the bytes that follow, even in Cut
        // mode, where a too-long text is not refused.
        const QByteArray value = valueBytes(form, row).left(kMaxValueBytes);
        encoded.payload.append(char(row.tag));
        encoded.payload.append(char(value.size()));
        encoded.payload.append(value);
    }
    // The payload size as at least four upper-case hex digits: 300 bytes give "012C", an empty
    // payload gives "0000".
    encoded.lengthHex =
        QStringLiteral("%1").arg(encoded.payload.size(), 4, 16, QLatin1Char('0')).toUpper();
    return out;
}

// ---- decoding -------------------------------------------------------------------------------

int hexNibble(QChar c)
{
    // The value of one hex digit per Conversions::HexDigit; callers treat a negative result as an
    // invalid digit.
    return Conversions::HexDigit(c);
}

// An index of at most int range, or -1 (which leaves no selection).
int indexOf(QStringView digits, int minus)
{
    // The record's decimal value, capped at INT_MAX; when RecordFormats::UnsignedValue gives
    // nothing, the index is -1. minus shifts the result: with minus 1, value 3 gives index 2 and
    // value 0 gives -1, which means no selection.
    const auto n = RecordFormats::UnsignedValue(digits, quint64(INT_MAX));
    if (!n)
        return -1;
    return int(*n) - minus;
}

// The value bytes of one record (at most 255, so they stay on the stack), converted like
// Conversions::HexToBytes: a last lone digit is a byte of its own, an invalid digit reads as 0.
using ValueBytes = QVarLengthArray<char, 256>;

// Example: "41426" gives 0x41, 0x42 and a last byte 0x06 from the lone digit; "4G" gives 0x40,
// with the invalid G read as 0.
ValueBytes bytesOf(QStringView digits)
{
    const auto digit = [](QChar c) {
        return std::max(hexNibble(c), 0);
    };
    ValueBytes bytes;
    const qsizetype pairs = digits.size() / 2;
    bytes.reserve(pairs + 1);
    for (qsizetype i = 0; i < pairs; ++i)
        bytes.append(char(digit(digits[2 * i]) << 4 | digit(digits[2 * i + 1])));
    if (digits.size() % 2)
        bytes.append(char(digit(digits.back())));
    return bytes;
}

// The whole bytes only: a last lone digit is no byte of the fixed layouts.
ValueBytes wholeBytesOf(QStringView digits)
{
    // Clearing the lowest bit of the size drops a lone last digit: "41426" gives only 0x41 and
    // 0x42.
    return bytesOf(digits.left(digits.size() & ~qsizetype(1)));
}

QByteArrayView view(const ValueBytes& bytes)
{
    return QByteArrayView(bytes.constData(), bytes.size());
}

QString textOf(QStringView digits)
{
    return fromAnsi(view(bytesOf(digits)));
}

QString ucs2Of(QStringView digits)
{
    // UCS-2 values arrive as bytes that are themselves hex digits: the value digits "30303431"
    // give the bytes "0041", which read as "A".
    return Ucs2HexToText(QString::fromLatin1(view(bytesOf(digits))));
}

void showWithLabel(IFormView& form, const QString& field, bool shown)
{
    form.setVisible(field, shown);
    form.setVisible(FormCatalogue::labelName(field), shown);
}

// Writes one decoded record into the form according to the row's conversion. value holds the
// record's hex digits, which may be fewer than its length byte claimed when the reply was cut
// short.
void applyRow(IFormView& form, const DecodeRow& row, QStringView value)
{
    switch (row.conversion) {
    case Conversion::Text:
        form.setText(row.fields[0], textOf(value));
        break;
    case Conversion::Number:
        form.setText(row.fields[0], RecordFormats::UnsignedDecimal(value));
        break;
    case Conversion::OptionalNumber:
        // An empty backup server port is sent as a record of length 0: it reads back empty, not
        // as 0, so that setting it again sends length 0 again.
        form.setText(row.fields[0],
                     value.isEmpty() ? QString() : RecordFormats::UnsignedDecimal(value));
        break;
    case Conversion::Index:
        // Every listed field gets the same index, so one record can also set a mirror choice, as
        // tag 0x02 of the SMS modem table does.
        for (const QString& field : row.fields)
            form.setItemIndex(field, indexOf(value, 0));
        break;
    case Conversion::IndexMinus1:
        form.setItemIndex(row.fields[0], indexOf(value, 1));
        break;
    case Conversion::Match: {
        // A value whose decimal text equals one of the choice's entries selects that entry; a
        // value that matches no entry leaves the current selection as it was.
        const int position = int(row.choice->cn.indexOf(RecordFormats::UnsignedDecimal(value)));
        if (position >= 0)
            form.setItemIndex(row.fields[0], position);
        break;
    }
    case Conversion::Ucs2:
        form.setText(row.fields[0], ucs2Of(value));
        break;
    case Conversion::HexDigits:
        // Shown as the raw record digits, only upper-cased, and not converted to bytes.
        form.setText(row.fields[0], value.toString().toUpper());
        break;
    case Conversion::ControlNumbers: {
        const ControlNumbers numbers = SplitControlNumbers(textOf(value));
        form.setText(row.fields[0], numbers.first);
        form.setText(row.fields[1], numbers.second);
        form.setText(row.fields[2], numbers.third);
        break;
    }
    case Conversion::Message:
        // The type choice as it stands now: a type record earlier in this reply has set it.
        form.setText(row.fields[0],
                     messageIsUcs2(form, row.fields[1]) ? ucs2Of(value) : textOf(value));
        break;
    case Conversion::Position:
        form.setText(row.fields[0], RecordFormats::Position(view(wholeBytesOf(value))));
        break;
    case Conversion::Time:
        form.setText(row.fields[0], RecordFormats::DeviceTime(view(wholeBytesOf(value))));
        break;
    case Conversion::TimedSwitch:
        TimedSwitchRecord::Apply(form, view(wholeBytesOf(value)));
        break;
    case Conversion::DeviceType:
        form.setItemIndex(row.fields[0], indexOf(value, 0));
        WindowRules::ApplyDeviceType(form);
        break;
    case Conversion::ShownText:
        form.setText(row.fields[0], textOf(value));
        // Besides the text, receiving this record makes the field and its label visible.
        showWithLabel(form, row.fields[0], true);
        break;
    }
}

// What walkRecords does with a tag its table lacks: Skip steps over the record by its length, and
// EndWalk stops the walk, as the SMS modem decoder asks.
enum class UnknownTag
{
    Skip,
    EndWalk
};

// Tag 2 digits, length L 2 digits, 2L digits of value, by offset so the walk stays linear.
void walkRecords(IFormView& form, IFeedback* feedback, QStringView hex,
                 const DecodeRow* (*lookup)(quint8), UnknownTag unknown)
{
    // Example: "0503414243" is tag 0x05, length 3 and value digits "414243"; the next record
    // starts at offset 10.
    qsizetype pos = 0;
    const qsizetype end = hex.size();
    // A header cut short is no record: there is no length to apply a value by.
    while (end - pos >= 4) {
        const auto tag = quint8(Conversions::HexPairToByte(hex.mid(pos, 2)));
        const int length = Conversions::HexPairToByte(hex.mid(pos + 2, 2));
        const qsizetype valueStart = pos + 4;
        // wanted is the value's digit count; present is what the text still holds, so hex.mid
        // never reaches past the end.
        const qsizetype wanted = 2 * qsizetype(length);
        const qsizetype present = std::min(wanted, end - valueStart);
        const QStringView value = hex.mid(valueStart, present);

        const DecodeRow* row = lookup(tag);
        // An unknown tag still moves pos past its value under Skip, because its length byte was
        // read before the lookup.
        if (!row) {
            if (unknown == UnknownTag::EndWalk)
                return;
        } else if (row->conversion == Conversion::TimedSwitch &&
                   length < TimedSwitchRecord::kValueLength) {
            if (feedback)
                feedback->appendLog(kShortTimedSwitchLine);
            return;
        } else {
            applyRow(form, *row, value);
        }
        if (present < wanted)
            return; // the record claimed more than the reply holds
        pos = valueStart + wanted;
    }
}

} // namespace

// Cut mode never refuses, so every row that applies yields a well-formed record, whatever the
// fields hold.
Encoded EncodeParameterGroup(const IFormView& form, int group)
{
    return encodeRows(form, ParameterTables::dtuGroup(group), Unfitting::Cut).encoded;
}

Encoded EncodeSmsModemGroup(const IFormView& form, int group)
{
    const auto rows = ParameterTables::smsModemGroup(group);
    // An unknown group returns before encodeRows, hence an empty length text rather than "0000".
    if (rows.empty())
        return {};
    return encodeRows(form, rows, Unfitting::Cut).encoded;
}

// Refuse mode over the rows that the chosen work mode sends for this group; see rowsToSend.
SetRecords EncodeForSet(const IFormView& form, int group, Encoder encoder)
{
    return encodeRows(form, rowsToSend(group, encoder), Unfitting::Refuse);
}

// Both DTU decoders skip unknown tags and go on; only this overload can log a short timed-switch
// record.
void DecodeParameterRecords(IFormView& form, IFeedback& feedback, QStringView hexText)
{
    walkRecords(form, &feedback, hexText, &ParameterTables::dtuDecoding, UnknownTag::Skip);
}

void DecodeParameterRecords(IFormView& form, QStringView hexText)
{
    walkRecords(form, nullptr, hexText, &ParameterTables::dtuDecoding, UnknownTag::Skip);
}

void DecodeSmsModemRecords(IFormView& form, QStringView hexText)
{
    // The SMS modem table stops at the first unknown tag instead of skipping it.
    walkRecords(form, nullptr, hexText, &ParameterTables::smsModemDecoding, UnknownTag::EndWalk);
}

// Each UTF-16 unit becomes four upper-case hex digits, most significant first: "Aé" gives
// "004100E9". A character outside the basic plane travels as its two surrogate units.
QString TextToUcs2Hex(const QString& text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    QString hex;
    hex.resize(text.size() * 4);
    QChar* out = hex.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        for (int shift = 12; shift >= 0; shift -= 4)
            *out++ = QLatin1Char(kDigits[(u >> shift) & 0xF]);
    }
    return hex;
}

QString Ucs2HexToText(QStringView hexText)
{
    // Groups of four counted from the end: one to three leading digits belong to no group.
    QString text;
    text.reserve(hexText.size() / 4);
    // Example: "120041" starts at offset 2 and gives "A".
    for (qsizetype i = hexText.size() % 4; i + 4 <= hexText.size(); i += 4) {
        char16_t unit = 0;
        bool valid = true;
        // A group holding a non-hex digit stops at that digit and is dropped whole; the next group
        // is still read.
        for (qsizetype k = 0; k < 4 && valid; ++k) {
            const int d = hexNibble(hexText[i + k]);
            valid = d >= 0;
            unit = char16_t(unit << 4 | (d & 0xF));
        }
        if (valid)
            text += QChar(unit);
    }
    return text;
}

// Splits at the first two commas: "a,b,c" gives a, b, c; "a,b" gives a, empty, b; text with no
// comma goes entirely to third; "a,b,c,d" leaves "c,d" as third.
ControlNumbers SplitControlNumbers(const QString& text)
{
    const qsizetype firstComma = text.indexOf(QLatin1Char(','));
    if (firstComma < 0)
        return {{}, {}, text};
    const QString rest = text.mid(firstComma + 1);
    const qsizetype secondComma = rest.indexOf(QLatin1Char(','));
    if (secondComma < 0)
        return {text.left(firstComma), {}, rest};
    return {text.left(firstComma), rest.left(secondComma), rest.mid(secondComma + 1)};
}

} // namespace ParameterCodec
