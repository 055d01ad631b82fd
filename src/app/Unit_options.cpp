#include "app/Unit_options.h"

#include "app/FieldInput.h"
#include "app/FormBuilder.h"
#include "app/WidgetForm.h"
#include "core/GlobleVar.h"
#include "net/OptionsCatalogue.h"
#include "net/TargetOptions.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <utility>

namespace C = OptionsCatalogue;

namespace {

// Only the user leaves a field: by Tab, Backtab, a click or a shortcut. The focus that a check
// gives back to its field, and the focus that a warning box takes and returns, leave none; so a
// warning never calls up another one.
bool userLeaves(const QEvent* event)
{
    switch (static_cast<const QFocusEvent*>(event)->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::MouseFocusReason:
    case Qt::ShortcutFocusReason:
        return true;
    default:
        return false;
    }
}

} // namespace

TForm_options::TForm_options(ProgramState& state, IPrompter& prompter, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
{
    setModal(true);
    FormBuilder::buildDialog(*this, C::controls());
    m_designFont = font();
    m_form = std::make_unique<WidgetForm>(*this, C::controls());
    m_logic = std::make_unique<TargetOptions>(*m_form, state, prompter);
    new FieldInput(state, *m_form, C::controls(), this);

    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        // A click on OK or Cancel leaves the field without its own check: OK checks every field
        // at once, and Cancel takes nothing over.
        button->setFocusPolicy(Qt::TabFocus);
    }
    connect(findChild<QPushButton*>(C::OkButton), &QPushButton::clicked, this, [this] {
        m_left = nullptr;
        if (m_logic->Ok())
            accept();
    });
    connect(findChild<QPushButton*>(C::CancelButton), &QPushButton::clicked, this, [this] {
        m_left = nullptr;
        reject();
    });
    for (const ControlDef& def : C::controls()) {
        if (TargetOptions::isChecked(def.name))
            findChild<QLineEdit*>(def.name)->installEventFilter(this);
    }
}

TForm_options::~TForm_options() = default;

bool TForm_options::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && userLeaves(event) && !m_left) {
        // The check runs after the focus has settled: a warning box must not open inside the
        // focus change.
        m_left = watched;
        QTimer::singleShot(0, this, &TForm_options::checkLeftField);
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_options::checkLeftField()
{
    const QPointer<QObject> left = std::exchange(m_left, nullptr);
    if (!left || !isVisible())
        return;
    m_logic->FieldLeft(left->objectName());
}

void TForm_options::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        m_left = nullptr;
        applyLanguage();
        m_logic->Show();
    }
    QDialog::showEvent(event);
}

void TForm_options::applyLanguage()
{
    FormBuilder::applyDialogLanguage(*this, m_designFont, *m_form, C::controls(),
                                     !m_state.isChinese());
}
