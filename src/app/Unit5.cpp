#include "app/Unit5.h"

#include "app/FieldInput.h"
#include "app/FormBuilder.h"
#include "app/Lamp.h"
#include "app/WidgetForm.h"
#include "core/GlobleVar.h"
#include "net/NetworkDialog.h"
#include "net/NetworkDialogCatalogue.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <array>

namespace C = NetworkDialogCatalogue;

namespace {

const QColor kReceivedGreen(0, 255, 0);

struct ButtonOperation
{
    const QString& name;
    void (NetworkDialog::*operation)();
};

// The buttons that run one operation each; OK and Cancel, which close the dialog, are wired apart.
const std::array<ButtonOperation, 7> kButtons{{
    {C::ConnectButton, &NetworkDialog::Connect},
    {C::DisConButton, &NetworkDialog::DisCon},
    {C::CheckButton, &NetworkDialog::CheckCommunication},
    {C::CheckOnlineButton, &NetworkDialog::CheckOnline},
    {C::ClearButton, &NetworkDialog::Clear},
    {C::IoSetButton, &NetworkDialog::IoSet},
    {C::IoReadButton, &NetworkDialog::IoRead},
}};

// Focus that goes to a message box or a list's popup and comes back leaves no field.
bool leavesField(const QEvent* event)
{
    const auto reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

TForm5::TForm5(ProgramState& state, IFeedback& mainWindow, IPrompter& prompter,
               INetworkControl& control, INetworkIo& io, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
{
    FormBuilder::buildDialog(*this, C::controls());
    m_designFont = font();
    m_form = std::make_unique<WidgetForm>(*this, C::controls());
    m_logic = std::make_unique<NetworkDialog>(
        NetworkDialog::Parts{*m_form, state, mainWindow, prompter, control, io});
    new FieldInput(state, mainWindow, *m_form, C::controls(), this);
    m_lamp = findChild<Lamp*>(C::Lamp);
    Q_ASSERT(m_lamp);
    // Room for a few lines of the log however small the dialog is made.
    if (auto* log = findChild<QPlainTextEdit*>(C::Log))
        log->setMinimumHeight(120);
    wire();
}

TForm5::~TForm5() = default;

void TForm5::wire()
{
    // Enter in a field sends nothing: no button is the default.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);

    for (const ButtonOperation& b : kButtons) {
        auto* button = findChild<QPushButton*>(b.name);
        Q_ASSERT(button);
        connect(button, &QPushButton::clicked, this,
                [this, operation = b.operation] { (m_logic.get()->*operation)(); });
    }
    connect(findChild<QPushButton*>(C::OkButton), &QPushButton::clicked, this, [this] {
        if (m_logic->Ok())
            accept();
    });
    connect(findChild<QPushButton*>(C::CancelButton), &QPushButton::clicked, this,
            &QDialog::reject);

    // The user's choice only: filling the list when shown leaves Connect to the connection state.
    connect(findChild<QComboBox*>(C::Protocol), &QComboBox::activated, this,
            [this] { m_logic->ProtocolChosen(); });
    connect(findChild<QCheckBox*>(C::AutoSwitch), &QCheckBox::toggled, this,
            [this] { m_logic->AutoSwitchChanged(); });
    for (const QString& name : {C::TcpPort, C::UdpPort})
        findChild<QLineEdit*>(name)->installEventFilter(this);
}

bool TForm5::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && leavesField(event)) {
        // After the focus has settled: an error box must not open inside the focus change.
        const bool tcp = watched->objectName() == C::TcpPort;
        QTimer::singleShot(0, this, [this, tcp] {
            if (tcp)
                m_logic->TcpPortLeft();
            else
                m_logic->UdpPortLeft();
        });
    }
    return QDialog::eventFilter(watched, event);
}

void TForm5::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        applyLanguage();
        m_logic->Show();
    }
    QDialog::showEvent(event);
}

void TForm5::applyLanguage()
{
    FormBuilder::applyDialogLanguage(*this, m_designFont, *m_form, C::controls(),
                                     !m_state.isChinese());
}

QColor TForm5::lampColor() const
{
    return m_lamp->color();
}

void TForm5::setPinLevel(int pin, int level)
{
    m_logic->setPinLevel(pin, level);
}

void TForm5::appendLog(const QString& line)
{
    m_logic->appendLog(line);
    if (auto* log = findChild<QPlainTextEdit*>(C::Log))
        log->verticalScrollBar()->setValue(log->verticalScrollBar()->maximum());
}

int TForm5::logLineCount() const
{
    return m_logic->logLineCount();
}

void TForm5::clearLog()
{
    m_logic->clearLog();
}

void TForm5::showReceived(const QDateTime& when)
{
    m_logic->showReceived(when);
    // Green from the first data on; nothing turns it back.
    m_lamp->setColor(kReceivedGreen);
}

void TForm5::showConnected(bool connected)
{
    m_logic->showConnected(connected);
}
