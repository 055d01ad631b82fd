/*
 * Builds the port settings dialog: six labelled lists in a grid, a device label beside the port
 * row, and Open, Close and Exit buttons. The lists hold the Chinese items, and their positions are
 * the values of the session's LineChoice, except the port, which is its position plus one.
 * showChoice copies the session's choice into the lists, and Open hands the lists' positions back
 * before asking the session to open. The session's opened and closed signals switch the buttons.
 * Captions start in Chinese and are set for the current language on each showing.
 */
#include "app/Portset.h"

#include "core/Choices.h"
#include "core/FormCatalogue.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

// Pairs a child's object name with its two texts; it is applied through the "text" property, so
// labels and buttons take it alike.
struct Caption
{
    const char* name;
    Bilingual text;
};

// The dialog's own captions; the English ones are shown when the language is "EN".
const std::array<Caption, 9> kCaptions{{
    {"ComboBoxPortLabel", {"串口", "COM"}},
    {"ComboBoxBaudLabel", {"波特率", "Baud rate"}},
    {"ComboBoxParityLabel", {"校验", "Verify"}},
    {"ComboBoxDataBitsLabel", {"数据位", "Data bits"}},
    {"ComboBoxStartBitsLabel", {"起始位", "Begin bits"}},
    {"ComboBoxStopBitsLabel", {"停止位", "Stop bits"}},
    {"ButtonOpen", {"打开", "Open"}},
    {"ButtonClose", {"关闭", "Close"}},
    {"ButtonExit", {"取消", "Exit"}},
}};
const Bilingual kTitle{QStringLiteral("串口设置"), QStringLiteral("COM port setting")};
const Bilingual kNoDevice{QStringLiteral("无此设备"), QStringLiteral("No such device")};

QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

} // namespace

TfrmPortSet::TfrmPortSet(const ProgramState& state, SerialPortSession& session, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_session(session)
{
    setObjectName(QStringLiteral("frmPortSet"));
    setWindowTitle(kTitle.cn);

    m_port = makeList(this, "ComboBoxPort", Choices::portNames().cn);
    m_baud = makeList(this, "ComboBoxBaud", Choices::PortBaudRate.cn);
    m_parity = makeList(this, "ComboBoxParity", Choices::PortParity.cn);
    m_dataBits = makeList(this, "ComboBoxDataBits", Choices::DataBits.cn);
    m_startBits = makeList(this, "ComboBoxStartBits", Choices::PortStartBits.cn);
    m_stopBits = makeList(this, "ComboBoxStopBits", Choices::PortStopBits.cn);
    // The start-bits list is shown but disabled, and listsChoice does not read it.
    m_startBits->setEnabled(false);
    m_device = new QLabel(this);
    m_device->setObjectName(QStringLiteral("LabelPortDevice"));
    m_device->setMinimumWidth(140);
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    int row = 0;
    for (QComboBox* list : {m_port, m_baud, m_parity, m_dataBits, m_startBits, m_stopBits}) {
        auto* label = new QLabel(this);
        // Each label is named after its list plus "Label" (ComboBoxBaud gives ComboBoxBaudLabel),
        // which is how the kCaptions entries and the accessible-name loops find it.
        label->setObjectName(list->objectName() + QStringLiteral("Label"));
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        ++row;
    }
    grid->addWidget(m_device, 0, 2);
    grid->setColumnStretch(1, 1);

    m_open = new QPushButton(this);
    m_open->setObjectName(QStringLiteral("ButtonOpen"));
    m_close = new QPushButton(this);
    m_close->setObjectName(QStringLiteral("ButtonClose"));
    m_exit = new QPushButton(this);
    m_exit->setObjectName(QStringLiteral("ButtonExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {m_open, m_close, m_exit}) {
        // None of the buttons becomes the dialog's default when it takes focus.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);
    for (const Caption& c : kCaptions) {
        if (auto* w = findChild<QWidget*>(QLatin1String(c.name))) {
            w->setProperty("text", c.text.cn);
            w->setAccessibleName(c.text.cn);
        }
    }
    // Each list's accessible name is copied from its label's text, so this must run after the
    // captions are set.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        if (auto* label = findChild<QLabel*>(list->objectName() + QStringLiteral("Label")))
            list->setAccessibleName(label->text());
    }

    connect(m_port, &QComboBox::currentIndexChanged, this, &TfrmPortSet::ComboBoxPortClick);
    connect(m_open, &QPushButton::clicked, this, &TfrmPortSet::Open);
    connect(m_close, &QPushButton::clicked, this, &TfrmPortSet::Close);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // The session is where the port is opened and closed; the dialog shows its choice and the
    // outcome.
    connect(&m_session, &SerialPortSession::choiceChanged, this, &TfrmPortSet::showChoice);
    // The dialog is closed with accept only while it is in view; an opening while it is hidden
    // only updates the buttons.
    connect(&m_session, &SerialPortSession::opened, this, [this] {
        m_open->setEnabled(false);
        m_close->setEnabled(true);
        if (isVisible())
            accept();
    });
    connect(&m_session, &SerialPortSession::closed, this, [this] {
        m_open->setEnabled(true);
        m_close->setEnabled(false);
    });
    showChoice(true);
}

// With withPort false, the user's current port choice is kept and only the line settings are
// reloaded.
void TfrmPortSet::showChoice(bool withPort)
{
    const SerialPortSession::LineChoice& c = m_session.choice();
    if (withPort)
        selectPort(c.port);
    const auto select = [](QComboBox* list, int position) {
        // A position outside the list clears the selection instead of clamping it: baud 20 in a
        // 10-item list selects nothing. selectPort handles this differently and leaves the port
        // unchanged.
        list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    };
    select(m_baud, c.baud);
    select(m_parity, c.parity);
    select(m_dataBits, c.dataBits);
    select(m_stopBits, c.stopBits);
    // This is called directly because setting the port to its current index emits no
    // currentIndexChanged, so the buttons and device label would otherwise stay stale.
    ComboBoxPortClick();
}

SerialPortSession::LineChoice TfrmPortSet::listsChoice() const
{
    // The port is reported as position plus one (position 0 is COM1); the other fields are plain
    // list positions.
    return {m_port->currentIndex() + 1, m_baud->currentIndex(), m_parity->currentIndex(),
            m_dataBits->currentIndex(), m_stopBits->currentIndex()};
}

void TfrmPortSet::Open()
{
    // The choice is stored first, so the session opens with the lists' settings rather than its
    // older ones.
    m_session.choose(listsChoice());
    m_session.Open();
}

void TfrmPortSet::Close()
{
    m_session.Close();
}

void TfrmPortSet::selectPort(int port)
{
    // The list always keeps a port: a number outside it changes nothing.
    if (port >= 1 && port <= m_port->count())
        m_port->setCurrentIndex(port - 1);
}

void TfrmPortSet::ComboBoxPortClick()
{
    // The buttons follow whether the session marks the selected port open, not whether any port is
    // open.
    const bool opened = m_session.isMarkedOpen(m_port->currentIndex() + 1);
    m_open->setEnabled(!opened);
    m_close->setEnabled(opened);
    showDevice();
}

void TfrmPortSet::showDevice()
{
    // Only while the dialog is in view: the lookup may list the system's ports.
    if (!isVisible())
        return;
    const QString device = m_session.deviceName(m_port->currentIndex() + 1);
    // An empty device name shows "No such device" in the current language.
    m_device->setText(device.isEmpty() ? kNoDevice.text(m_state.isEnglish()) : device);
}

void TfrmPortSet::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // In showEvent the dialog already counts as visible, so the following ComboBoxPortClick also
    // fills in the device name that showDevice skips while the dialog is hidden.
    applyLanguage();
    ComboBoxPortClick();
}

void TfrmPortSet::applyLanguage()
{
    // Both ways: the language can change between two showings.
    const bool english = m_state.isEnglish();
    if (english) {
        QFont arial = font();
        arial.setFamilies({QStringLiteral("Arial")});
        setFont(arial);
    } else {
        setFont(QFont()); // the main window's
    }
    setWindowTitle(kTitle.text(english));
    for (const Caption& c : kCaptions) {
        if (auto* w = findChild<QWidget*>(QLatin1String(c.name))) {
            w->setProperty("text", c.text.text(english));
            w->setAccessibleName(c.text.text(english));
        }
    }
    // The accessible names are copied again because the labels' captions have just changed.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        if (auto* label = findChild<QLabel*>(list->objectName() + QStringLiteral("Label")))
            list->setAccessibleName(label->text());
    }
}
