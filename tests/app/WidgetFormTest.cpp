/*
 * Checks the widget-backed form of the main window against the in-memory form and the control
 * catalogue. Every catalogued control and its label must exist in both forms, and buttons and menu
 * entries must be the matching Qt classes. Captions, list indexes, visibility, enablement, focus,
 * check state and times must read back as set. Each test builds its window through the fixture's
 * create, start or startActive and then mostly uses form(), looking at the Qt widgets directly
 * only where that is the point.
 */
#include "MemoryForm.h"
#include "WindowFixture.h"
#include "core/FormCatalogue.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>

namespace {

using WidgetFormTest = WindowFixture;

TEST_F(WidgetFormTest, HasEveryControlAndLabelOfTheInMemoryForm)
{
    // No config is given, so no Config.ini is written into the test's fresh directory before the
    // window is built.
    create();
    const MemoryForm memory;
    // Both the control's own name and its label's name are compared, so a label present in only
    // one form fails with that name in the message.
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        for (const QString& name : {def.name, FormCatalogue::labelName(def.name)})
            EXPECT_EQ(form().has(name), memory.has(name)) << name.toStdString();
    }
    // A name outside the catalogue must not be reported as present.
    EXPECT_FALSE(form().has("Edit999"));
}

TEST_F(WidgetFormTest, EveryButtonIsAButtonAndEveryMenuEntryAnAction)
{
    create();
    for (const ControlDef& def : FormCatalogue::mainWindow()) {
        if (def.kind == ControlKind::Button) {
            // findChild matches on object name; null means the name is missing or the widget is
            // not a QAbstractButton.
            EXPECT_NE(window->findChild<QAbstractButton*>(def.name), nullptr)
                << def.name.toStdString();
        }
        // Separators count as menu entries here, so each one must also exist as a named QAction.
        if (def.kind == ControlKind::MenuItem || def.kind == ControlKind::Separator) {
            EXPECT_NE(window->findChild<QAction*>(def.name), nullptr) << def.name.toStdString();
        }
    }
}

TEST_F(WidgetFormTest, CaptionsOfEveryKindReadAndWrite)
{
    create();
    // One name for each kind of control that has a caption, so every kind's setText/text pair is
    // exercised; the doubled ampersand must read back exactly as written.
    for (const char* name : {"SpeedButton3", "Edit1Label", "GroupBoxSmsType", "TabSheetApn", "N12",
                             "MenuDo", "CheckBox4", "RadioButtonDtu"}) {
        form().setText(name, "Save && Restar");
        EXPECT_EQ(form().text(name), "Save && Restar") << name;
    }
}

TEST_F(WidgetFormTest, ListsSelectNothingOutsideTheirEntries)
{
    create();
    form().setItemIndex("ComboBox8", 3);
    EXPECT_EQ(form().text("ComboBox8"), "2400");
    // 11 and 99 lie past the last entry and -5 before the first; each must give no selection (-1)
    // and empty text, not a clamped entry.
    for (const int outside : {11, 99, -5}) {
        form().setItemIndex("ComboBox8", outside);
        EXPECT_EQ(form().itemIndex("ComboBox8"), -1) << outside;
        EXPECT_EQ(form().text("ComboBox8"), "");
    }
    // A fixed list takes only an entry's text; the target number box takes any.
    form().setText("ComboBox11", QStringLiteral("偶校验"));
    // Setting a fixed list's text selects the entry with that text, here the third (index 2).
    EXPECT_EQ(form().itemIndex("ComboBox11"), 2);
    form().setText("ComboBox11", "nonsense");
    EXPECT_EQ(form().itemIndex("ComboBox11"), -1);
    // The target number box accepts free text, so a value that is not one of its entries reads
    // back unchanged.
    form().setText("ComboBoxTargetNumber", "13800000000");
    EXPECT_EQ(form().text("ComboBoxTargetNumber"), "13800000000");
}

TEST_F(WidgetFormTest, FlagsAreTheControlsOwnWhateverThePageShows)
{
    start("[Program]\r\nFirstCom=1\r\n"); // the DTU pages are hidden
    // visible() and enabled() report a control's own flag, so Edit1 counts as visible while its
    // page is hidden.
    EXPECT_FALSE(form().visible("TabSheetLocal"));
    EXPECT_TRUE(form().visible("Edit1"));
    EXPECT_TRUE(form().enabled("Edit1"));
    form().setVisible("Edit1", false);
    EXPECT_FALSE(form().visible("Edit1"));
    form().setEnabled("MenuDo", false);
    EXPECT_FALSE(form().enabled("MenuDo"));
}

TEST_F(WidgetFormTest, FocusGoesOnlyWhereTheUserCouldPutIt)
{
    startActive();
    EXPECT_TRUE(form().focus("Edit1"));
    EXPECT_TRUE(widget<QWidget>("Edit1")->hasFocus());
    EXPECT_FALSE(form().focus("Edit16")); // on the APN page, not in view
    // A refused focus must not switch pages.
    EXPECT_EQ(window->currentPage(), "TabSheetLocal");
    EXPECT_FALSE(form().focus("ComboBox1")); // disabled by Protect 0
    EXPECT_FALSE(form().focus("Edit23"));    // hidden
    // After the three refusals, focus is still where the first call put it.
    EXPECT_TRUE(widget<QWidget>("Edit1")->hasFocus());
}

TEST_F(WidgetFormTest, SetCheckedActsLikeAClick)
{
    create();
    // setChecked runs the same reaction as a click, so checking CheckBox4 enables Edit78.
    form().setChecked("CheckBox4", true);
    EXPECT_TRUE(form().enabled("Edit78"));
    // Checking the SMS-modem radio clears the DTU radio and sets the program state's DeviceKind to
    // 1.
    form().setChecked("RadioButtonSmsModem", true);
    EXPECT_FALSE(form().checked("RadioButtonDtu"));
    EXPECT_EQ(state.DeviceKind, 1);
}

TEST_F(WidgetFormTest, TimesAndNumbers)
{
    create();
    // Straight after creation, with no config, the first picker reads 17:27:24.
    EXPECT_EQ(form().time("DateTimePicker1"), QTime(17, 27, 24));
    form().setTime("DateTimePicker2", QTime(6, 30, 0));
    EXPECT_EQ(form().time("DateTimePicker2"), QTime(6, 30, 0));
    EXPECT_EQ(form().text("EditSmsInterval"), "5");
    form().setText("EditSmsInterval", "2");
    EXPECT_EQ(form().text("EditSmsInterval"), "2");
}

} // namespace
