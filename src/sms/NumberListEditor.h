#pragma once
// NumberListEditor: what the number list dialog (TForm_Number) does, over its controls and the
// main window's as form views: SimCode.txt read into the dialog's editor and into the items of the
// target number box, and the edited lines saved back on OK.
//
// The file lies in the program's working directory (ProgramState::WorkDir), read afresh each time.
// The dialog and its messages speak English whenever the language is not "CN".

#include <QString>

class IFormView;
class IPrompter;
class NumberList;
struct ProgramState;

class NumberListEditor final
{
public:
    NumberListEditor(IFormView& dialog, IFormView& mainWindow, IPrompter& prompter,
                     const ProgramState& state);

    // At program start: the file's lines go into the editor and its entries become the items of
    // the target number box, the first one selected. Without a file both are empty. A file that
    // cannot be read is named in an error box, and the box and the editor keep what they hold.
    void LoadAtStart();
    // The dialog is shown: the editor holds the file as it is now (edits that were cancelled are
    // gone); empty without a file, or after the error box of a file that cannot be read.
    void Show();
    // Saves the editor's lines, then makes the non-blank ones the box's items and selects the
    // first. Nothing changes when the file cannot be written (an error box with the reason) or a
    // line holds characters the file's code page lacks (a warning naming the line). True when the
    // dialog may close.
    [[nodiscard]] bool Ok();

private:
    void offer(const NumberList& list);
    void reportUnreadable(const NumberList& list);
    [[nodiscard]] QString pick(const QString& cn, const QString& en) const;

    IFormView& m_dialog;
    IFormView& m_mainWindow;
    IPrompter& m_prompter;
    const ProgramState& m_state;
};
