/*
 * Tests the mode switch dialog with a recording callback. Each conversion appends the chosen list
 * index to converted, and a missing choice leads only to a prompt.
 */
#include "ScriptedPrompter.h"
#include "app/Unit_ChangeMode.h"
#include "core/GlobleVar.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

struct ChangeModeDialog : ::testing::Test
{
    ProgramState state;
    ScriptedPrompter prompter;
    std::vector<int> converted;
    // Stands in for the real switch; the dialog hands it the list index, 0 or 1.
    TForm_ChangeMode dialog{state, prompter, [this](int mode) {
                                converted.push_back(mode);
                            }};
    QComboBox* modes() { return dialog.findChild<QComboBox*>("ComboBoxMode"); }
};

TEST_F(ChangeModeDialog, ConvertSwitchesToTheChosenModeAndStaysOpen)
{
    dialog.show();
    EXPECT_EQ(modes()->currentIndex(), 0);
    // The button click and the direct ConvertClick call below take the same path, and the dialog
    // stays open after each.
    dialog.findChild<QPushButton*>("ButtonConvert")->click();
    modes()->setCurrentIndex(1);
    dialog.ConvertClick();
    EXPECT_EQ(converted, (std::vector<int>{0, 1}));
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ChangeModeDialog, WithoutAChoiceItWarns)
{
    // Index -1 leaves the list with no entry chosen, which the dialog refuses before calling back.
    modes()->setCurrentIndex(-1);
    dialog.ConvertClick();
    EXPECT_TRUE(converted.empty());
    EXPECT_EQ(prompter.texts(), QStringList{QStringLiteral("你还未选择模式")});
}

TEST_F(ChangeModeDialog, EnglishCaptionsWhenShown)
{
    state.Language = "EN";
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Setting mode and work mode Convert");
    EXPECT_EQ(dialog.findChild<QLabel*>("LabelChangeInto")->text(), "Change into:");
    EXPECT_EQ(modes()->itemText(0), "Setting mode");
    EXPECT_EQ(modes()->itemText(1), "Work mode");
    EXPECT_EQ(dialog.findChild<QPushButton*>("ButtonConvert")->text(), "Convert");
    modes()->setCurrentIndex(-1);
    dialog.ConvertClick();
    EXPECT_EQ(prompter.texts(), QStringList{"Please chose the mode first!"});
}

} // namespace
