/*
 * Runs the modal number list dialog: its controls are built from the catalogue, WidgetForm gives
 * access to them, and NumberListEditor does the reading and saving through that form. OK closes
 * the dialog only when the editor's Ok() succeeds, and Cancel rejects at once. Each show that the
 * program asks for reapplies the language and has the editor refresh the dialog.
 */
#include "app/Unit_Number.h"

#include "app/FormBuilder.h"
#include "app/WidgetForm.h"
#include "core/GlobleVar.h"
#include "sms/NumberDialogCatalogue.h"
#include "sms/NumberListEditor.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

namespace C = NumberDialogCatalogue;

TForm_Number::TForm_Number(ProgramState& state, IFormView& mainWindow, IPrompter& prompter,
                           QWidget* parent)
    : QDialog(parent)
    , m_state(state)
{
    setModal(true);
    FormBuilder::buildDialog(*this, C::controls());
    // Taken right after building and before any language change, so applyDialogLanguage always
    // starts from the design font.
    m_designFont = font();
    m_form = std::make_unique<WidgetForm>(*this, C::controls());
    // The editor holds the form, so m_form must be made first.
    m_logic = std::make_unique<NumberListEditor>(*m_form, mainWindow, prompter, state);

    auto* editor = findChild<QPlainTextEdit*>(C::Editor);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Numbers are short: room for a dozen of them without scrolling.
    editor->setMinimumSize(180, 220);

    // Covers every button, so no button fires on Return.
    for (QPushButton* button : findChildren<QPushButton*>()) {
        // Return belongs to the editor: it starts a new line there.
        button->setAutoDefault(false);
    }
    connect(findChild<QPushButton*>(C::OkButton), &QPushButton::clicked, this, [this] {
        if (m_logic->Ok())
            accept();
    });
    connect(findChild<QPushButton*>(C::CancelButton), &QPushButton::clicked, this,
            &QDialog::reject);
}

TForm_Number::~TForm_Number() = default;

void TForm_Number::LoadAtStart()
{
    m_logic->LoadAtStart();
}

void TForm_Number::showEvent(QShowEvent* event)
{
    // Shows that come from the window system itself skip the language and content refresh.
    if (!event->spontaneous()) {
        FormBuilder::applyDialogLanguage(*this, m_designFont, *m_form, C::controls(),
                                         !m_state.isChinese());
        m_logic->Show();
    }
    QDialog::showEvent(event);
}
