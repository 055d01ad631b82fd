// The records of every group as the DTU and the SMS modem receive them.
#include "CaseName.h"
#include "CodecTestSupport.h"
#include "params/ParameterCodec.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace CodecTest;
using ParameterCodec::EncodeParameterGroup;
using ParameterCodec::EncodeSmsModemGroup;

// A form holding fitting values in every group, as a set would find it.
class Encoding : public ::testing::Test
{
protected:
    // Checks ParameterCodec's encoding of one form group into the payload sent to the device.
    // EncodeParameterGroup handles the DTU groups and EncodeSmsModemGroup the SMS modem groups;
    // each returns the record bytes and their length as hex. The Encoding fixture fills every
    // group with values the device accepts. The records helper encodes one group, checks that
    // lengthHex is the payload size as four upper-case hex digits, and splits the payload into
    // tag, length and value records. The golden-vector table changes one field and checks one
    // tag's value, or that the tag is absent. The remaining tests cover the eight-byte timed
    // switch record, the records a group always carries, the SMS modem initial choices, and groups
    // outside the tables.
    Encoding() { fillEveryGroup(form); }

    // A wrong length or a failed split fails the running test without aborting it; the helper then
    // returns no records, so the caller's lookup finds nothing.
    std::vector<Record> records(int group, bool smsModem = false)
    {
        const auto encoded =
            smsModem ? EncodeSmsModemGroup(form, group) : EncodeParameterGroup(form, group);
        // For example, a 10-byte payload must carry lengthHex "000A".
        EXPECT_EQ(
            encoded.lengthHex,
            QStringLiteral("%1").arg(encoded.payload.size(), 4, 16, QLatin1Char('0')).toUpper());
        // A payload that does not split into whole records fails here, with its bytes printed.
        auto split = splitRecords(encoded.payload);
        EXPECT_TRUE(split.has_value())
            << "malformed payload " << spacedHex(encoded.payload).toStdString();
        return split.value_or(std::vector<Record>{});
    }

    MemoryForm form;
};

struct RecordCase
{
    const char* what;
    int group;
    bool smsModem;
    std::function<void(MemoryForm&)> setup;
    quint8 tag;
    std::optional<const char*> value; // spaced hex; nothing: the record is not written
};

class RecordValue : public Encoding, public ::testing::WithParamInterface<RecordCase>
{};

TEST_P(RecordValue, IsFormedAsTheDeviceReadsIt)
{
    const RecordCase& c = GetParam();
    // setup runs after the fixture has filled every group, so each case changes only the fields it
    // names.
    c.setup(form);
    const auto all = records(c.group, c.smsModem);
    const auto it =
        std::find_if(all.begin(), all.end(), [&](const Record& r) { return r.tag == c.tag; });
    // A case without a value requires the tag to be absent from the group. Empty optional fields
    // such as the COM delay and URL are left out, while an empty backup port or backup number is
    // still written with length 0.
    if (!c.value) {
        EXPECT_EQ(it, all.end());
        return;
    }
    ASSERT_NE(it, all.end());
    EXPECT_EQ(spacedHex(it->value), QString::fromLatin1(*c.value));
}

// Types text into an edit, converted from UTF-8 so Chinese text keeps its characters.
const auto set = [](const char* name, const char* text) {
    return [=](MemoryForm& f) {
        f.setText(name, QString::fromUtf8(text));
    };
};
const auto pick = [](const char* name, const char* entry) {
    return [=](MemoryForm& f) {
        f.choose(name, QString::fromUtf8(entry));
    };
};

INSTANTIATE_TEST_SUITE_P(GoldenVectors, RecordValue,
                         ::
                             testing::Values(RecordCase{"control number 1 only", 1, false,
                                                        [](MemoryForm& f) {
                                                            f.setText("Edit12", "139");
                                                            f.setText("Edit13", "");
                                                            f.setText("Edit14", "");
                                                        },
                                                        0x11, "31 33 39 2C 2C"},
                                             RecordCase{"GPRS ID is eleven characters", 1, false,
                                                        set("Edit1", "13912345678"), 0x04,
                                                        "31 33 39 31 32 33 34 35 36 37 38"},
                                             RecordCase{"SIM code in GBK", 1, false,
                                                        set("Edit2", "号"), 0x05, "BA C5"},
                                             RecordCase{"reboot interval 86400 as u32", 1, false,
                                                        set("Edit85", "86400"), 0x70,
                                                        "00 01 51 80"},
                                             RecordCase{"COM delay 255 as u8", 1, false,
                                                        set("Edit86", "255"), 0x72, "FF"},
                                             RecordCase{"empty COM delay is left out", 1, false,
                                                        set("Edit86", ""), 0x72, std::nullopt},
                                             RecordCase{"empty URL is left out", 1, false,
                                                        set("Edit48", ""), 0x40, std::nullopt},
                                             RecordCase{"device type by position", 1, false,
                                                        pick("ComboBox1", "Http Modem"), 0x0D,
                                                        "03"},
                                             RecordCase{"device name as UCS-2 digits", 2, false,
                                                        set("Edit9", "85966790"), 0x26,
                                                        "30 30 33 38 30 30 33 35 30 30 33 39 30 30 "
                                                        "33 36 30 30 33 36 30 30 33 37 30 "
                                                        "30 33 39 30 30 33 30"},
                                             RecordCase{"login password as three bytes", 2, false,
                                                        set("Edit23", "582914"), 0x27, "58 29 14"},
                                             RecordCase{"port 65535", 2, false,
                                                        set("Edit20", "65535"), 0x21, "FF FF"},
                                             RecordCase{
                                                 "box ticked, empty backup port has length 0", 2,
                                                 false, set("Edit79", ""), 0x2C, ""},
                                             RecordCase{"box cleared, no multi-server record", 2,
                                                        false,
                                                        [](MemoryForm& f) {
                                                            f.setChecked("CheckBox4", false);
                                                        },
                                                        0x16, std::nullopt},
                                             RecordCase{"baud rate 115200 as the number", 3, false,
                                                        pick("ComboBox8", "115200"), 0x30,
                                                        "00 01 C2 00"},
                                             RecordCase{"data bits 8 as the number", 3, false,
                                                        pick("ComboBox9", "8"), 0x31, "08"},
                                             RecordCase{"stop bits 1.5 as position + 1", 3, false,
                                                        pick("ComboBox10", "1.5"), 0x32, "03"},
                                             RecordCase{"parity EVEN as position", 3, false,
                                                        pick("ComboBox11", "偶校验"), 0x33, "02"},
                                             RecordCase{"flow control Hardware as position + 1", 3,
                                                        false, pick("ComboBox12", "硬件流控"), 0x34,
                                                        "02"},
                                             RecordCase{"data mode only with its box", 3, false,
                                                        [](MemoryForm& f) {
                                                            f.setChecked("CheckBox5", false);
                                                        },
                                                        0x2A, std::nullopt},
                                             RecordCase{"output interval", 4, false,
                                                        set("Edit53", "300"), 0x93, "01 2C"},
                                             RecordCase{"empty backup number has length 0", 5,
                                                        false, set("Edit69", ""), 0x5F, ""},
                                             RecordCase{"USC2 message as UCS-2 digits", 6, false,
                                                        [](MemoryForm& f) {
                                                            f.choose("ComboBox18", "USC2");
                                                            f.setText("Edit71", "AB");
                                                        },
                                                        0x65, "30 30 34 31 30 30 34 32"},
                                             RecordCase{"ASCII message as typed", 6, false,
                                                        [](MemoryForm& f) {
                                                            f.choose("ComboBox18", "ASCII");
                                                            f.setText("Edit71", "AB");
                                                        },
                                                        0x65, "41 42"},
                                             RecordCase{"HEX message is not converted", 6, false,
                                                        [](MemoryForm& f) {
                                                            f.choose("ComboBox21", "HEX");
                                                            f.setText("Edit74", "7E01");
                                                        },
                                                        0x6C, "37 45 30 31"},
                                             RecordCase{"output type USC2 as 3", 6, false,
                                                        pick("ComboBox24", "USC2"), 0x6B, "03"},
                                             RecordCase{"SMS modem data bits 8 as position", 1,
                                                        true, pick("ComboBox_9", "8"), 0x05, "03"},
                                             RecordCase{"SMS modem stop bits 2 as position", 1,
                                                        true, pick("ComboBox_10", "2"), 0x06, "02"},
                                             RecordCase{"SMS modem flow control None as 0", 1, true,
                                                        pick("ComboBox_12", "无流控"), 0x08, "00"},
                                             RecordCase{"SMS modem control numbers", 1, true,
                                                        [](MemoryForm& f) {
                                                            f.setText("Edit_12", "");
                                                            f.setText("Edit_13", "2");
                                                            f.setText("Edit_14", "");
                                                        },
                                                        0x22, "2C 32 2C"},
                                             RecordCase{"SMS modem USC2 message", 3, true,
                                                        [](MemoryForm& f) {
                                                            f.choose("ComboBox_19", "USC2");
                                                            f.setText("Edit44", "中");
                                                        },
                                                        0x6C, "34 45 32 44"}),
                         CaseName());

TEST_F(Encoding, TimedSwitchIsOneRecordOfEightBytes)
{
    form.choose("ComboBox27", "启用");
    // The 500 ms are dropped, since only hour, minute and second are carried.
    form.setTime("DateTimePicker1", QTime(6, 30, 0, 500));
    form.choose("ComboBox28", "禁用");
    form.setTime("DateTimePicker2", QTime(22, 0, 0));
    form.choose("ComboBox29", "3");

    const auto encoded = EncodeParameterGroup(form, 7);
    // One record: tag C0, length 08, switch byte 01, 06 1E 00 for 6:30:00, 16 00 00 for 22:00:00,
    // then address 03 as chosen.
    EXPECT_EQ(spacedHex(encoded.payload), "C0 08 01 06 1E 00 16 00 00 03");
    // Ten bytes, tag and length included.
    EXPECT_EQ(encoded.lengthHex, "000A");
}

TEST_F(Encoding, TimedSwitchWithoutChoicesHasSwitchByteAndAddressZero)
{
    // With the power-on list unselected, the switch byte is 00 whatever the other list holds, and
    // an unselected address goes out as 0.
    form.setItemIndex("ComboBox27", -1);
    form.setTime("DateTimePicker1", QTime(6, 30, 0));
    form.setItemIndex("ComboBox28", 0);
    form.setTime("DateTimePicker2", QTime(22, 0, 0));
    form.setItemIndex("ComboBox29", -1);
    EXPECT_EQ(spacedHex(EncodeParameterGroup(form, 7).payload), "C0 08 00 06 1E 00 16 00 00 00");
}

TEST_F(Encoding, SwitchByteFollowsBothChoices)
{
    struct
    {
        int on, off;
        const char* byte;
    } const cases[] = {{1, 1, "00"}, {1, 0, "01"},  {0, 1, "02"},
                       {0, 0, "03"}, {-1, 0, "00"}, {0, -1, "00"}};
    // From the table: the low bit is set when the power-off list is at position 0, and the next
    // bit when the power-on list is, so positions 0 and 0 give 03. A -1 in either list gives 00.
    for (const auto& c : cases) {
        form.setItemIndex("ComboBox27", c.on);
        form.setItemIndex("ComboBox28", c.off);
        // mid(2, 1) takes the byte after the tag and the length.
        EXPECT_EQ(spacedHex(EncodeParameterGroup(form, 7).payload.mid(2, 1)), c.byte)
            << "power-on " << c.on << ", power-off " << c.off;
    }
}

TEST_F(Encoding, LocalGroupWithOptionalFieldsEmptyHasTheNineteenAlwaysRecords)
{
    // The expected tag list shows that these six edits, when empty, add no record.
    for (const char* name : {"Edit48", "Edit49", "Edit82", "Edit83", "Edit85", "Edit86"})
        form.setText(name, "");
    std::vector<quint8> expected;
    // 0x04 to 0x15 is 18 tags; with 0x81 the group holds 19 records, in this order.
    for (int tag = 0x04; tag <= 0x15; ++tag)
        expected.push_back(quint8(tag));
    expected.push_back(0x81);
    EXPECT_EQ(tagsOf(records(1)), expected);
}

TEST_F(Encoding, ServerGroupEndsWithThePasswordOrTheFourEmptyBackupRecords)
{
    // With CheckBox4 cleared, nothing follows the password record 0x27.
    form.setChecked("CheckBox4", false);
    EXPECT_EQ(tagsOf(records(2)).back(), 0x27);

    form.setChecked("CheckBox4", true);
    form.choose("ComboBox25", "启用");
    for (const char* name : {"Edit78", "Edit79", "Edit80", "Edit81"})
        form.setText(name, "");
    const auto encoded = EncodeParameterGroup(form, 2).payload;
    // With the box set, record 16 carries 01. The four backup records 2B to 2E follow with length
    // 0 each, although their edits are empty.
    EXPECT_TRUE(encoded.endsWith(hexBytes("16 01 01 2B 00 2C 00 2D 00 2E 00")))
        << spacedHex(encoded).toStdString();
}

TEST_F(Encoding, BackupNumberGroupsAlwaysCarrySeventeenRecords)
{
    // Both ranges of sixteen edits are emptied.
    for (int i = 0; i < 16; ++i) {
        form.setText(QStringLiteral("Edit%1").arg(54 + i), "");
        form.setText(QStringLiteral("Edit%1").arg(24 + i), "");
    }
    // 0x83 comes first, then one record per backup number from 0x50 to 0x5F, empty or not: 17
    // records from both encoders.
    std::vector<quint8> expected{0x83};
    for (int tag = 0x50; tag <= 0x5F; ++tag)
        expected.push_back(quint8(tag));
    EXPECT_EQ(tagsOf(records(5)), expected);
    EXPECT_EQ(tagsOf(records(2, true)), expected);
}

TEST_F(Encoding, SmsModemGroupOneWithTheInitialChoices)
{
    // A fresh form, not the fixture's, so group 1 is encoded from the catalogue's initial
    // selections with only Edit_3 typed in.
    MemoryForm initial; // the catalogue's initial choices
    initial.setText("Edit_3", "582914");
    const auto encoded = EncodeSmsModemGroup(initial, 1).payload;
    // Records 01 to 08 carry the initial choices. 04 holds 0001C200, the number 115200, and 05
    // holds 03, which the golden table shows to be the data-bits position of 8.
    const QByteArray head = hexBytes("01 01 01 02 01 00 03 01 00 04 04 00 01 C2 00 05 01 03 "
                                     "06 01 00 07 01 00 08 01 00");
    EXPECT_TRUE(encoded.startsWith(head)) << spacedHex(encoded).toStdString();
    const auto all = splitRecords(encoded);
    ASSERT_TRUE(all);
    // Thirteen records: 0x01 to 0x08, then 0x20 to 0x24.
    EXPECT_EQ(tagsOf(*all), (std::vector<quint8>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                                 0x20, 0x21, 0x22, 0x23, 0x24}));
}

TEST_F(Encoding, GroupsOutsideTheTablesAreEmpty)
{
    // DTU groups outside the table, 0 and negative numbers included, give no payload and length
    // "0000".
    for (const int group : {0, 8, -1}) {
        const auto dtu = EncodeParameterGroup(form, group);
        EXPECT_TRUE(dtu.payload.isEmpty());
        EXPECT_EQ(dtu.lengthHex, "0000");
    }
    // SMS modem groups 0, 4 and 7 are outside its tables; they give an empty lengthHex instead of
    // "0000".
    for (const int group : {0, 4, 7}) {
        const auto sms = EncodeSmsModemGroup(form, group);
        EXPECT_TRUE(sms.payload.isEmpty());
        EXPECT_TRUE(sms.lengthHex.isEmpty());
    }
}

} // namespace
