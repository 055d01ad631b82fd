// A set whose values cannot travel as well-formed records is refused before anything is built.
#include "CaseName.h"
#include "CodecTestSupport.h"
#include "core/FormCatalogue.h"
#include "params/ParameterCodec.h"
#include "params/ParameterTables.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace CodecTest;

// One row of the limit table: the group to encode, whether the SMS modem encoder is used, how the
// filled form is altered, and the refusal expected; a null field means the set must fit.
struct FitCase
{
    const char* what;
    int group;
    bool smsModemEncoder;
    // Runs after fillEveryGroup has filled the form, so it only has to change the one value under
    // test.
    std::function<void(MemoryForm&)> change;
    const char* field;   // nullptr: the set fits
    // Compared with the refusal's English text character for character.
    const char* warning; // English warning
};

// Encodes one group with the chosen encoder and returns its refusal, if any; on the way it checks
// that a refused set carries an empty payload.
std::optional<ParameterCodec::Unfit> unfitIn(const MemoryForm& form, int group, bool smsModem)
{
    const auto set = ParameterCodec::EncodeForSet(
        form, group, smsModem ? ParameterCodec::Encoder::SmsModem : ParameterCodec::Encoder::Dtu);
    // A refused set carries no records; one that fits carries every record of the group.
    if (set.unfit) {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(set.encoded.payload.isEmpty());
    }
    return set.unfit;
}

// Each case starts from a form with every group filled, so the one value the case changes is the
// only thing that can make the set unfit.
class Fit : public ::testing::TestWithParam<FitCase>
{
protected:
    Fit() { fillEveryGroup(form); }
    MemoryForm form;
};

// A case with no field must encode without a refusal; any other case must be refused on exactly
// its field, with exactly its English warning.
TEST_P(Fit, RefusesExactlyWhatNoRecordCanCarry)
{
    const FitCase& c = GetParam();
    c.change(form);
    const auto found = unfitIn(form, c.group, c.smsModemEncoder);
    if (!c.field) {
        // Streams the unexpected warning so that a failure shows which value was refused.
        EXPECT_FALSE(found.has_value()) << (found ? found->en.toStdString() : "");
        return;
    }
    // ASSERT, so that found is never dereferenced when it holds no refusal.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->field, c.field);
    EXPECT_EQ(found->en, QString::fromUtf8(c.warning));
}

// Builds a change that writes one value into one text field.
const auto text = [](const char* name, QString value) {
    return [=](MemoryForm& f) {
        f.setText(name, value);
    };
};
// Builds a change that leaves a combo box with no choice at all, as a read can leave it.
const auto none = [](const char* name) {
    return [=](MemoryForm& f) {
        f.setItemIndex(name, -1);
    };
};
// Sets the message type before the text. The type decides the limit: in the cases, 64 characters
// are refused at type index 2 (at most 63 as USC2) but fit at index 1.
const auto message = [](const char* type, const char* edit, int typeIndex, QString value) {
    return [=](MemoryForm& f) {
        f.setItemIndex(type, typeIndex);
        f.setText(edit, value);
    };
};
// 255 and 256 sit on either side of the 255-byte limit: the first fits and the second is refused.
const QString k255(255, 'a');
const QString k256(256, 'a');
// The warning counts bytes, not characters: 128 characters at two GBK bytes each come to 256
// bytes, one over the limit.
const QString kHan128(128, QChar(0x4E2D)); // 128 characters, 256 GBK bytes

// Each limit is tested from both sides. Other cases cover text that is not a number, empty text,
// overlong numbers, combo boxes with no choice, and fields that are not sent. A twenty-digit port
// is reported as out of scope rather than as not an integer. An empty Edit22 is refused, while an
// empty Edit86 is not sent and the set fits.
INSTANTIATE_TEST_SUITE_P(
    Limits, Fit,
    ::testing::Values(
        FitCase{"every group filled fits", 1, false, [](MemoryForm&) {}, nullptr, nullptr},
        FitCase{"APN of 255 bytes fits", 2, false, text("Edit16", k255), nullptr, nullptr},
        FitCase{"APN of 256 bytes", 2, false, text("Edit16", k256), "Edit16",
                "APN is too long: at most 255 bytes!"},
        FitCase{"128 Chinese characters are 256 bytes", 2, false, text("Edit17", kHan128), "Edit17",
                "User Name is too long: at most 255 bytes!"},
        FitCase{"USC2 message of 63 characters fits", 6, false,
                message("ComboBox17", "Edit70", 2, QString(63, 'x')), nullptr, nullptr},
        FitCase{"USC2 message of 64 characters", 6, false,
                message("ComboBox17", "Edit70", 2, QString(64, 'x')), "Edit70",
                "I1 Low Message is too long: at most 63 characters as USC2!"},
        FitCase{"the same 64 characters as ASCII fit", 6, false,
                message("ComboBox17", "Edit70", 1, QString(64, 'x')), nullptr, nullptr},
        FitCase{"SMS modem USC2 message of 64 characters", 3, true,
                message("ComboBox_22", "Edit47", 2, QString(64, 'x')), "Edit47",
                "O2 High Message is too long: at most 63 characters as USC2!"},
        FitCase{"port 65535 fits", 2, false, text("Edit20", "65535"), nullptr, nullptr},
        FitCase{"port 65536", 2, false, text("Edit20", "65536"), "Edit20",
                "Main Server Port out of scope(0-65535)!"},
        FitCase{"negative port", 2, false, text("Edit22", "-1"), "Edit22",
                "Backup Server1 Port out of scope(0-65535)!"},
        FitCase{"empty backup port outside the box", 2, false, text("Edit22", ""), "Edit22",
                "Backup Server1 Port: '' is not a valid integer value!"},
        FitCase{"port that is no number", 2, false, text("Edit20", "80a"), "Edit20",
                "Main Server Port: '80a' is not a valid integer value!"},
        FitCase{"port with twenty digits", 2, false, text("Edit20", "99999999999999999999"),
                "Edit20", "Main Server Port out of scope(0-65535)!"},
        FitCase{"box ticked, backup port 70000", 2, false, text("Edit79", "70000"), "Edit79",
                "Backup Server2 Port out of scope(0-65535)!"},
        FitCase{"box cleared, backup port 70000 is not sent", 2, false,
                [](MemoryForm& f) {
                    // On its own, 70000 in Edit79 is refused, as the case before shows; with
                    // CheckBox4 cleared the value is not sent and so is not checked.
                    f.setText("Edit79", "70000");
                    f.setChecked("CheckBox4", false);
                },
                nullptr, nullptr},
        FitCase{"COM delay 255 fits", 1, false, text("Edit86", "255"), nullptr, nullptr},
        FitCase{"COM delay 256", 1, false, text("Edit86", "256"), "Edit86",
                "COM delay time out of scope(0-255)!"},
        FitCase{"empty COM delay is not sent", 1, false, text("Edit86", ""), nullptr, nullptr},
        FitCase{"reboot interval 4294967296", 1, false, text("Edit85", "4294967296"), "Edit85",
                "Reboot Interval(S) out of scope(0-4294967295)!"},
        FitCase{"GPRS ID of Chinese digits", 1, false, text("Edit1", QString(11, QChar(0x4E00))),
                "Edit1", "GPRS ID must be 11 bytes!"},
        FitCase{"text the code page cannot hold", 1, false,
                text("Edit82", QStringLiteral("wake \U0001F600")), "Edit82",
                "SMS Wake content holds characters that can not be sent!"},
        FitCase{"device name of 64 characters", 2, false, text("Edit9", QString(64, '1')), "Edit9",
                "Device name is too long: at most 63 characters as USC2!"},
        FitCase{"login password of 4 digits", 2, false, text("Edit23", "1234"), "Edit23",
                "Login password must be 6 hex digits!"},
        FitCase{"save-position choice left empty by a read", 4, false, none("ComboBox14"),
                "ComboBox14", "Save Value is not chosen!"},
        FitCase{"SMS modem protocol without a choice", 1, true, none("ComboBox_3"), "ComboBox_3",
                "User Protocol is not chosen!"},
        FitCase{"SMS modem baud rate without a choice", 1, true, none("ComboBox_8"), "ComboBox_8",
                "Baud Rate is not chosen!"},
        // The timed-switch record has bytes of its own for a choice with no selection.
        FitCase{"module address without a choice", 7, false, none("ComboBox29"), nullptr, nullptr},
        FitCase{"timed switch in the SMS modem mode is the DTU record", 7, true, none("ComboBox27"),
                nullptr, nullptr},
        FitCase{"unsent DTU fields do not stop an SMS modem set", 1, true, none("ComboBox13"),
                nullptr, nullptr}),
    CaseName());

// The refusal names its field in both languages. Once the port is corrected, EncodeForSet must
// give the same payload as EncodeParameterGroup, so the fit check adds no bytes of its own.
TEST(EncodeForSet, TheRefusalIsWrittenInBothLanguages)
{
    MemoryForm form;
    fillEveryGroup(form);
    form.setText("Edit20", "65536");
    const auto found = unfitIn(form, 2, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->field, "Edit20");
    EXPECT_EQ(found->cn, QStringLiteral("主服务器端口超出范围（0-65535）！"));
    EXPECT_EQ(found->en, "Main Server Port out of scope(0-65535)!");

    form.setText("Edit20", "8080");
    const auto set = ParameterCodec::EncodeForSet(form, 2, ParameterCodec::Encoder::Dtu);
    EXPECT_FALSE(set.unfit);
    EXPECT_EQ(set.encoded.payload, ParameterCodec::EncodeParameterGroup(form, 2).payload);
}

// A refusal names its field: in English wholly in English, also where the caption of the field
// stays Chinese in the English interface.
TEST(EncodeForSet, EveryFieldIsNamedInTheLanguageOfTheMessage)
{
    // True when any character lies in 0x2E80–0x9FFF or in the fullwidth forms 0xFF00–0xFFEF.
    const auto chinese = [](const QString& written) {
        return std::any_of(written.begin(), written.end(), [](QChar c) {
            return (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) ||
                   (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
        });
    };
    int named = 0;
    // Walks every field of every row of both tables. Each field's English name must hold no such
    // characters and must differ from the field's own name, which the failure message reads as a
    // missing caption. Its Chinese name must not be empty.
    for (int group = 1; group <= ParameterTables::kDtuGroupCount; ++group) {
        for (const bool sms : {false, true}) {
            const auto rows =
                sms ? ParameterTables::smsModemGroup(group) : ParameterTables::dtuGroup(group);
            for (const ParameterTables::EncodeRow& row : rows) {
                for (const QString& field : row.fields) {
                    const QString en = FormCatalogue::messageName(field, true);
                    EXPECT_FALSE(chinese(en)) << field.toStdString() << ": " << en.toStdString();
                    EXPECT_NE(en, field) << "no caption for " << field.toStdString();
                    EXPECT_FALSE(FormCatalogue::messageName(field, false).isEmpty());
                    ++named;
                }
            }
        }
    }
    // Keeps the check from passing when the tables yield no rows.
    EXPECT_GT(named, 100);
    // These timed-switch controls are checked directly as well as through the tables.
    for (const char* field :
         {"ComboBox27", "ComboBox28", "ComboBox29", "DateTimePicker1", "DateTimePicker2"})
        EXPECT_FALSE(chinese(FormCatalogue::messageName(field, true))) << field;

    MemoryForm form;
    fillEveryGroup(form);
    // 256 is one above the 0–255 range of the COM delay.
    form.setText("Edit86", "256");
    const auto found = unfitIn(form, 1, false);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->en, "COM delay time out of scope(0-255)!");
    EXPECT_EQ(found->cn, QStringLiteral("串口启用延时(秒)超出范围（0-255）！"));
}

// With every group filled, no group from 0 to 8 may be refused, with either encoder.
TEST(EncodeForSet, EveryFilledGroupFitsBothEncoders)
{
    MemoryForm form;
    fillEveryGroup(form);
    for (int g = 0; g <= 8; ++g) {
        EXPECT_FALSE(unfitIn(form, g, false)) << "DTU group " << g;
        EXPECT_FALSE(unfitIn(form, g, true)) << "SMS modem group " << g;
    }
}

// The timed-switch page goes as the DTU's record in both work modes.
TEST(EncodeForSet, TheTimedSwitchIsTheDtuRecordInBothWorkModes)
{
    // The form is not filled; only the timed-switch controls are set.
    MemoryForm form;
    form.choose("ComboBox27", "禁用");
    form.choose("ComboBox28", "禁用");
    form.setTime("DateTimePicker1", QTime(6, 30, 0));
    form.setTime("DateTimePicker2", QTime(22, 0, 0));
    form.choose("ComboBox29", "10");
    // Both encoders must give the same bytes, so in SMS modem mode group 7 goes as the DTU record.
    for (const auto encoder : {ParameterCodec::Encoder::Dtu, ParameterCodec::Encoder::SmsModem})
        EXPECT_EQ(spacedHex(ParameterCodec::EncodeForSet(form, 7, encoder).encoded.payload),
                  "C0 08 03 06 1E 00 16 00 00 0A");
}

} // namespace
