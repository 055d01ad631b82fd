/*
 * Tests the Validation check functions, which read form fields through IFormView, report problems
 * through IPrompter and return whether the parameters pass. Each table case starts from a form
 * that fillValidParameters fills with valid values, applies one change, and runs one check. The
 * check must stop at the first failing step: one warning with the expected English text and focus
 * on that field, or no prompt and no focus when all steps pass. Item 3 of ComboBox1 widens the
 * heartbeat and reconnect ranges. Separate tests cover the question asked when the reconnect
 * interval is below the heartbeat, the Chinese texts used for any language but "EN", and the
 * OperationError thrown for text that is not an integer.
 */
#include "store/Validation.h"

#include "CaseName.h"
#include "MemoryForm.h"
#include "ScriptedPrompter.h"
#include "ValidForm.h"
#include "core/GlobleVar.h"
#include "core/OperationError.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using Kind = ScriptedPrompter::Kind;
using Check = bool (*)(IFormView&, IPrompter&, const ProgramState&);

struct Case
{
    const char* what;
    // A plain function pointer with the signature shared by every Validation check, so any of them
    // can sit in the table.
    Check check;
    std::function<void(MemoryForm&)> change;
    // The value the check must return.
    bool passes;
    QString message; // the English message of the failing step ("" when none is shown)
    QString focus;   // the field that gets the focus
};

class ChecksOnFieldSets : public ::testing::TestWithParam<Case>
{};

TEST_P(ChecksOnFieldSets, StopAtTheFirstFailingStep)
{
    MemoryForm form(true);
    fillValidParameters(form);
    GetParam().change(form);
    ProgramState state;
    // "EN" selects the English texts that the table holds; the LocalCheck tests show Chinese texts
    // for other languages.
    state.Language = "EN";
    ScriptedPrompter prompter;
    EXPECT_EQ(GetParam().check(form, prompter, state), GetParam().passes);
    if (GetParam().message.isEmpty()) {
        // A case with no message must raise no prompt of any kind, confirmations included; the
        // recorded texts are printed if it does.
        EXPECT_TRUE(prompter.asked.empty()) << prompter.texts().join("|").toStdString();
    } else {
        ASSERT_EQ(prompter.asked.size(), 1u);
        EXPECT_EQ(prompter.asked[0].kind, Kind::Warning);
        EXPECT_EQ(prompter.asked[0].text, GetParam().message);
    }
    // An empty expected focus means that no field received focus.
    EXPECT_EQ(form.focused, GetParam().focus);
}

// The lambda copies the two pointers; they point at string literals, so they stay valid for the
// whole run.
auto set(const char* name, const char* text)
{
    return [=](MemoryForm& f) {
        f.setText(name, text);
    };
}
// Index -1 means that no item is chosen.
auto none(const char* name)
{
    return [=](MemoryForm& f) {
        f.setItemIndex(name, -1);
    };
}
// The comma fold runs the changes left to right, so a later change to the same field wins.
template <typename... F> auto all(F... changes)
{
    return [=](MemoryForm& f) {
        (changes(f), ...);
    };
}
// Selects item 3 of ComboBox1, the device type whose wider bounds the "http" cases expect.
auto http = [](MemoryForm& f) {
    f.setItemIndex("ComboBox1", 3);
};
auto nothing = [](MemoryForm&) {
};

// Pointers to the five checks, used as the check column of the tables.
const Check local = &Validation::CheckLocalParams;
const Check apn = &Validation::CheckApnServerParams;
const Check com = &Validation::CheckComParams;
const Check source = &Validation::CheckSourceNumberOutput;
const Check io = &Validation::CheckIoAlarmDataTypes;

// In the default device type, heartbeat Edit5 allows up to 3600 and reconnect Edit8 up to 3624;
// with http both allow up to 65535. Setting Edit8 to 4000 with a heartbeat of 3601 keeps reconnect
// above heartbeat, so no question is asked. Package size passes from 512 to 1024, so 800 passes.
// Edit85 fails below 300 but passes at -5. With no device type chosen the default bounds apply,
// and ComboBox13 is checked before ComboBox1.
INSTANTIATE_TEST_SUITE_P(
    Local, ChecksOnFieldSets,
    ::testing::Values(
        Case{"all valid", local, nothing, true, {}, {}},
        Case{"gprs id 10", local, set("Edit1", "1380000000"), false, "GPRS ID must input 11 bytes!",
             "Edit1"},
        Case{"gprs id 12", local, set("Edit1", "138000000000"), false,
             "GPRS ID must input 11 bytes!", "Edit1"},
        Case{"dis recon empty", local, set("Edit3", ""), false,
             "Reconnect interval can not be null!", "Edit3"},
        Case{"dis recon 0", local, set("Edit3", "0"), false, "Reconnect interval out of scope!",
             "Edit3"},
        Case{"dis recon 101", local, set("Edit3", "101"), false, "Reconnect interval out of scope!",
             "Edit3"},
        Case{"dis recon 1", local, set("Edit3", "1"), true, {}, {}},
        Case{"dis recon 100", local, set("Edit3", "100"), true, {}, {}},
        Case{"local port 0", local, set("Edit4", "0"), false, "Local port out of Scope:1-65535!",
             "Edit4"},
        Case{"local port 65536", local, set("Edit4", "65536"), false,
             "Local port out of Scope:1-65535!", "Edit4"},
        Case{"local port 65535", local, set("Edit4", "65535"), true, {}, {}},
        Case{"heartbeat 3601 dtu", local, all(set("Edit5", "3601"), set("Edit8", "4000")), false,
             "Hearbeat interval be out of scope(0-3600S)!", "Edit5"},
        Case{"heartbeat 3601 http",
             local,
             all(http, set("Edit5", "3601"), set("Edit8", "4000")),
             true,
             {},
             {}},
        Case{"heartbeat 65535 http",
             local,
             all(http, set("Edit5", "65535"), set("Edit8", "65535")),
             true,
             {},
             {}},
        Case{"heartbeat 65536 http", local, all(http, set("Edit5", "65536")), false,
             "Hearbeat interval be out of scope(0-65535S)!", "Edit5"},
        Case{"max package 511", local, set("Edit6", "511"), false,
             "Maxlength of packge is out of scope(512 or 1024)!", "Edit6"},
        Case{"max package 512", local, set("Edit6", "512"), true, {}, {}},
        Case{"max package 800", local, set("Edit6", "800"), true, {}, {}},
        Case{"max package 1025", local, set("Edit6", "1025"), false,
             "Maxlength of packge is out of scope(512 or 1024)!", "Edit6"},
        Case{"min interval 0", local, set("Edit7", "0"), false,
             "Min package interval is out of scope(1-1000S)!", "Edit7"},
        Case{"recon 3624 dtu", local, set("Edit8", "3624"), true, {}, {}},
        Case{"recon 3625 dtu", local, set("Edit8", "3625"), false,
             "Reconnect interval is out of scope(0-3624S)!", "Edit8"},
        Case{"recon 65535 http", local, all(http, set("Edit8", "65535")), true, {}, {}},
        Case{"recon 65536 http", local, all(http, set("Edit8", "65536")), false,
             "Reconnect interval is out of scope(0-65535S)!", "Edit8"},
        Case{"recon equal heartbeat", local, set("Edit8", "120"), true, {}, {}},
        Case{"no device type uses dtu bounds first", local,
             all(none("ComboBox1"), none("ComboBox13"), set("Edit5", "3601")), false,
             "Hearbeat interval be out of scope(0-3600S)!", "Edit5"},
        Case{"debug before device type", local, all(none("ComboBox1"), none("ComboBox13")), false,
             "Debug information be not chosed!", "ComboBox13"},
        Case{"device type", local, none("ComboBox1"), false, "Device Type be not chosed!",
             "ComboBox1"},
        Case{"zone 123", local, set("Edit10", "123"), false, "Zone code must be 4 bytes!",
             "Edit10"},
        Case{"io alarm type", local, none("ComboBox26"), false, "IO Alarm mode be out of scope!",
             "ComboBox26"},
        Case{"max reconnect empty", local, set("Edit15", ""), false,
             "Max Reconnect times can not be null!", "Edit15"},
        Case{"reboot 299", local, set("Edit85", "299"), false,
             "Reboot interval must be 300 seconds or more!", "Edit85"},
        Case{"reboot 1", local, set("Edit85", "1"), false,
             "Reboot interval must be 300 seconds or more!", "Edit85"},
        Case{"reboot 300", local, set("Edit85", "300"), true, {}, {}},
        Case{"reboot 86400", local, set("Edit85", "86400"), true, {}, {}},
        Case{"reboot negative", local, set("Edit85", "-5"), true, {}, {}}),
    CaseName());

// The hidden login password warns but sets no focus. An empty ComboBox25 or ComboBox15 fails only
// when its check box is ticked and the combo is enabled; otherwise it is skipped.
INSTANTIATE_TEST_SUITE_P(
    Others, ChecksOnFieldSets,
    ::testing::Values(Case{"apn valid", apn, nothing, true, {}, {}},
                      Case{"apn empty", apn, set("Edit16", ""), false, "APN can not be null!",
                           "Edit16"},
                      Case{"protocol", apn, none("ComboBox6"), false,
                           "Network protocol can not be null!", "ComboBox6"},
                      // The login password field is hidden: no focus, the message all the same.
                      Case{"login password",
                           apn,
                           set("Edit23", "12345"),
                           false,
                           "The password  must be 6 bytes!",
                           {}},
                      Case{"multiserver unticked", apn, none("ComboBox25"), true, {}, {}},
                      Case{"multiserver ticked", apn,
                           all(
                               [](MemoryForm& f) {
                                   f.setChecked("CheckBox4", true);
                                   f.setEnabled("ComboBox25", true);
                               },
                               none("ComboBox25")),
                           false, "multiServer can not be null!", "ComboBox25"},
                      Case{"com valid", com, nothing, true, {}, {}},
                      Case{"com flow", com, none("ComboBox12"), false,
                           "Follow control can not be null!", "ComboBox12"},
                      Case{"data mode unticked", com, none("ComboBox15"), true, {}, {}},
                      Case{"data mode ticked", com,
                           all(
                               [](MemoryForm& f) {
                                   f.setChecked("CheckBox5", true);
                                   f.setEnabled("ComboBox15", true);
                               },
                               none("ComboBox15")),
                           false, "Data Mode can not be null!", "ComboBox15"},
                      Case{"source output", source, none("ComboBox16"), false,
                           "Ouput with Source number can not be null!", "ComboBox16"},
                      Case{"io first of two", io, all(none("ComboBox20"), none("ComboBox21")),
                           false, "Data type when Input2 High  can not be null!", "ComboBox20"},
                      Case{"io output2 high", io, none("ComboBox24"), false,
                           "Data type when Output2 High  can not be null!", "ComboBox24"}),
    CaseName());

// Starts from a valid form and a default ProgramState, whose language gives the Chinese texts, and
// a prompter whose confirmation answers each test scripts.
struct LocalCheck : ::testing::Test
{
    LocalCheck() { fillValidParameters(form); }
    MemoryForm form;
    ProgramState state;
    ScriptedPrompter prompter;
};

TEST_F(LocalCheck, ReconBelowHeartbeatWarnsInEnglishAndGoesOn)
{
    state.Language = "EN";
    // In English, a reconnect of 60 below the heartbeat only warns and checking goes on, so the
    // later debug warning is recorded as well.
    form.setText("Edit8", "60");
    form.setItemIndex("ComboBox13", -1);
    EXPECT_FALSE(Validation::CheckLocalParams(form, prompter, state));
    EXPECT_EQ(prompter.texts(), (QStringList{"Reconnect interval Must over Hearbeat interval!",
                                             "Debug information be not chosed!"}));
}

TEST_F(LocalCheck, ReconBelowHeartbeatAsksInChinese)
{
    form.setText("Edit8", "60");
    // In Chinese the same case asks for confirmation: true passes with focus on Edit8, and false
    // fails.
    prompter.confirmAnswers = {true};
    EXPECT_TRUE(Validation::CheckLocalParams(form, prompter, state));
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, Kind::Confirm);
    EXPECT_EQ(
        prompter.asked[0].text,
        QStringLiteral("无响应重连周期必须大于心跳周期，你确认无响应重连周期小于心跳周期吗？"));
    EXPECT_EQ(form.focused, "Edit8");

    // clear drops the prompts recorded in the first run before the second one.
    prompter.clear();
    prompter.confirmAnswers = {false};
    EXPECT_FALSE(Validation::CheckLocalParams(form, prompter, state));
}

TEST_F(LocalCheck, ChineseMessagesForAnyLanguageButEnglish)
{
    state.Language = "XX";
    // "1" fails the 11-digit GPRS ID rule, and "XX" is not "EN", so the Chinese text is shown.
    form.setText("Edit1", "1");
    EXPECT_FALSE(Validation::CheckLocalParams(form, prompter, state));
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("GPRS ID应该输入11位！")});
}

TEST_F(LocalCheck, TextThatIsNoIntegerEndsWithTheConversionError)
{
    // Each text, including one with a leading space, an empty one and one beyond 32 bits, must
    // make the check throw instead of warn; an empty Edit85 throws, whereas an empty Edit3 only
    // warns.
    for (const char* bad : {"12a", " 12", "", "99999999999"}) {
        form.setText("Edit3", "10");
        form.setText("Edit85", bad);
        try {
            (void)Validation::CheckLocalParams(form, prompter, state);
            ADD_FAILURE() << "no conversion error for '" << bad << "'";
        } catch (const OperationError& e) {
            // The message quotes the text exactly as it was entered.
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(bad));
        }
    }
}

} // namespace
