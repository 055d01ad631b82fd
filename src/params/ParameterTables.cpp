/*
 * Holds the tag tables that both codecs walk: for each work mode, the encode rows of every group
 * in send order, and one decoding row per tag that can arrive in a reply. Encode tables are static
 * arrays of row vectors, built on first use and handed out as spans by group number counted from
 * 1. Decode tables are indexed by tag in a 256-entry pointer array, so each record costs one
 * lookup. Backup-number and IO alarm rows are generated from the FieldGroups pages, so the DTU and
 * SMS modem pages share one layout with different control names.
 */
#include "params/ParameterTables.h"

#include "core/FieldGroups.h"

#include <array>
#include <vector>

namespace ParameterTables {

namespace {

using E = Encoding;
using W = When;
using C = Conversion;

std::vector<EncodeRow> backupNumberRows(const FieldGroups::BackupNumbers& page)
{
    // Tag 0x83 carries the index of the output choice; the numbers follow at 0x50 + i, for example
    // the third number at 0x52.
    std::vector<EncodeRow> rows{{0x83, {page.output}, E::Index, 1}};
    for (int i = 0; i < page.numbers.size(); ++i)
        rows.push_back({quint8(0x50 + i), {page.numbers[i]}, E::Text});
    return rows;
}

// Tags 0x60..0x6F: four types then their four messages, first for the inputs, then the outputs.
std::vector<EncodeRow> ioAlarmRows(const FieldGroups::IoAlarm& page)
{
    std::vector<EncodeRow> rows;
    for (int half = 0; half < 2; ++half) {
        // Half 0 spans 0x60..0x67 and half 1 spans 0x68..0x6F; for example types[6] goes at 0x6A
        // and messages[6] at 0x6E.
        const int tagBase = 0x60 + 8 * half;
        for (int i = 0; i < 4; ++i)
            rows.push_back({quint8(tagBase + i), {page.types[4 * half + i]}, E::IndexPlus1, 1});
        for (int i = 0; i < 4; ++i)
            rows.push_back({quint8(tagBase + 4 + i),
                            {page.messages[4 * half + i], page.types[4 * half + i]},
                            E::Message});
    }
    return rows;
}

const std::array<std::vector<EncodeRow>, kDtuGroupCount>& dtuGroups()
{
    // Rows list tag, fields, encoding, width, condition, check box and choice list. Width sets the
    // byte count of numbers, the exact length of FixedText and half the digit count of HexDigits;
    // Text rows leave it 0. NonEmpty rows are left out while their field is empty, and rows tied
    // to CheckBox4 or CheckBox5 go out only while that box is ticked. Records are sent in the
    // order listed, not by tag.
    static const std::array<std::vector<EncodeRow>, kDtuGroupCount> groups{{
        // 1: local parameters
        {
            {0x04, {"Edit1"}, E::FixedText, 11},
            {0x05, {"Edit2"}, E::Text},
            {0x06, {"Edit3"}, E::Number, 2},
            {0x07, {"Edit4"}, E::Number, 2},
            {0x08, {"Edit5"}, E::Number, 2},
            {0x09, {"Edit6"}, E::Number, 2},
            {0x0A, {"Edit7"}, E::Number, 2},
            {0x0B, {"Edit8"}, E::Number, 2},
            {0x0C, {"ComboBox13"}, E::Index, 1},
            {0x0D, {"ComboBox1"}, E::Index, 1},
            {0x0E, {"Edit10"}, E::FixedText, 4},
            {0x0F, {"ComboBox2"}, E::Index, 1},
            {0x10, {"Edit11"}, E::Text},
            {0x11, {"Edit12", "Edit13", "Edit14"}, E::ControlNumbers},
            {0x12, {"ComboBox3"}, E::Index, 1},
            {0x13, {"ComboBox4"}, E::Index, 1},
            {0x14, {"ComboBox5"}, E::Index, 1},
            {0x15, {"Edit15"}, E::Number, 2},
            {0x40, {"Edit48"}, E::Text, 0, W::NonEmpty},
            {0x41, {"Edit49"}, E::Text, 0, W::NonEmpty},
            {0x82, {"Edit82"}, E::Text, 0, W::NonEmpty},
            {0x81, {"ComboBox26"}, E::Index, 1},
            {0x28, {"Edit83"}, E::Text, 0, W::NonEmpty},
            {0x70, {"Edit85"}, E::Number, 4, W::NonEmpty},
            {0x72, {"Edit86"}, E::Number, 1, W::NonEmpty},
        },
        // 2: APN and server parameters
        {
            {0x01, {"Edit16"}, E::Text},
            {0x02, {"Edit17"}, E::Text},
            {0x03, {"Edit18"}, E::Text},
            {0x20, {"Edit19"}, E::Text},
            {0x21, {"Edit20"}, E::Number, 2},
            {0x22, {"ComboBox6"}, E::Index, 1},
            {0x23, {"ComboBox7"}, E::Index, 1},
            {0x24, {"Edit21"}, E::Text},
            {0x25, {"Edit22"}, E::Number, 2},
            {0x26, {"Edit9"}, E::Ucs2},
            {0x27, {"Edit23"}, E::HexDigits, 3},
            {0x16, {"ComboBox25"}, E::Index, 1, W::Box, "CheckBox4"},
            {0x2B, {"Edit78"}, E::Text, 0, W::Box, "CheckBox4"},
            {0x2C, {"Edit79"}, E::Number, 2, W::Box, "CheckBox4"},
            {0x2D, {"Edit80"}, E::Text, 0, W::Box, "CheckBox4"},
            {0x2E, {"Edit81"}, E::Number, 2, W::Box, "CheckBox4"},
        },
        // 3: the DTU's own serial port
        {
            {0x30, {"ComboBox8"}, E::ChoiceNumber, 4, W::Always, {}, &Choices::DtuBaudRate},
            {0x31, {"ComboBox9"}, E::ChoiceNumber, 1, W::Always, {}, &Choices::DataBits},
            {0x32, {"ComboBox10"}, E::IndexPlus1, 1},
            {0x33, {"ComboBox11"}, E::Index, 1},
            {0x34, {"ComboBox12"}, E::IndexPlus1, 1},
            {0x2A, {"ComboBox15"}, E::Index, 1, W::Box, "CheckBox5"},
        },
        // 4: position output
        {
            {0x93, {"Edit53"}, E::Number, 2},
            {0x94, {"ComboBox14"}, E::Index, 1},
        },
        // 5: output source number and backup SMS control numbers
        backupNumberRows(FieldGroups::dtuBackupNumbers()),
        // 6: IO alarm data types and messages
        ioAlarmRows(FieldGroups::dtuIoAlarm()),
        // 7: timed power-on/off
        {
            {0xC0, {}, E::TimedSwitch, 8},
        },
    }};
    // A static local, built once on the first call; later calls return the same vectors, so the
    // spans from dtuGroup stay valid for the program's life.
    return groups;
}

const std::array<std::vector<EncodeRow>, kSmsModemGroupCount>& smsModemGroups()
{
    // Every row here applies always; tag 0x04 sends the baud rate as the number of the chosen
    // entry, and the other choices send their index.
    static const std::array<std::vector<EncodeRow>, kSmsModemGroupCount> groups{{
        // 1: SMS modem parameters; every serial-line choice carries its position
        {
            {0x01, {"ComboBox_1"}, E::Index, 1},
            {0x02, {"ComboBox_2"}, E::Index, 1},
            {0x03, {"ComboBox_3"}, E::Index, 1},
            {0x04, {"ComboBox_8"}, E::ChoiceNumber, 4, W::Always, {}, &Choices::PortBaudRate},
            {0x05, {"ComboBox_9"}, E::Index, 1},
            {0x06, {"ComboBox_10"}, E::Index, 1},
            {0x07, {"ComboBox_11"}, E::Index, 1},
            {0x08, {"ComboBox_12"}, E::Index, 1},
            {0x20, {"Edit_2"}, E::Text},
            {0x21, {"Edit_11"}, E::Text},
            {0x22, {"Edit_12", "Edit_13", "Edit_14"}, E::ControlNumbers},
            {0x23, {"Edit_1"}, E::Text},
            {0x24, {"Edit_3"}, E::Text},
        },
        // 2: output source number and backup numbers
        backupNumberRows(FieldGroups::smsModemBackupNumbers()),
        // 3: IO alarm data types and messages
        ioAlarmRows(FieldGroups::smsModemIoAlarm()),
    }};
    return groups;
}

std::vector<DecodeRow> backupNumberDecoding(const FieldGroups::BackupNumbers& page)
{
    // The decoding mirror of backupNumberRows: the same tags, with the output choice read back as
    // a plain index.
    std::vector<DecodeRow> rows{{0x83, {page.output}, C::Index}};
    for (int i = 0; i < page.numbers.size(); ++i)
        rows.push_back({quint8(0x50 + i), {page.numbers[i]}, C::Text});
    return rows;
}

std::vector<DecodeRow> ioAlarmDecoding(const FieldGroups::IoAlarm& page)
{
    std::vector<DecodeRow> rows;
    for (int half = 0; half < 2; ++half) {
        const int tagBase = 0x60 + 8 * half;
        for (int i = 0; i < 4; ++i) {
            const QString& type = page.types[4 * half + i];
            // IndexMinus1 undoes the encoder's IndexPlus1, so a received 1 selects the first
            // entry. The message row names its type choice, so applyRow can tell UCS-2 from
            // code-page text.
            rows.push_back({quint8(tagBase + i), {type}, C::IndexMinus1});
            rows.push_back(
                {quint8(tagBase + 4 + i), {page.messages[4 * half + i], type}, C::Message});
        }
    }
    return rows;
}

std::vector<DecodeRow> dtuDecodingRows()
{
    // The list also holds tags that are only read and never sent, such as 0x80 and 0x90..0x92
    // (positions and device time). Tag 0x0D reads as DeviceType although the encoder sends a plain
    // index, and 0x2C and 0x2E read back empty from a length-0 record.
    std::vector<DecodeRow> rows{
        {0x01, {"Edit16"}, C::Text},
        {0x02, {"Edit17"}, C::Text},
        {0x03, {"Edit18"}, C::Text},
        {0x04, {"Edit1"}, C::Text},
        {0x05, {"Edit2"}, C::Text},
        {0x06, {"Edit3"}, C::Number},
        {0x07, {"Edit4"}, C::Number},
        {0x08, {"Edit5"}, C::Number},
        {0x09, {"Edit6"}, C::Number},
        {0x0A, {"Edit7"}, C::Number},
        {0x0B, {"Edit8"}, C::Number},
        {0x0C, {"ComboBox13"}, C::Index},
        {0x0D, {"ComboBox1"}, C::DeviceType},
        {0x0E, {"Edit10"}, C::Text},
        {0x0F, {"ComboBox2"}, C::Index},
        {0x10, {"Edit11"}, C::Text},
        {0x11, {"Edit12", "Edit13", "Edit14"}, C::ControlNumbers},
        {0x12, {"ComboBox3"}, C::Index},
        {0x13, {"ComboBox4"}, C::Index},
        {0x14, {"ComboBox5"}, C::Index},
        {0x15, {"Edit15"}, C::Number},
        {0x16, {"ComboBox25"}, C::Index},
        {0x20, {"Edit19"}, C::Text},
        {0x21, {"Edit20"}, C::Number},
        {0x22, {"ComboBox6"}, C::Index},
        {0x23, {"ComboBox7"}, C::Index},
        {0x24, {"Edit21"}, C::Text},
        {0x25, {"Edit22"}, C::Number},
        {0x26, {"Edit9"}, C::Ucs2},
        {0x27, {"Edit23"}, C::HexDigits},
        {0x28, {"Edit83"}, C::Text},
        {0x2A, {"ComboBox15"}, C::Index},
        {0x2B, {"Edit78"}, C::Text},
        {0x2C, {"Edit79"}, C::OptionalNumber},
        {0x2D, {"Edit80"}, C::Text},
        {0x2E, {"Edit81"}, C::OptionalNumber},
        {0x30, {"ComboBox8"}, C::Match, &Choices::DtuBaudRate},
        {0x31, {"ComboBox9"}, C::Match, &Choices::DataBits},
        {0x32, {"ComboBox10"}, C::IndexMinus1},
        {0x33, {"ComboBox11"}, C::Index},
        {0x34, {"ComboBox12"}, C::IndexMinus1},
        {0x40, {"Edit48"}, C::ShownText},
        {0x41, {"Edit49"}, C::ShownText},
        {0x70, {"Edit85"}, C::Number},
        {0x72, {"Edit86"}, C::Number},
        {0x80, {"Edit84"}, C::Number},
        {0x81, {"ComboBox26"}, C::Index},
        {0x82, {"Edit82"}, C::Text},
        {0x90, {"Edit50"}, C::Position},
        {0x91, {"Edit51"}, C::Position},
        {0x92, {"Edit52"}, C::Time},
        {0x93, {"Edit53"}, C::Number},
        {0x94, {"ComboBox14"}, C::Index},
        {0xC0, {}, C::TimedSwitch},
    };
    // Row order does not matter to lookup; only a repeated tag would, since DecodeIndex keeps the
    // later of two rows with the same tag.
    for (auto& r : backupNumberDecoding(FieldGroups::dtuBackupNumbers()))
        rows.push_back(std::move(r));
    for (auto& r : ioAlarmDecoding(FieldGroups::dtuIoAlarm()))
        rows.push_back(std::move(r));
    return rows;
}

std::vector<DecodeRow> smsModemDecodingRows()
{
    std::vector<DecodeRow> rows{
        // The data type is mirrored into the SMS sending page's choice (three entries there, so
        // "GB2313" leaves that one without a selection).
        {0x01, {"ComboBox_1"}, C::Index},
        {0x02, {"ComboBox_2", "ComboBoxSmsDataType"}, C::Index},
        {0x03, {"ComboBox_3"}, C::Index},
        {0x04, {"ComboBox_8"}, C::Match, &Choices::PortBaudRate},
        {0x05, {"ComboBox_9"}, C::Index},
        {0x06, {"ComboBox_10"}, C::Index},
        {0x07, {"ComboBox_11"}, C::Index},
        {0x08, {"ComboBox_12"}, C::Index},
        {0x20, {"Edit_2"}, C::Text},
        {0x21, {"Edit_11"}, C::Text},
        {0x22, {"Edit_12", "Edit_13", "Edit_14"}, C::ControlNumbers},
        {0x23, {"Edit_1"}, C::Text},
        {0x24, {"Edit_3"}, C::Text},
        {0x25, {"ComboBox_14"}, C::Index},
    };
    for (auto& r : backupNumberDecoding(FieldGroups::smsModemBackupNumbers()))
        rows.push_back(std::move(r));
    for (auto& r : ioAlarmDecoding(FieldGroups::smsModemIoAlarm()))
        rows.push_back(std::move(r));
    return rows;
}

// A tag-indexed view of a decoding table: one lookup per record, whatever the payload.
class DecodeIndex
{
public:
    // Takes ownership of the rows and points each tag slot at its row inside m_rows; the vector is
    // not changed afterwards. A tag listed twice keeps the later row, and tags not listed stay
    // null, which walkRecords treats as unknown.
    explicit DecodeIndex(std::vector<DecodeRow> rows)
        : m_rows(std::move(rows))
    {
        m_byTag.fill(nullptr);
        for (const DecodeRow& row : m_rows)
            m_byTag[row.tag] = &row;
    }
    // Any quint8 tag indexes one of the 256 slots directly.
    [[nodiscard]] const DecodeRow* find(quint8 tag) const { return m_byTag[tag]; }

private:
    std::vector<DecodeRow> m_rows;
    std::array<const DecodeRow*, 256> m_byTag{};
};

} // namespace

std::span<const EncodeRow> dtuGroup(int group)
{
    // Groups count from 1; zero, a negative number or one past the count gives an empty span,
    // which encodes as an empty payload.
    if (group < 1 || group > kDtuGroupCount)
        return {};
    return dtuGroups()[size_t(group - 1)];
}

std::span<const EncodeRow> smsModemGroup(int group)
{
    if (group < 1 || group > kSmsModemGroupCount)
        return {};
    return smsModemGroups()[size_t(group - 1)];
}

const DecodeRow* dtuDecoding(quint8 tag)
{
    // Built on the first lookup and kept for the program's life; later calls only index the array.
    static const DecodeIndex index(dtuDecodingRows());
    return index.find(tag);
}

const DecodeRow* smsModemDecoding(quint8 tag)
{
    static const DecodeIndex index(smsModemDecodingRows());
    return index.find(tag);
}

} // namespace ParameterTables
