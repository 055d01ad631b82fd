/*
 * Tests the rules the main window applies, all against MemoryForm so that no widgets are built.
 * The rules cover which pages each work mode shows and which one becomes current, and the search
 * hint and exit caption in each language. They also cover the network-only SMS buttons and which
 * parameter fields each clearing routine empties. The clearing tests fill every catalogued field
 * first, then check that exactly the expected ones were emptied and the rest kept their content.
 */
#include "core/WindowRules.h"

#include "CaseName.h"
#include "MemoryForm.h"
#include "core/GlobleVar.h"
#include "params/ParameterFields.h"

#include <gtest/gtest.h>

namespace {

// ---- Pages per work mode -------------------------------------------------------------------

struct PagesCase
{
    const char* what;
    // 0 in the Dtu cases and 1 in the SmsModem cases.
    int deviceKind;
    // Asks for the position page; the table shows it appearing only with device kind 0.
    bool showJinWei;
    QStringList shown;
    // The page name ApplyWorkMode must return.
    QString active;
};

class Pages : public ::testing::TestWithParam<PagesCase>
{};

TEST_P(Pages, FollowTheWorkMode)
{
    const PagesCase& c = GetParam();
    MemoryForm form;
    // ApplyWorkMode both sets the pages' visibility on the form and returns the page to make
    // current.
    EXPECT_EQ(WindowRules::ApplyWorkMode(form, c.deviceKind, c.showJinWei), c.active);
    // Every listed page not in the case's set must be hidden, so a page wrongly left shown fails
    // too.
    for (const char* page :
         {"TabSheetLocal", "TabSheetApn", "TabSheetCom", "TabSheetTimer", "TabSheetPosition",
          "TabSheetSmsModem", "TabSheetSmsExtend", "TabSheetSmsSend", "TabSheetDtuSms"})
        EXPECT_EQ(form.visible(page), c.shown.contains(QLatin1String(page))) << page;
}

const QStringList kDtu{"TabSheetLocal", "TabSheetApn", "TabSheetCom", "TabSheetDtuSms",
                       "TabSheetTimer"};
// The timer page is in both sets, so it stays shown across a mode switch.
const QStringList kSms{"TabSheetSmsModem", "TabSheetSmsExtend", "TabSheetSmsSend", "TabSheetTimer"};

INSTANTIATE_TEST_SUITE_P(
    Table, Pages,
    ::testing::Values(PagesCase{"Dtu", 0, false, kDtu, "TabSheetLocal"},
                      PagesCase{"DtuWithPosition", 0, true, kDtu + QStringList{"TabSheetPosition"},
                                "TabSheetLocal"},
                      PagesCase{"SmsModem", 1, false, kSms, "TabSheetSmsModem"},
                      PagesCase{"SmsModemNeverShowsPosition", 1, true, kSms, "TabSheetSmsModem"}),
    CaseName());

TEST(WindowRules, SearchHintAndExitCaption)
{
    // The hint follows the button's current caption, so a stop caption gives the stop hint.
    EXPECT_EQ(WindowRules::SearchHint(QStringLiteral("搜索"), false), QStringLiteral("启动搜索"));
    EXPECT_EQ(WindowRules::SearchHint(QStringLiteral("停止"), false), QStringLiteral("停止搜索"));
    // The English test is on "Stop" alone; a Chinese caption in English reads as idle.
    EXPECT_EQ(WindowRules::SearchHint(QStringLiteral("停止"), true), "Star Search");
    EXPECT_EQ(WindowRules::SearchHint("Stop", true), "Stop Search");
    EXPECT_EQ(WindowRules::ExitCaption(true), "Exit");
    EXPECT_EQ(WindowRules::ExitCaption(false), QStringLiteral("退出"));
}

TEST(WindowRules, NetworkSmsButtonsOnlyOverTheNetwork)
{
    // The four buttons must be enabled exactly when the link is the network; each link kind gets a
    // fresh form and state.
    const QStringList buttons{"SpeedButton18", "SpeedButton19", "SpeedButton20", "SpeedButton21"};
    for (const LinkKind link : {LinkKind::Com, LinkKind::Network}) {
        MemoryForm form;
        ProgramState state;
        state.Link = link;
        WindowRules::EnableNetworkSmsButtons(form, state);
        for (const QString& b : buttons)
            EXPECT_EQ(form.enabled(b), state.isNetwork()) << int(link) << " " << b.toStdString();
    }
}

// ---- Emptying the parameter fields --------------------------------------------------------

// Every text field holds "x" and every list its first entry before a routine runs.
MemoryForm filledForm()
{
    // Setting Edits to x and lists to entry 0 makes an emptied field (empty text, index -1) differ
    // from an untouched one.
    MemoryForm form;
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        if (def.kind == ControlKind::Edit)
            form.setText(def.name, "x");
        if (def.choice)
            form.setItemIndex(def.name, 0);
    }
    return form;
}

QStringList range(const char* prefix, int first, int last)
{
    QStringList names;
    // Both ends are included: range("Edit", 1, 3) gives Edit1, Edit2 and Edit3.
    for (int i = first; i <= last; ++i)
        names << QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i);
    return names;
}

// Only the named fields are emptied; every other field keeps its content.
void expectEmptiedExactly(const MemoryForm& form, const QStringList& texts,
                          const QStringList& lists)
{
    // Walks the whole catalogue, so a field emptied without being named fails just as a named
    // field left filled does.
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        if (def.kind == ControlKind::Edit) {
            EXPECT_EQ(form.text(def.name), texts.contains(def.name) ? "" : "x")
                << def.name.toStdString();
        }
        if (def.choice) {
            // An emptied list has no selection (-1); an untouched one still has entry 0.
            EXPECT_EQ(form.itemIndex(def.name), lists.contains(def.name) ? -1 : 0)
                << def.name.toStdString();
        }
    }
}

TEST(ParameterFields, ClearAllEmptiesTheDtuParametersAndNothingElse)
{
    MemoryForm form = filledForm();
    ParameterFields::ClearAllParameterFields(form);
    // Edit9 and Edit23 to Edit47 are absent from this list, so ClearAll must leave them holding x.
    const QStringList texts = range("Edit", 1, 8) + range("Edit", 10, 22) +
                              QStringList{"Edit48", "Edit49", "Edit50", "Edit51", "Edit52",
                                          "Edit53", "Edit82", "Edit83", "Edit84"} +
                              range("Edit", 78, 81) + range("Edit", 54, 77);
    // All of ComboBox1 to ComboBox26 lose their selection.
    const QStringList lists = range("ComboBox", 1, 26);
    expectEmptiedExactly(form, texts, lists);
}

TEST(ParameterFields, ClearBackupNumbersEmptiesTheSixteenNumbersAndTheOutputChoice)
{
    MemoryForm form = filledForm();
    ParameterFields::ClearBackupNumberFields(form);
    // Sixteen fields, Edit54 to Edit69, plus the single list ComboBox16.
    expectEmptiedExactly(form, range("Edit", 54, 69), {"ComboBox16"});
}

TEST(ParameterFields, ClearIoAlarmEmptiesTheEightTypesAndMessages)
{
    MemoryForm form = filledForm();
    ParameterFields::ClearIoAlarmMessageFields(form);
    // Eight of each: Edit70 to Edit77 and ComboBox17 to ComboBox24.
    expectEmptiedExactly(form, range("Edit", 70, 77), range("ComboBox", 17, 24));
}

} // namespace
