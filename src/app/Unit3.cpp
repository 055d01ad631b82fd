/*
 * Shows the About box: the constructor makes five named labels in a grid and fills them through
 * FormShow. showEvent calls FormShow again on every showing, so the language, font and texts come
 * from the current ProgramState, and then centres the box on its screen. A mouse press anywhere
 * accepts the dialog. m_state is a reference and must outlive the dialog.
 */
#include "app/Unit3.h"

#include "core/GlobleVar.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

TForm3::TForm3(const ProgramState& state, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    const auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_title = label("LabelTitle");
    QFont big = m_title->font();
    // The title is 1.4 times the base size and bold.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    m_title->setFont(big);
    m_version = label("LabelVersion");
    m_updateCaption = label("LabelUpdateCaption");
    m_updateDate = label("LabelUpdateDate");
    m_company = label("LabelCompany");

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 20);
    grid->setVerticalSpacing(10);
    grid->addWidget(m_title, 0, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(m_version, 1, 0, 1, 2, Qt::AlignHCenter);
    grid->addWidget(m_updateCaption, 2, 0, Qt::AlignRight);
    grid->addWidget(m_updateDate, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_company, 3, 0, 1, 2, Qt::AlignHCenter);
    FormShow();
}

void TForm3::FormShow()
{
    const bool english = m_state.isEnglish();
    setWindowTitle(english ? QStringLiteral("About") : QStringLiteral("关于"));
    if (english) {
        QFont arial = font();
        arial.setFamilies({QStringLiteral("Arial")});
        setFont(arial);
    } else {
        // A default QFont leaves the dialog with no font of its own, so the Arial set for English
        // does not linger after a switch to Chinese.
        setFont(QFont()); // the main window's
    }
    m_title->setText(m_state.TitleText);
    m_version->setText(m_state.VersionText);
    m_updateCaption->setText(english ? QStringLiteral("Updatetime:")
                                     : QStringLiteral("更新日期："));
    m_updateDate->setText(m_state.VersionDate);
    m_company->setText(m_state.CompanyText);
    for (QLabel* l : {m_title, m_version, m_updateCaption, m_updateDate, m_company})
        l->setAccessibleName(l->text());
    adjustSize();
    // The size is fixed again after each text change, so the box fits the current language and
    // cannot be resized.
    setFixedSize(sizeHint());
}

void TForm3::showEvent(QShowEvent* event)
{
    FormShow();
    QDialog::showEvent(event);
    // Centred on the available area of its screen after the base show; with no screen, the
    // position is left unchanged.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

void TForm3::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    accept();
}
