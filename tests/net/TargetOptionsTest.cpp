// The target options dialog on the in-memory form: filling, the field checks of both languages,
// OK's order and its take-over in one step, Cancel.
#include "net/TargetOptions.h"

#include "CaseName.h"
#include "MemoryForm.h"
#include "ScriptedPrompter.h"
#include "core/GlobleVar.h"
#include "net/OptionsCatalogue.h"

#include <gtest/gtest.h>

namespace {

namespace C = OptionsCatalogue;
using Kind = ScriptedPrompter::Kind;

// Drives TargetOptions over a MemoryForm built from the OptionsCatalogue controls, with a
// ScriptedPrompter recording the warnings it raises. The fixture seeds the five target and local
// values in ProgramState. Show copies them into the form, and FieldLeft checks one edit as focus
// leaves it. Ok checks the four edits in a fixed order before copying all five back in one step.
// Tests compare form text, focus and prompter output after each step, and values snapshots the
// state to show that a refused Ok, or a dialog closed without Ok, leaves it unchanged.
struct TargetOptionsTest : ::testing::Test
{
    TargetOptionsTest()
    {
        state.TargetGPRSID = "13912345678";
        state.TargetZone = "0571";
        state.TargetZonValid = true;
        state.LocalID = "13800000001";
        state.LocalZone = "0021";
    }

    // The five values, to see that nothing moved.
    [[nodiscard]] QStringList values() const
    {
        // The zone flag becomes "1" or "0" so all five values compare as one QStringList.
        return {state.TargetGPRSID, state.TargetZone, state.TargetZonValid ? "1" : "0",
                state.LocalID, state.LocalZone};
    }

    ProgramState state;
    // Built from the same catalogue the dialog uses, with the second constructor argument left at
    // its default; the captions checked below show this form carries the Chinese texts.
    MemoryForm form{C::controls()};
    ScriptedPrompter prompter;
    // Declared after state, form and prompter, which it is given, so they exist when it is
    // constructed.
    TargetOptions options{form, state, prompter};
};

TEST_F(TargetOptionsTest, CatalogueHoldsTheFieldsWithTheirLimitsAndCaptions)
{
    struct Field
    {
        const QString& name;
        int maxLength;
        const char* cn;
        const char* en;
    };
    // A second form over the same controls, built with true, which the expectations below show
    // carries the English captions.
    MemoryForm english(C::controls(), true);
    for (const Field& f :
         {Field{C::TargetId, 11, "GPRS ID", "GPRS ID"}, Field{C::TargetZone, 4, "区号", "Zone"},
          Field{C::LocalId, 11, "本地ID", "Local ID"},
          Field{C::LocalZone, 4, "本地区号", "Local Zone"}}) {
        // The catalogue limits each edit's length and allows digits only; the pasted-text cases
        // further down show the dialog still checks both when focus leaves.
        const ControlDef* def = FormCatalogue::find(C::controls(), f.name);
        ASSERT_NE(def, nullptr);
        EXPECT_EQ(def->maxLength, f.maxLength);
        EXPECT_EQ(def->filter, KeyFilter::Digits);
        // labelName maps an edit to its caption control, so each caption is looked up through its
        // edit's name.
        EXPECT_EQ(form.text(FormCatalogue::labelName(f.name)), QString::fromUtf8(f.cn));
        EXPECT_EQ(english.text(FormCatalogue::labelName(f.name)), QString::fromUtf8(f.en));
    }
    EXPECT_EQ(form.text(C::Dialog), "选项");
    EXPECT_EQ(english.text(C::Dialog), "Options");
    EXPECT_EQ(form.text(C::ZoneValid), "区号有效");
    EXPECT_EQ(english.text(C::ZoneValid), "Zone Enabed");
    EXPECT_EQ(form.text("GroupBoxTarget"), "目标GPRS");
    EXPECT_EQ(english.text("GroupBoxTarget"), "Target GPRS");
    EXPECT_EQ(english.text("GroupBoxLocal"), "Local ID");
    EXPECT_EQ(form.text(C::OkButton), "确定");
    EXPECT_EQ(english.text(C::CancelButton), "Cancel");
}

TEST_F(TargetOptionsTest, ShowFillsTheFieldsFromTheProgramState)
{
    state.TargetZonValid = false;
    options.Show();
    EXPECT_EQ(form.text(C::TargetId), "13912345678");
    EXPECT_EQ(form.text(C::TargetZone), "0571");
    EXPECT_FALSE(form.checked(C::ZoneValid));
    EXPECT_EQ(form.text(C::LocalId), "13800000001");
    EXPECT_EQ(form.text(C::LocalZone), "0021");
}

struct FieldCase
{
    const char* what;
    const QString& field;
    const char* text;
    const char* warningCn; // "": the field passes
    const char* warningEn;
};

class FieldCheck : public TargetOptionsTest, public ::testing::WithParamInterface<FieldCase>
{};

TEST_P(FieldCheck, WarnsAndGivesTheFocusBack)
{
    const FieldCase& c = GetParam();
    // Each case runs three times, the unknown language code XX included.
    for (const char* language : {"CN", "EN", "XX"}) {
        SCOPED_TRACE(language);
        state.Language = QString::fromLatin1(language);
        // The prompter and focus are reset every round, so each language's warning is judged on
        // its own.
        prompter.clear();
        // Show refills the form from the state, so the case's text must be typed after it.
        options.Show();
        form.focused.clear();
        form.setText(c.field, QString::fromUtf8(c.text));
        // An empty Chinese warning marks a passing case such as TargetIdEleven; the English one is
        // then empty too.
        const bool passes = *c.warningCn == '\0';
        // FieldLeft returns whether the text passed; on failure it warns once and moves the focus
        // back to the field.
        EXPECT_EQ(options.FieldLeft(c.field), passes);
        if (passes) {
            EXPECT_TRUE(prompter.asked.empty());
            EXPECT_TRUE(form.focused.isEmpty());
        } else {
            // Chinese for "CN" only.
            const char* expected = state.isChinese() ? c.warningCn : c.warningEn;
            EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{QString::fromUtf8(expected)});
            EXPECT_EQ(form.focused, c.field);
        }
    }
}

// Length is counted in characters: 10 or 12 digits fail for an ID, 3 or 5 fail for a zone, and an
// empty ID fails as too short. A letter, or full-width digits, in a field of the right length gets
// the digits warning instead. "0000" passes.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldCheck,
    ::testing::Values(FieldCase{"TargetIdTen", C::TargetId, "1391234567", "GPRS ID应该为11位！",
                                "GPRS ID Must be 11 bytes!"},
                      FieldCase{"TargetIdEleven", C::TargetId, "13912345670", "", ""},
                      FieldCase{"TargetIdEmpty", C::TargetId, "", "GPRS ID应该为11位！",
                                "GPRS ID Must be 11 bytes!"},
                      FieldCase{"LocalIdTwelve", C::LocalId, "138000000012", "Local ID应该为11位！",
                                "Local ID Must be 11 bytes!"},
                      FieldCase{"LocalZoneThree", C::LocalZone, "002", "区号应该为4位！",
                                "Zone Must be 4 bytes!"},
                      FieldCase{"TargetZoneFive", C::TargetZone, "05710", "区号应该为4位！",
                                "Zone Must be 4 bytes!"},
                      FieldCase{"TargetZoneFour", C::TargetZone, "0000", "", ""},
                      FieldCase{"PastedLetterInTargetId", C::TargetId, "1391234567x",
                                "GPRS ID应该为数字！", "GPRS ID Must be digits!"},
                      FieldCase{"PastedWideDigitsInLocalZone", C::LocalZone, "００２１",
                                "区号应该为数字！", "Zone Must be digits!"}),
    CaseName());

TEST_F(TargetOptionsTest, BothZoneFieldsGiveTheSameWarning)
{
    // No Show here: the check reads whatever text the form holds.
    for (const char* language : {"CN", "EN"}) {
        state.Language = QString::fromLatin1(language);
        prompter.clear();
        form.setText(C::LocalZone, "1");
        form.setText(C::TargetZone, "12345");
        EXPECT_FALSE(options.FieldLeft(C::LocalZone));
        EXPECT_FALSE(options.FieldLeft(C::TargetZone));
        const QStringList texts = prompter.texts(Kind::Warning);
        ASSERT_EQ(texts.size(), 2);
        // The local and target zones share one message in each language.
        EXPECT_EQ(texts[0], texts[1]) << language;
    }
}

TEST_F(TargetOptionsTest, TheOtherControlsHaveNoCheck)
{
    // Controls without a check pass and raise no prompt.
    for (const QString& name : {C::ZoneValid, C::OkButton, C::CancelButton})
        EXPECT_TRUE(options.FieldLeft(name));
    EXPECT_TRUE(prompter.asked.empty());
    // isChecked is static and answers from the control name alone: LocalZone is checked, the zone
    // box is not.
    EXPECT_FALSE(TargetOptions::isChecked(C::ZoneValid));
    EXPECT_TRUE(TargetOptions::isChecked(C::LocalZone));
}

struct OkCase
{
    const char* what;
    const char* targetId;
    const char* localId;
    const char* localZone;
    const char* targetZone;
    const char* warningEn; // the first failing field's only: "" when all pass
    const char* focused;
};

class OkOrder : public TargetOptionsTest, public ::testing::WithParamInterface<OkCase>
{};

TEST_P(OkOrder, StopsAtTheFirstFailingFieldAndChangesNothing)
{
    const OkCase& c = GetParam();
    state.Language = "EN";
    // The snapshot is taken before Show, so a refused Ok is compared with the seeded values.
    const QStringList before = values();
    options.Show();
    form.setText(C::TargetId, QString::fromLatin1(c.targetId));
    form.setText(C::LocalId, QString::fromLatin1(c.localId));
    form.setText(C::LocalZone, QString::fromLatin1(c.localZone));
    form.setText(C::TargetZone, QString::fromLatin1(c.targetZone));
    // The zone box is cleared too, so the final comparison also shows it was not taken over.
    form.setChecked(C::ZoneValid, false);
    // Ok checks target ID, local ID, local zone, then target zone, and stops at the first failure:
    // one warning, focus on that field, nothing taken.
    EXPECT_FALSE(options.Ok());
    EXPECT_EQ(prompter.texts(Kind::Warning), QStringList{QString::fromLatin1(c.warningEn)});
    EXPECT_EQ(form.focused, QString::fromLatin1(c.focused));
    EXPECT_EQ(values(), before);
}

// With every field "1", only the target ID is reported. Each later row corrects one more field,
// moving the warning and focus down the order. The order ends at the target zone, which is checked
// last although it is second in the state.
INSTANTIATE_TEST_SUITE_P(Table, OkOrder,
                         ::testing::Values(
                             // A 10-digit target ID: refused, not even the valid fields are taken.
                             OkCase{"TargetIdTen", "1391234567", "13800000009", "0010", "0020",
                                    "GPRS ID Must be 11 bytes!", "EditTargetId"},
                             OkCase{"TargetIdBeforeLocalId", "1", "1", "1", "1",
                                    "GPRS ID Must be 11 bytes!", "EditTargetId"},
                             OkCase{"LocalIdBeforeLocalZone", "13912345678", "1", "1", "1",
                                    "Local ID Must be 11 bytes!", "EditLocalId"},
                             OkCase{"LocalZoneBeforeTargetZone", "13912345678", "13800000009", "1",
                                    "1", "Zone Must be 4 bytes!", "EditLocalZone"},
                             OkCase{"TargetZoneLast", "13912345678", "13800000009", "0010", "1",
                                    "Zone Must be 4 bytes!", "EditTargetZone"}),
                         CaseName());

TEST_F(TargetOptionsTest, OkTakesAllFiveOverTogether)
{
    options.Show();
    form.setText(C::TargetId, "15000000001");
    form.setText(C::TargetZone, "0755");
    form.setText(C::LocalId, "15000000002");
    form.setText(C::LocalZone, "0010");
    form.setChecked(C::ZoneValid, false);
    EXPECT_TRUE(options.Ok());
    EXPECT_TRUE(prompter.asked.empty());
    // All four texts and the unticked box reach the state after one successful Ok, with no prompt.
    EXPECT_EQ(values(), (QStringList{"15000000001", "0755", "0", "15000000002", "0010"}));

    // Ticking the box again is taken over too.
    options.Show();
    // Show reads the flag back from the state, so the box shows what the previous Ok stored.
    EXPECT_FALSE(form.checked(C::ZoneValid));
    form.setChecked(C::ZoneValid, true);
    EXPECT_TRUE(options.Ok());
    EXPECT_TRUE(state.TargetZonValid);
}

TEST_F(TargetOptionsTest, WithoutOkNothingIsTakenAndTheNextShowingRefills)
{
    const QStringList before = values();
    options.Show();
    form.setText(C::TargetId, "15000000001");
    form.setText(C::LocalZone, "9999");
    form.setChecked(C::ZoneValid, false);
    // Cancel is the dialog closing: the logic is not asked.
    EXPECT_EQ(values(), before);
    // Show refills every field from the state, discarding the edits made while the dialog was
    // open.
    options.Show();
    EXPECT_EQ(form.text(C::TargetId), "13912345678");
    EXPECT_EQ(form.text(C::LocalZone), "0021");
    EXPECT_TRUE(form.checked(C::ZoneValid));
}

} // namespace
