#pragma once
// TargetOptions: what the target options dialog (TForm_options) does, over its controls as a form
// view: which DTU the network commands address (target GPRS ID, target zone, whether the zone
// counts) and how the tool is known to the relay (local ID and zone). The fields are filled from
// the program state when shown, checked when left and on OK, and taken over together on OK.
//
// The dialog speaks English whenever the language is not "CN", its captions and its messages alike.

#include <QString>

class IFormView;
class IPrompter;
struct ProgramState;

class TargetOptions final
{
public:
    TargetOptions(IFormView& form, ProgramState& state, IPrompter& prompter);

    // The dialog is shown: the fields and the box take the program state.
    void Show();
    // The focus left a field: its check. A field that fails is named in a warning box and gets
    // the focus back. True when the field passes (and for a name that has no check).
    bool FieldLeft(const QString& field);
    // Checks the four fields in order and stops at the first that fails (nothing is taken over
    // then); otherwise takes all five values over at once. True when the dialog may close.
    [[nodiscard]] bool Ok();

    // Whether a field has a check of its own.
    [[nodiscard]] static bool isChecked(const QString& field);

private:
    IFormView& m_form;
    ProgramState& m_state;
    IPrompter& m_prompter;
};
