/*
 * Shows a small dialog to pick a target mode and send it to the handler given at construction. The
 * constructor builds Chinese captions; showEvent redoes the captions, font and mode list in the
 * current language on every showing and keeps the chosen index. ConvertClick warns when no mode is
 * chosen and otherwise passes the index to the handler, leaving the dialog open; only Cancel
 * rejects it.
 */
#include "app/Unit_ChangeMode.h"

#include "core/Choices.h"
#include "core/GlobleVar.h"
#include "core/Prompter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_ChangeMode::TForm_ChangeMode(const ProgramState& state, IPrompter& prompter,
                                   SwitchHandler onConvert, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_prompter(prompter)
    , m_onConvert(std::move(onConvert))
{
    setObjectName(QStringLiteral("Form_ChangeMode"));
    setWindowTitle(QStringLiteral("配置模式与工作模式切换"));
    m_label = new QLabel(QStringLiteral("切换至"), this);
    m_label->setObjectName(QStringLiteral("LabelChangeInto"));
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("ComboBoxMode"));
    m_mode->addItems(Choices::TargetMode.items(false));
    // Starting at index 0 means a mode is already chosen on the first Convert.
    m_mode->setCurrentIndex(0);
    m_convert = new QPushButton(QStringLiteral("切换"), this);
    m_convert->setObjectName(QStringLiteral("ButtonConvert"));
    m_cancel = new QPushButton(QStringLiteral("取消"), this);
    m_cancel->setObjectName(QStringLiteral("ButtonCancel"));

    auto* row = new QHBoxLayout;
    row->addWidget(m_label);
    row->addWidget(m_mode, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_convert);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(m_convert, &QPushButton::clicked, this, &TForm_ChangeMode::ConvertClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TForm_ChangeMode::showEvent(QShowEvent* event)
{
    // Both ways: the language can change between two showings.
    const bool english = m_state.isEnglish();
    setFont(english ? QFont(QStringLiteral("Arial")) : QFont());
    setWindowTitle(english ? QStringLiteral("Setting mode and work mode Convert")
                           : QStringLiteral("配置模式与工作模式切换"));
    m_label->setText(english ? QStringLiteral("Change into:") : QStringLiteral("切换至"));
    m_convert->setText(english ? QStringLiteral("Convert") : QStringLiteral("切换"));
    m_cancel->setText(english ? QStringLiteral("Cancel") : QStringLiteral("取消"));
    // Clearing and refilling the list loses the selection, so the index is saved and put back; an
    // empty list leaves it at -1.
    const int selected = m_mode->currentIndex();
    m_mode->clear();
    m_mode->addItems(Choices::TargetMode.items(english));
    m_mode->setCurrentIndex(selected);
    QDialog::showEvent(event);
}

void TForm_ChangeMode::ConvertClick()
{
    // -1 means no item is current, for example when the mode list is empty.
    if (m_mode->currentIndex() < 0) {
        m_prompter.warning(m_state.pick(QStringLiteral("Please chose the mode first!"),
                                        QStringLiteral("你还未选择模式")));
        return;
    }
    // The dialog stays open: the answer comes back through the reply dispatcher.
    if (m_onConvert)
        m_onConvert(m_mode->currentIndex());
}
