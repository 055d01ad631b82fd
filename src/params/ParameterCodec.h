#pragma once
// ParameterCodec: the parameter records of both work modes. The encoders turn the fields of one
// group into tag-length-value records; the decoders put the records of a read reply into the
// fields. Both walk the tag tables of ParameterTables.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <optional>

class IFeedback;
class IFormView;

namespace ParameterCodec {

struct Encoded
{
    QByteArray payload; // the records, one after the other
    QString lengthHex;  // the payload's byte count as four upper-case hex digits
};

// Group 1..7 of the DTU work mode (7 is the timed power-on/off record); any other group gives an
// empty payload and "0000".
[[nodiscard]] Encoded EncodeParameterGroup(const IFormView& form, int group);
// Group 1..3 of the SMS modem work mode; any other group gives an empty payload and an empty
// length text.
[[nodiscard]] Encoded EncodeSmsModemGroup(const IFormView& form, int group);

// A value of the group that cannot travel as a well-formed record: text over 255 bytes (a UCS-2
// text over 63 characters), characters GBK cannot hold, a fixed-length text of another length, a
// number that is no decimal integer, is negative or does not fit its 1, 2 or 4 bytes, a choice
// with no selection that the checks before it do not cover. Only the records the set would send
// count (a box left clear, an empty optional field).
struct Unfit
{
    QString field; // designer name of the control
    QString en;    // the warning, naming the field
    QString cn;
};

// Which records a set carries: the DTU's groups 1..7, or the SMS modem's 1..3 (where group 7 is
// still the DTU's timed-switch record).
enum class Encoder
{
    Dtu,
    SmsModem,
};

// The records of a set, or the first value that cannot travel: one walk over the group's fields,
// each checked as it is encoded. Nothing malformed ever goes on the wire.
struct SetRecords
{
    Encoded encoded; // empty when a value is unfit
    std::optional<Unfit> unfit;
};
[[nodiscard]] SetRecords EncodeForSet(const IFormView& form, int group, Encoder encoder);

// Reply payloads as hex text, two digits per byte. Never read outside the text, never loop
// forever, whatever the bytes; linear in the text. A record whose header (tag and length) is cut
// off applies nothing; an empty backup server port (length 0) reads back empty.
void DecodeParameterRecords(IFormView& form, IFeedback& feedback, QStringView hexText);
// The same without a word to the log: for a copy of the values beside the window.
void DecodeParameterRecords(IFormView& form, QStringView hexText);
void DecodeSmsModemRecords(IFormView& form, QStringView hexText);

[[nodiscard]] QString TextToUcs2Hex(const QString& text);
[[nodiscard]] QString Ucs2HexToText(QStringView hexText);

struct ControlNumbers
{
    QString first;
    QString second;
    QString third;
};
[[nodiscard]] ControlNumbers SplitControlNumbers(const QString& text);

} // namespace ParameterCodec
