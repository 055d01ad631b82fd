#pragma once
// Unit_Number: TForm_Number, the number list dialog: SimCode.txt edited one number a line, whose
// non-blank lines become the items of the main window's target number box. Modal; the caller runs
// exec(). Its controls come from the number dialog catalogue; reading and saving are
// NumberListEditor's.

#include <QDialog>
#include <QFont>
#include <memory>

class IFormView;
class IPrompter;
class NumberListEditor;
class WidgetForm;
struct ProgramState;

class TForm_Number final : public QDialog
{
    Q_OBJECT
public:
    // mainWindow: the window that holds the target number box the list feeds.
    TForm_Number(ProgramState& state, IFormView& mainWindow, IPrompter& prompter,
                 QWidget* parent = nullptr);
    ~TForm_Number() override;

    // Once, at program start, after the main window exists: the file into the editor and the box.
    void LoadAtStart();

    [[nodiscard]] WidgetForm& form() { return *m_form; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    const ProgramState& m_state;
    std::unique_ptr<WidgetForm> m_form;
    std::unique_ptr<NumberListEditor> m_logic;
    QFont m_designFont;
};
