#pragma once
// ParameterTables: the parameter records of both work modes as data. The encoding tables give,
// group by group and in sending order, the tag, the field(s), how the value bytes are formed, the
// fixed width and when the record is written. The decoding tables give, per work mode, what a
// received tag does to the fields. The encoders and decoders of ParameterCodec are small loops
// over these rows.

#include "core/Choices.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <span>

namespace ParameterTables {

enum class Encoding
{
    Text,           // the field's GBK bytes; length = byte count
    FixedText,      // the field's GBK bytes; length = width (GPRS ID 11, zone 4)
    Number,         // the field's decimal text as an unsigned big-endian number of width bytes
    Index,          // the position of the selected entry
    IndexPlus1,     // the position of the selected entry plus one
    ChoiceNumber,   // the selected entry's text as a number of width bytes (baud rate, data bits)
    HexDigits,      // the field's text as hex digit pairs, width bytes
    Ucs2,           // TextToUcs2Hex of the field, the digits themselves as the value
    Message,        // Ucs2 while the type choice (second field) selects "USC2", Text otherwise
    ControlNumbers, // the three fields joined with ",", both commas always present
    TimedSwitch,    // the eight bytes of the timed power-on/off record
};

enum class When
{
    Always,
    NonEmpty, // only when the field's text is not empty
    Box, // only while the row's check box is ticked; an empty field is then a record of length 0
};

struct EncodeRow
{
    quint8 tag;
    QStringList fields; // designer names: the field; Message: message, type choice;
                        // ControlNumbers: numbers 1 to 3; TimedSwitch: none (its own names)
    Encoding encoding;
    int width = 0; // value bytes of the fixed-width encodings; 0 for texts
    When when = When::Always;
    QString box = {};
    const Choice* choice = nullptr; // ChoiceNumber: the entries read as numbers
};

enum class Conversion
{
    Text,           // value bytes as GBK text
    Number,         // value digits as one unsigned big-endian number, in decimal
    OptionalNumber, // Number, but no value bytes give an empty field (how an empty one travels)
    Index,          // the number selects that position in every field of the row
    IndexMinus1,    // the number minus one selects that position
    Match,          // selects the entry whose text is the number; otherwise nothing changes
    Ucs2,           // value bytes are hex digits, turned into text by Ucs2HexToText
    HexDigits,      // the value digits themselves, upper case
    ControlNumbers, // text split by SplitControlNumbers into the three fields
    Message,        // Ucs2 while the type choice (second field) selects "USC2", Text otherwise
    Position,       // longitude or latitude, 113°12.3456′
    Time,           // the device's clock, 2017-12-6 09:05:07
    TimedSwitch,    // the timed power-on/off fields
    DeviceType,     // Index, then URL and Memo(NT) shown only for "Http Modem"
    ShownText,      // Text, and the field with its label made visible
};

struct DecodeRow
{
    quint8 tag;
    QStringList fields;
    Conversion conversion;
    const Choice* choice = nullptr; // Match: the entries compared with the number
};

// The rows of one group in sending order; an empty span for a group the work mode lacks.
[[nodiscard]] std::span<const EncodeRow> dtuGroup(int group);
[[nodiscard]] std::span<const EncodeRow> smsModemGroup(int group);

// The action of a received tag; nullptr for a tag the work mode does not know.
[[nodiscard]] const DecodeRow* dtuDecoding(quint8 tag);
[[nodiscard]] const DecodeRow* smsModemDecoding(quint8 tag);

inline constexpr int kDtuGroupCount = 7;
inline constexpr int kSmsModemGroupCount = 3;
inline constexpr int kTimedSwitchGroup = 7;

} // namespace ParameterTables
