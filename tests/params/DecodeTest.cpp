// Read replies put into the fields: the walk over the records and the action of every kind of tag.
#include "CaseName.h"
#include "CodecTestSupport.h"
#include "RecordingFeedback.h"
#include "params/ParameterCodec.h"

#include <functional>
#include <gtest/gtest.h>
#include <variant>

namespace {

using namespace CodecTest;

// Checks ParameterCodec's decoding of a read reply into form fields. The reply is a hex string of
// records, each a tag byte, a length byte and that many value bytes, walked from the start.
// DecodeParameterRecords handles DTU replies and can log through the feedback;
// DecodeSmsModemRecords handles the SMS modem page and takes no feedback. A table gives one record
// per case and the text or selection it must leave, optionally after seeding the field. The other
// tests cover the walk itself, records that change which controls show or how a later record is
// read, and the eight-byte timed power-on/off record, whose log line for too short a record is
// kShortLine.
const QString kShortLine = QStringLiteral("返回马洛DTU参数数据长度小于8，无法解析！");

class Decoding : public ::testing::Test
{
protected:
    // Spaces only group the bytes for reading and are stripped before decoding.
    void dtu(QString hex)
    {
        ParameterCodec::DecodeParameterRecords(form, feedback, hex.remove(' '));
    }
    void smsModem(QString hex) { ParameterCodec::DecodeSmsModemRecords(form, hex.remove(' ')); }

    MemoryForm form;
    RecordingFeedback feedback;
};

struct FieldCase
{
    const char* what;
    const char* hex;
    const char* field;
    std::variant<const char*, int> expected; // the field's text, or its selected position
    // Runs on the form before decoding, to show what the record overwrites or leaves alone.
    std::function<void(MemoryForm&)> before = {};
    // Selects DecodeSmsModemRecords instead of the DTU decoder.
    bool smsModem = false;
};

class FieldAfterRead : public Decoding, public ::testing::WithParamInterface<FieldCase>
{};

TEST_P(FieldAfterRead, HoldsTheValueOfItsRecord)
{
    const FieldCase& c = GetParam();
    if (c.before)
        c.before(form);
    c.smsModem ? smsModem(c.hex) : dtu(c.hex);
    // Text cases compare the field's text; int cases compare the selected position, where -1 means
    // no selection.
    if (const auto* text = std::get_if<const char*>(&c.expected))
        EXPECT_EQ(form.text(c.field), QString::fromUtf8(*text));
    else
        EXPECT_EQ(form.itemIndex(c.field), std::get<int>(c.expected));
}

// Seeds a field with text, so an expected empty result proves the record cleared it.
const auto filled = [](const char* name) {
    return [=](MemoryForm& f) {
        f.setText(name, "old");
    };
};
// Clears a selection, so an expected position proves the record set it.
const auto unselected = [](const char* name) {
    return [=](MemoryForm& f) {
        f.setItemIndex(name, -1);
    };
};

// How some rows read. 06 02 003C is tag 0x06 with two bytes worth 60. 01 followed by eight zero
// bytes is 2^64. 30 04 00002580 is 9600, at position 5 of the baud list, while 00001C20 (7200)
// matches nothing and keeps the old selection. 90 04 06BE2080 is 113123456, shown as degrees 113
// and minutes 12.3456. 92 06 110C06090507 reads year byte 0x11 as 2017, while FF gives 20255, so
// the year shows as 20 followed by the byte's value. 11 03 313338 carries the single number "138",
// which goes to the third field and empties the first.
INSTANTIATE_TEST_SUITE_P(
    EveryConversion, FieldAfterRead,
    ::testing::Values(
        FieldCase{"text in GBK", "01 04 C4E3BAC3", "Edit16", "你好"},
        FieldCase{"number of two bytes", "06 02 003C", "Edit3", "60"},
        FieldCase{"four bytes stay unsigned", "70 04 FFFFFFFF", "Edit85", "4294967295"},
        FieldCase{"number wider than 64 bits", "80 09 010000000000000000", "Edit84",
                  "18446744073709551616"},
        FieldCase{"10^30 keeps the zeros inside", "80 0D 0C9F2C9CD04674EDEA40000000", "Edit84",
                  "1000000000000000000000000000000"},
        FieldCase{"32 bytes of FF",
                  "80 20 FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF",
                  "Edit84",
                  "115792089237316195423570985008687907853269984665640564039457584007913129639935"},
        FieldCase{"number of no bytes is 0", "15 00", "Edit15", "0"},
        FieldCase{"backup port of no bytes reads empty", "2C 00", "Edit79", "", filled("Edit79")},
        FieldCase{"index", "0C 01 02", "ComboBox13", 2},
        FieldCase{"index outside the list leaves no selection", "0C 01 03", "ComboBox13", -1},
        FieldCase{"huge index leaves no selection", "0F 05 0100000001", "ComboBox2", -1},
        FieldCase{"match 9600", "30 04 00002580", "ComboBox8", 5, unselected("ComboBox8")},
        FieldCase{"match 1200", "30 04 000004B0", "ComboBox8", 2},
        FieldCase{"no match keeps the selection", "30 04 00001C20", "ComboBox8", -1,
                  unselected("ComboBox8")},
        FieldCase{"no match keeps a chosen entry", "31 01 04", "ComboBox9", 3,
                  [](MemoryForm& f) {
                      f.setItemIndex("ComboBox9", 3);
                  }},
        FieldCase{"stop bits 3 is 1.5", "32 01 03", "ComboBox10", 2},
        FieldCase{"flow control 1 is the first entry", "34 01 01", "ComboBox12", 0},
        FieldCase{"index-1 of 0 leaves no selection", "34 01 00", "ComboBox12", -1},
        FieldCase{"device name from UCS-2",
                  "26 20 3030333830303335303033393030333630303336303033373030333930303330", "Edit9",
                  "85966790"},
        FieldCase{"login password as its digits", "27 03 5a2b1c", "Edit23", "5A2B1C"},
        FieldCase{"three control numbers", "11 0B 3133382C3133392C313430", "Edit13", "139"},
        FieldCase{"lone control number is the third", "11 03 313338", "Edit14", "138"},
        FieldCase{"lone control number empties the first", "11 03 313338", "Edit12", "",
                  filled("Edit12")},
        FieldCase{"longitude", "90 04 06BE2080", "Edit50", "113°12.3456′"},
        FieldCase{"longitude above 2147483647 shows its figures", "90 04 FFFFFFFF", "Edit50",
                  "4294°96.7295′"},
        FieldCase{"short latitude empties the field", "91 03 06BE20", "Edit51", "",
                  filled("Edit51")},
        FieldCase{"time", "92 06 110C06090507", "Edit52", "2017-12-6 09:05:07"},
        FieldCase{"time out of range shows its figures", "92 06 FF0D20190563", "Edit52",
                  "20255-13-32 25:05:99"},
        FieldCase{"short time empties the field", "92 05 110C060905", "Edit52", "",
                  filled("Edit52")},
        FieldCase{"backup number 16", "5F 02 3939", "Edit69", "99"},
        FieldCase{"output source number", "83 01 01", "ComboBox16", 1},
        FieldCase{"SMS modem baud rate match", "04 04 0001C200", "ComboBox_8", 9,
                  unselected("ComboBox_8"), true},
        FieldCase{"SMS modem data bits by position", "05 01 03", "ComboBox_9", 3,
                  unselected("ComboBox_9"), true},
        FieldCase{"SMS modem output by 0x25", "25 01 01", "ComboBox_14", 1, {}, true},
        FieldCase{"SMS modem output by 0x83", "83 01 00", "ComboBox_14", 0,
                  [](MemoryForm& f) { f.setItemIndex("ComboBox_14", 1); }, true},
        FieldCase{"SMS modem data type GB2313", "02 01 03", "ComboBox_2", 3, {}, true},
        FieldCase{"GB2313 leaves the sending page without a type",
                  "02 01 03",
                  "ComboBoxSmsDataType",
                  -1,
                  {},
                  true},
        FieldCase{"ASCII selects it on the sending page too", "02 01 01", "ComboBoxSmsDataType", 1,
                  unselected("ComboBoxSmsDataType"), true},
        FieldCase{"SMS modem third control number", "22 05 312C322C33", "Edit_14", "3", {}, true},
        FieldCase{"SMS modem backup number 1", "50 01 37", "Edit24", "7", {}, true}),
    CaseName());

TEST_F(Decoding, PayloadsWithoutKnownRecordsChangeNothing)
{
    // An empty payload, an unmatched tag, and the tags listed here leave every field as it was and
    // log nothing.
    const QStringList before = snapshot(form);
    for (const char* hex :
         {"", "71 02 AAAA", "17 01 00 29 00 2F 02 0102", "C1 08 0000000000000000"}) {
        dtu(hex);
        EXPECT_EQ(snapshot(form), before) << hex;
    }
    EXPECT_TRUE(feedback.log.isEmpty());
}

TEST_F(Decoding, UnknownTagIsSkippedByTheDtuAndEndsTheSmsModemWalk)
{
    // The DTU walk steps over tag 0x71 by its length and still applies the 06 record after it.
    dtu("71 02 AAAA 06 02 003C");
    EXPECT_EQ(form.text("Edit3"), "60");

    form.setItemIndex("ComboBox_1", -1);
    form.setItemIndex("ComboBox_2", -1);
    form.setItemIndex("ComboBox_3", -1);
    // In the SMS modem walk 0x30 is unknown and stops it, so the 03 record after it leaves
    // ComboBox_3 unselected.
    smsModem("01 01 00 02 01 01 30 01 05 03 01 01");
    EXPECT_EQ(form.itemIndex("ComboBox_1"), 0);
    EXPECT_EQ(form.itemIndex("ComboBox_2"), 1);
    EXPECT_EQ(form.itemIndex("ComboBox_3"), -1);
}

TEST_F(Decoding, RecordClaimingMoreThanTheReplyIsAppliedShortAndEndsTheWalk)
{
    // The record claims five bytes but only two follow; they are applied as "AB" and the walk
    // ends.
    dtu("01 05 4142");
    EXPECT_EQ(form.text("Edit16"), "AB");

    // A header cut after its tag applies nothing.
    form.setText("Edit1", "13912345678");
    // 0x0010 gives 16; the lone tag 04 after it leaves Edit1 as it was set.
    dtu("06 02 0010 04");
    EXPECT_EQ(form.text("Edit3"), "16");
    EXPECT_EQ(form.text("Edit1"), "13912345678");
}

TEST_F(Decoding, DeviceTypeShowsUrlAndMemoOnlyForHttpModem)
{
    const QStringList controls{"Edit48", "Edit48Label", "Edit49", "Edit49Label"};
    const auto shown = [&] {
        QStringList s;
        for (const QString& c : controls)
            if (form.visible(c))
                s << c;
        return s;
    };
    // Device type 0 hides the URL and memo edits together with their labels.
    dtu("0D 01 00");
    EXPECT_TRUE(shown().isEmpty());
    // Type 3, the position of Http Modem, shows all four controls.
    dtu("0D 01 03");
    EXPECT_EQ(shown(), controls);
    // Type 7 is past the list: it clears the selection and hides the controls again.
    dtu("0D 01 07");
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(form.itemIndex("ComboBox1"), -1);

    // A URL record (0x40, here "www") shows its own edit and label while the device type keeps the
    // others hidden; the memo record 0x41 then does the same for Edit49.
    dtu("40 03 7777 77");
    EXPECT_EQ(shown(), (QStringList{"Edit48", "Edit48Label"}));
    EXPECT_EQ(form.text("Edit48"), "www");
    dtu("41 02 4E54");
    EXPECT_EQ(shown(), controls);
}

TEST_F(Decoding, MessagesFollowTheirTypeChoiceAsTheWalkReachesThem)
{
    const char* message = "08 3030343130303432"; // the characters 00410042
    // Input 1 low (0x60/0x64): type record first, then its message.
    dtu(QStringLiteral("60 01 03 64 %1").arg(message));
    // Type 3 turns the message's UCS-2 digits 0041 and 0042 into "AB".
    EXPECT_EQ(form.text("Edit70"), "AB");
    dtu(QStringLiteral("60 01 02 64 %1").arg(message));
    // Type 2 leaves the characters as they arrived.
    EXPECT_EQ(form.text("Edit70"), "00410042");

    // Output 2 high pairs 0x6B with 0x6F; the input's type does not count for it.
    form.choose("ComboBox24", "ASCII");
    form.choose("ComboBox17", "USC2");
    // Without a 0x6B record, the message follows ComboBox24's ASCII, and ComboBox17's USC2 has no
    // effect.
    dtu(QStringLiteral("6F %1").arg(message));
    EXPECT_EQ(form.text("Edit77"), "00410042");
    // 0x6B sets the output type to 3 before 0x6F is reached, so the same message is now converted.
    dtu(QStringLiteral("6B 01 03 6F %1").arg(message));
    EXPECT_EQ(form.text("Edit77"), "AB");

    // The SMS modem pairs in the same way on its own page.
    smsModem(QStringLiteral("61 01 03 65 %1").arg(message));
    // On the SMS modem page, 0x61 followed by 0x65 gives the same conversion into Edit41.
    EXPECT_EQ(form.text("Edit41"), "AB");
}

// The timed power-on/off page before a read: both switches on, 17:27:24, address 1.
class TimedSwitchRead : public Decoding
{};

TEST_F(TimedSwitchRead, FullRecordSetsThePage)
{
    // Switch byte 03 selects position 0 in both switch lists. The times are hour, minute, second,
    // so 06 1E 00 is 6:30:00. Address 0x0A selects position 9, one below the address.
    dtu("C0 08 03 06 1E 00 16 00 3B 0A");
    EXPECT_EQ(form.itemIndex("ComboBox27"), 0);
    EXPECT_EQ(form.itemIndex("ComboBox28"), 0);
    EXPECT_EQ(form.time("DateTimePicker1"), QTime(6, 30, 0));
    EXPECT_EQ(form.time("DateTimePicker2"), QTime(22, 0, 59));
    EXPECT_EQ(form.itemIndex("ComboBox29"), 9);

    // Switch byte 01 gives power-on position 1 and power-off position 0; address 0 has no
    // position.
    dtu("C0 08 01 00 00 00 00 00 00 00");
    EXPECT_EQ(form.itemIndex("ComboBox27"), 1);
    EXPECT_EQ(form.itemIndex("ComboBox28"), 0);
    EXPECT_EQ(form.itemIndex("ComboBox29"), -1) << "address 0";
}

TEST_F(TimedSwitchRead, ShortRecordLogsTheLineAndEndsTheWalk)
{
    // The timed record claims 7 bytes, fewer than the 8 it needs. kShortLine is logged and the
    // walk stops, so the Edit1 record after it is not applied, while the Edit3 record before it
    // is.
    dtu("06 02 003C C0 07 00000000000000 04 0B 3133393132333435363738");
    EXPECT_EQ(feedback.log, QStringList{kShortLine});
    EXPECT_EQ(form.text("Edit3"), "60");
    EXPECT_EQ(form.text("Edit1"), "");
    EXPECT_EQ(form.itemIndex("ComboBox27"), 1);
}

TEST_F(TimedSwitchRead, LongRecordUsesEightBytesAndTheWalkGoesOn)
{
    // Length 0x0A: the first eight bytes are read, the two FF bytes are skipped as part of the
    // record, and the 06 record after it still applies.
    dtu("C0 0A 02 01 02 03 04 05 06 02 FF FF 06 02 003C");
    EXPECT_EQ(form.itemIndex("ComboBox27"), 0);
    EXPECT_EQ(form.itemIndex("ComboBox28"), 1);
    EXPECT_EQ(form.time("DateTimePicker2"), QTime(4, 5, 6));
    EXPECT_EQ(form.itemIndex("ComboBox29"), 1);
    EXPECT_EQ(form.text("Edit3"), "60");
}

TEST_F(TimedSwitchRead, ValuesOutOfRangeLeaveTheirFieldsAndTheWalkGoesOn)
{
    const QTime before = form.time("DateTimePicker1");
    // Switch byte 4 leaves both switch lists at 1. Hour 0x18 = 24 and minute 0x3C = 60 leave their
    // pickers unchanged. Address 11 leaves no selection. The walk then goes on to the Edit3
    // record.
    dtu("C0 08 04 18 00 00 0C 3C 00 0B 06 02 003C");
    EXPECT_EQ(form.itemIndex("ComboBox27"), 1) << "switch byte 4 changes nothing";
    EXPECT_EQ(form.itemIndex("ComboBox28"), 1);
    EXPECT_EQ(form.time("DateTimePicker1"), before) << "hour 24";
    EXPECT_EQ(form.time("DateTimePicker2"), before) << "minute 60";
    EXPECT_EQ(form.itemIndex("ComboBox29"), -1) << "address 11";
    EXPECT_EQ(form.text("Edit3"), "60");
}

TEST_F(TimedSwitchRead, RecordCutShortAppliesOnlyTheBytesThatCame)
{
    // Only four of the eight bytes arrive: the switch byte and the first time apply, while the
    // second time and the address keep the page's earlier values.
    dtu("C0 08 03 07 08 09 0A");
    EXPECT_EQ(form.itemIndex("ComboBox27"), 0);
    EXPECT_EQ(form.time("DateTimePicker1"), QTime(7, 8, 9));
    EXPECT_EQ(form.time("DateTimePicker2"), QTime(17, 27, 24));
    EXPECT_EQ(form.itemIndex("ComboBox29"), 0);
}

} // namespace
