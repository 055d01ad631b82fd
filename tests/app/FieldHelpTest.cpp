/*
 * Tests field help: the exact help texts by field and language, and how the main window shows them
 * in its log when a field is entered. Later groups check the key filters of the edit fields, the
 * language-dependent SIM length and the rule that turns an empty output interval into 0. The
 * window tests run on WindowFixture, which starts the window from the Config.ini text it is given.
 */
#include "store/FieldHelp.h"

#include "CaseName.h"
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// ---- The help texts ----------------------------------------------------------------------

struct HelpCase
{
    // Names the case for the test output; text is the single line expected for field in language.
    const char* what;
    const char* field;
    const char* language;
    QString text;
};

class HelpText : public ::testing::TestWithParam<HelpCase>
{};

// The texts are compared whole, so doubled blanks, trailing blanks and full-width punctuation are
// all part of the expected result.
TEST_P(HelpText, IsShownExactlyAsTheToolHasIt)
{
    ProgramState state;
    state.Language = GetParam().language;
    EXPECT_EQ(FieldHelp::helpLines(GetParam().field, state), QStringList{GetParam().text});
}

// ThirdSharesTheChineseOfTheFirst and BackupPortSaysIp pin texts that repeat another field's
// wording. UnknownLanguageIsEnglish pins that a code such as XX gives the English text.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpText,
    ::testing::Values(
        HelpCase{"DoubleBlank", "Edit3", "EN",
                 "Dis_Recon Interval(S): if DTU be disconnected from Main server or backup server, "
                 "the interval of reconnect with  backup server or main server."},
        HelpCase{"TrailingBlank", "Edit7", "EN",
                 "Data MinInterval(100ms):The interval of two package,when received data from COM "
                 "port,if under the value,then put the data into one package,unit:100ms,value "
                 "scope:1 to 10. "},
        HelpCase{"FullWidthColon", "ComboBox13", "EN",
                 QStringLiteral("Debug Information：DTU will output some information when "
                                "work,None: no information,Normal:output sample information，"
                                "Detail:output detail information.")},
        HelpCase{"SecondControlNumberReceives", "Edit13", "EN",
                 "SMS Control Number: when device is SMS Modem work mode,only receive these three "
                 "mobile number message."},
        HelpCase{"ThirdSharesTheChineseOfTheFirst", "Edit14", "CN",
                 QStringLiteral("短信控制号码：当设为SMS Modem模式时，只接收该三个号码的短信。")},
        HelpCase{"BackupPortSaysIp", "Edit22", "EN", "Backup Server IP: The Backup Server port."},
        HelpCase{"ChineseHeartbeatRange", "Edit5", "CN",
                 QStringLiteral("心跳包间隔：DTU与服务器心跳的间隔，以秒为单位，范围：0-300S。")},
        HelpCase{"ComDelay", "Edit86", "EN",
                 "COM delay time, if Zero means DTU COM always is invalid, if over Zero,means DTU "
                 "received data from server,"},
        HelpCase{"UnknownLanguageIsEnglish", "Edit4", "XX",
                 "Local Port:DTU Local TCP or UDP port."}),
    CaseName());

// For each of these fields helpLines must return an empty list, checked in the default state's
// language.
TEST(HelpText, FieldsWithoutHelpHaveNone)
{
    ProgramState state;
    for (const char* field : {"Edit48", "Edit49", "Edit82", "Edit83", "Edit84", "ComboBox26",
                              "ComboBox25", "Edit78", "ComboBox15", "Edit9", "Edit_2", "Edit53"})
        EXPECT_TRUE(FieldHelp::helpLines(field, state).isEmpty()) << field;
}

// ---- Help on entering a field ------------------------------------------------------------

using Help = WindowFixture;

// Entering a field replaces the whole log with its help. So the line appended after Edit1's help
// is gone once Tab moves to Edit2.
TEST_F(Help, TabbingToTheNextFieldReplacesTheHelpAndTheLog)
{
    startActive(languageConfig(true));
    ASSERT_TRUE(form().focus("Edit1"));
    EXPECT_EQ(window->logLines(),
              QStringList{"GPRS ID: Corvane unique mark,be used in transmittion."});
    window->appendLog("Searched DTU Successfully!");
    QTest::keyClick(widget<QWidget>("Edit1"), Qt::Key_Tab);
    EXPECT_EQ(window->logLines(),
              QStringList{"SIM Code:DTU SIM Card number, only be used for users record."});
}

// A click gives the focus just as Tab does. With no language in the config, the help comes in
// Chinese.
TEST_F(Help, AClickIntoAFieldShowsItsHelp)
{
    startActive();
    QTest::mouseClick(widget<QWidget>("Edit4"), Qt::LeftButton);
    EXPECT_EQ(window->logLines(),
              QStringList{QStringLiteral("本地端口：DTU本地的TCP或UDP的端口。")});
}

// Protect=9 enables the device type list so it can take the focus. The "old" line checks that the
// help replaces the log rather than being appended to it.
TEST_F(Help, DeviceTypeHasFourLinesInEnglishAndThreeInChinese)
{
    inEachLanguage([&](bool english) {
        startActive(languageConfig(english, "[Program]\r\nProtect=9\r\n"));
        window->appendLog("old");
        ASSERT_TRUE(form().focus("ComboBox1"));
        const QStringList lines = window->logLines();
        ASSERT_EQ(lines.size(), english ? 4 : 3);
        EXPECT_EQ(lines.first(),
                  english ? "Device Type:Three work mode:DTU,MODEM,SMS MODEM."
                          : QStringLiteral("设备类型：有三种类型：DTU，MODEM，SMS "
                                           "MODEM，一般情况下用DTU（COMA串口通讯），设为MODEM后只能"
                                           "使用COMB，通过AT指令集来工作，SMS "
                                           "Modem为短信模式，设为SMS模式后，使用COMA进行通讯，用户"
                                           "可收发短信，分为透明模式以及协议模式，详见相关说明。"));
        EXPECT_EQ(lines.last(),
                  english ? QStringLiteral("COM port when transmit or recieve data：DTU: COMA, "
                                           "Modem：COMB,SMS Modem:COMA")
                          : QStringLiteral(
                                "三种模式数据通讯串口：DTU: COMA, Modem：COMB,SMS Modem:COMA"));
    });
}

// Edit48 has no help, so moving to it keeps Edit2's help in the log.
TEST_F(Help, AFieldWithoutHelpLeavesTheLogAlone)
{
    startActive(languageConfig(true));
    ASSERT_TRUE(form().focus("Edit2"));
    ASSERT_TRUE(form().focus("Edit48")); // URL
    EXPECT_EQ(window->logLines(),
              QStringList{"SIM Code:DTU SIM Card number, only be used for users record."});
}

// A focus loss and return with ActiveWindowFocusReason, as when a message box closes, must not
// count as entering the field. A real move away and back does, and it leaves a single help line.
TEST_F(Help, ReturningFromAnotherWindowIsNoNewEntry)
{
    startActive();
    ASSERT_TRUE(form().focus("Edit1"));
    window->appendLog("Read parameters Successfully!");
    const QStringList before = window->logLines();
    auto* edit = widget<QWidget>("Edit1");
    // A message box takes the focus and gives it back.
    for (const QEvent::Type type : {QEvent::FocusOut, QEvent::FocusIn}) {
        QFocusEvent event(type, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(edit, &event);
    }
    EXPECT_EQ(window->logLines(), before);
    // Leaving for another field and coming back is.
    QTest::keyClick(edit, Qt::Key_Tab);
    ASSERT_TRUE(form().focus("Edit1"));
    EXPECT_EQ(window->logLines().size(), 1);
}

// ---- Key filters, lengths and the output interval ---------------------------------------

struct TypingCase
{
    // typed is sent key by key; kept is what the field must hold once its filter has run.
    const char* what;
    const char* field;
    const char* typed;
    const char* kept;
};

class Typing : public WindowFixture, public ::testing::WithParamInterface<TypingCase>
{};

TEST_P(Typing, KeepsOnlyTheCharactersTheFieldAccepts)
{
    const TypingCase& c = GetParam();
    start("[Program]\r\nShowJinWei=1\r\n");
    auto* edit = widget<QLineEdit>(c.field);
    // Emptied first, so kept is compared with the typed keys alone.
    edit->clear();
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text(), c.kept);
}

// Digit fields drop letters and "+", phone fields keep "+", Edit53 drops the space, and the server
// address and device name fields take every key.
INSTANTIATE_TEST_SUITE_P(
    Table, Typing,
    ::testing::Values(TypingCase{"DigitsDropLetters", "Edit4", "12a3", "123"},
                      TypingCase{"PhoneKeepsPlus", "Edit11", "+8613", "+8613"},
                      TypingCase{"DigitsRefusePlus", "Edit1", "+", ""},
                      TypingCase{"SmsModemPhone", "Edit_12", "+86a1", "+861"},
                      TypingCase{"LoginPasswordDigits", "Edit23", "12ab", "12"},
                      TypingCase{"OutputInterval", "Edit53", "1 2", "12"},
                      TypingCase{"ServerAddressTakesAll", "Edit19", "a.b-1", "a.b-1"},
                      TypingCase{"DeviceNameTakesAll", "Edit9", "x+y", "x+y"}),
    CaseName());

// Editing shortcuts are not caught by the filter: Backspace, select all, copy, cut and undo act as
// in any line edit.
TEST_F(WindowFixture, EditingShortcutsWorkInFilteredFieldsAsInAnyField)
{
    start();
    auto* port = widget<QLineEdit>("Edit4");
    QTest::keyClicks(port, "123");
    QTest::keyClick(port, Qt::Key_Backspace);
    EXPECT_EQ(port->text(), "12");

    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier); // select all, then type over it
    QTest::keyClicks(port, "80");
    EXPECT_EQ(port->text(), "80");
    QTest::keyClick(port, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(port, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "80");
    QTest::keyClick(port, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(port->text(), "");
    QTest::keyClick(port, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(port->text(), "80");

    // A paste is not filtered, by the keys or by the menu; the checks of a set report such text.
    port->clear();
    QApplication::clipboard()->setText("9a");
    QTest::keyClick(port, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(port->text(), "9a");
    // Letters with a modifier that makes no shortcut are still typed characters.
    QTest::keyClick(port, Qt::Key_B, Qt::ShiftModifier);
    EXPECT_EQ(port->text(), "9a");
}

// The limits of 20 and 11 are maxLength values, so the 24 typed digits are cut at the limit.
TEST_F(WindowFixture, SimCodeTakesTwentyDigitsInEnglishElevenInChinese)
{
    inEachLanguage([&](bool english) {
        start(languageConfig(english));
        auto* sim = widget<QLineEdit>("Edit2");
        QTest::keyClicks(sim, "123456789012345678901234");
        EXPECT_EQ(sim->text().size(), english ? 20 : 11);
    });
}

// Tabbing out of an empty Edit53 leaves it holding "0". Edit85 and Edit86 keep their empty text,
// so that rule belongs to Edit53 alone.
TEST_F(WindowFixture, OutputIntervalBecomesZeroWhenLeftEmpty)
{
    startActive("[Program]\r\nShowJinWei=1\r\n");
    // processEvents lets the page change take effect before the focus is set.
    ASSERT_TRUE(window->setCurrentPage("TabSheetPosition"));
    QCoreApplication::processEvents();
    ASSERT_TRUE(form().focus("Edit53"));
    QTest::keyClick(widget<QWidget>("Edit53"), Qt::Key_Tab);
    EXPECT_EQ(form().text("Edit53"), "0");

    ASSERT_TRUE(window->setCurrentPage("TabSheetLocal"));
    QCoreApplication::processEvents();
    for (const char* name : {"Edit85", "Edit86"}) {
        form().setText(name, "");
        ASSERT_TRUE(form().focus(name));
        QTest::keyClick(widget<QWidget>(name), Qt::Key_Tab);
        EXPECT_EQ(form().text(name), "") << name;
    }
}

} // namespace
