#pragma once
// Unit_options: TForm_options, the target options dialog: the GPRS ID and zone of the DTU the
// network commands address, and the tool's own ID and zone. Modal; the caller runs exec(). Its
// controls come from the options catalogue; the checks and the take-over are TargetOptions'.

#include <QDialog>
#include <QPointer>
#include <memory>

class IPrompter;
class TargetOptions;
class WidgetForm;
struct ProgramState;

class TForm_options final : public QDialog
{
    Q_OBJECT
public:
    TForm_options(ProgramState& state, IPrompter& prompter, QWidget* parent = nullptr);
    ~TForm_options() override;

    [[nodiscard]] WidgetForm& form() { return *m_form; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLanguage();
    void checkLeftField();

    const ProgramState& m_state;
    std::unique_ptr<WidgetForm> m_form;
    std::unique_ptr<TargetOptions> m_logic;
    QFont m_designFont;
    // The field the user left, whose check runs once the focus has settled.
    QPointer<QObject> m_left;
};
