#pragma once
// Unit_ChangeMode: TForm_ChangeMode, the small dialog that orders a DTU into setting mode or work
// mode. Its menu entry is never shown, so the dialog exists but is not offered to the user.

#include <QDialog>
#include <functional>

class IPrompter;
class QComboBox;
class QLabel;
class QPushButton;
struct ProgramState;

class TForm_ChangeMode : public QDialog
{
    Q_OBJECT
public:
    using SwitchHandler = std::function<void(int mode)>;

    TForm_ChangeMode(const ProgramState& state, IPrompter& prompter, SwitchHandler onConvert,
                     QWidget* parent = nullptr);

    void ConvertClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    const ProgramState& m_state;
    IPrompter& m_prompter;
    SwitchHandler m_onConvert;
    QLabel* m_label = nullptr;
    QComboBox* m_mode = nullptr;
    QPushButton* m_convert = nullptr;
    QPushButton* m_cancel = nullptr;
};
