// What a set sends, read back into an untouched window, gives the same fields: the encoding and
// decoding tables agree on every tag, field and conversion.
#include "CaseName.h"
#include "CodecTestSupport.h"
#include "RecordingFeedback.h"
#include "params/ParameterCodec.h"

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;
using ParameterTables::Encoding;

// One parameterised case: a group number, and whether it goes through the SMS modem encoder and
// decoder or the DTU ones.
struct GroupCase
{
    const char* what;
    int group;
    bool smsModem;
};

class RoundTrip : public ::testing::TestWithParam<GroupCase>
{};

TEST_P(RoundTrip, ReadingBackTheSetRestoresEveryField)
{
    const GroupCase& c = GetParam();
    const auto rows =
        c.smsModem ? ParameterTables::smsModemGroup(c.group) : ParameterTables::dtuGroup(c.group);
    // With an empty table the field checks below would compare nothing and pass, so the case stops
    // here.
    ASSERT_FALSE(rows.empty());

    MemoryForm sent;
    fillEveryGroup(sent);
    // The filled form must pass the set check with no unfit field before its bytes are taken as
    // what a set sends.
    ASSERT_FALSE(ParameterCodec::EncodeForSet(sent, c.group,
                                              c.smsModem ? ParameterCodec::Encoder::SmsModem
                                                         : ParameterCodec::Encoder::Dtu)
                     .unfit.has_value());
    const auto encoded = c.smsModem ? ParameterCodec::EncodeSmsModemGroup(sent, c.group)
                                    : ParameterCodec::EncodeParameterGroup(sent, c.group);
    // The payload must split into whole records, so any mismatch later lies in the decoding and
    // not in the input.
    ASSERT_TRUE(splitRecords(encoded.payload));

    // A read leaves the window's check boxes as they are.
    MemoryForm read;
    // A read leaves check boxes alone, so rows that have a box get its sent state copied in. The
    // comparison then covers only what the decoder writes.
    for (const auto& row : rows) {
        if (!row.box.isEmpty())
            read.setChecked(row.box, sent.checked(row.box));
    }
    RecordingFeedback feedback;
    const QString hex = Conversions::BytesToHex(encoded.payload);
    // Both decoders take the payload as hex text. Only the DTU decoder is given feedback, and it
    // must log nothing on these bytes.
    if (c.smsModem)
        ParameterCodec::DecodeSmsModemRecords(read, hex);
    else
        ParameterCodec::DecodeParameterRecords(read, feedback, hex);
    EXPECT_TRUE(feedback.log.isEmpty());
    // Encoding the read window again must give the same bytes. This catches any field that the
    // per-row checks below do not look at.
    const auto again = c.smsModem ? ParameterCodec::EncodeSmsModemGroup(read, c.group)
                                  : ParameterCodec::EncodeParameterGroup(read, c.group);
    EXPECT_EQ(spacedHex(again.payload), spacedHex(encoded.payload)) << "set again after the read";

    for (const auto& row : rows) {
        const QString tag = QString::number(row.tag, 16);
        // Each encoding is compared the way its widgets hold the value: choices by the item index
        // of the first field, texts by their text.
        switch (row.encoding) {
        case Encoding::Index:
        case Encoding::IndexPlus1:
        case Encoding::ChoiceNumber:
            EXPECT_EQ(read.itemIndex(row.fields[0]), sent.itemIndex(row.fields[0]))
                << "tag " << tag.toStdString();
            break;
        case Encoding::Message:
        case Encoding::ControlNumbers:
        case Encoding::Text:
        case Encoding::FixedText:
        case Encoding::Number:
        case Encoding::HexDigits:
        case Encoding::Ucs2: {
            // Only ControlNumbers spreads over all its fields; every other text encoding compares
            // its first field alone.
            const auto texts =
                row.encoding == Encoding::ControlNumbers ? row.fields : row.fields.mid(0, 1);
            for (const QString& field : texts)
                EXPECT_EQ(read.text(field), sent.text(field)) << "tag " << tag.toStdString();
            break;
        }
        // The timed switch row compares its widgets by their fixed names rather than through the
        // row's fields.
        case Encoding::TimedSwitch:
            for (const char* choice : {"ComboBox27", "ComboBox28", "ComboBox29"})
                EXPECT_EQ(read.itemIndex(choice), sent.itemIndex(choice)) << choice;
            for (const char* picker : {"DateTimePicker1", "DateTimePicker2"})
                EXPECT_EQ(read.time(picker), sent.time(picker)) << picker;
            break;
        }
    }
}

// Seven DTU groups and three SMS modem groups; group numbers start again at 1 for each encoder.
INSTANTIATE_TEST_SUITE_P(
    EveryGroup, RoundTrip,
    ::testing::Values(GroupCase{"local", 1, false}, GroupCase{"apn and servers", 2, false},
                      GroupCase{"dtu serial port", 3, false},
                      GroupCase{"position output", 4, false}, GroupCase{"backup numbers", 5, false},
                      GroupCase{"io alarm", 6, false}, GroupCase{"timed switch", 7, false},
                      GroupCase{"sms modem parameters", 1, true},
                      GroupCase{"sms modem backup numbers", 2, true},
                      GroupCase{"sms modem io alarm", 3, true}),
    CaseName());

} // namespace
