/*
 * Builds the serial port settings dialog in code and keeps it in step with the shared program
 * state. The port, baud, parity, data and stop bit lists are filled from Choices, and labels are
 * found again by object name for captions and accessible names. FormCreate restores the saved port
 * and baud and, in serial mode, opens the port at once. Open turns each list's text into the
 * library's codes and opens and configures the chosen port through TCommFun. It then closes any
 * other port marked open and shows a summary in the link panel; a failed open resets the search
 * controls and logs why.
 */
#include "serial/Portset.h"

#include "app/Feedback.h"
#include "app/FormCatalogue.h"
#include "app/FormView.h"
#include "app/GlobleVar.h"
#include "app/Prompter.h"
#include "params/Choices.h"
#include "serial/SerialLibrary.h"
#include "serial/commfunction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

namespace {

constexpr int kDefaultBaudIndex = 9; // 115200
constexpr int kParityNoneIndex = 0;
constexpr int kDataBits8Index = 3;

// Pairs a widget's object name with its two captions; a name no child widget carries is skipped by
// the lookup.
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

// The object name given here is what the caption table and the label lookup find the list by.
QComboBox* makeList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->addItems(items);
    return combo;
}

} // namespace

TfrmPortSet::TfrmPortSet(ProgramState& state, ISerialLibrary& serial, IPrompter& prompter,
                         IFeedback& feedback, IFormView& mainForm,
                         std::function<void()> stopSearchLoop, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_serial(serial)
    , m_prompter(prompter)
    , m_feedback(feedback)
    , m_mainForm(mainForm)
    , m_stopSearchLoop(std::move(stopSearchLoop))
{
    setObjectName(QStringLiteral("frmPortSet"));
    setWindowTitle(kTitle.cn);

    m_port = makeList(this, "ComboBoxPort", Choices::portNames().cn);
    m_baud = makeList(this, "ComboBoxBaud", Choices::PortBaudRate.cn);
    m_parity = makeList(this, "ComboBoxParity", Choices::PortParity.cn);
    m_dataBits = makeList(this, "ComboBoxDataBits", Choices::DataBits.cn);
    m_startBits = makeList(this, "ComboBoxStartBits", Choices::PortStartBits.cn);
    m_stopBits = makeList(this, "ComboBoxStopBits", Choices::PortStopBits.cn);
    m_baud->setCurrentIndex(5); // 9600
    // The start bits list is shown only; Open reads no start bits.
    m_startBits->setEnabled(false);
    m_device = new QLabel(this);
    m_device->setObjectName(QStringLiteral("LabelPortDevice"));
    m_device->setMinimumWidth(140);
    m_device->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    int row = 0;
    // Each label is named after its list with "Label" added, e.g. "ComboBoxBaud" gets
    // "ComboBoxBaudLabel", which is how the caption table reaches it.
    for (QComboBox* list : {m_port, m_baud, m_parity, m_dataBits, m_startBits, m_stopBits}) {
        auto* label = new QLabel(this);
        label->setObjectName(list->objectName() + QStringLiteral("Label"));
        label->setBuddy(list);
        grid->addWidget(label, row, 0);
        grid->addWidget(list, row, 1);
        ++row;
    }
    // The device label sits in the port's row, beside the port list.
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
        // No button becomes the dialog's default, so Enter in a list presses none of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addLayout(buttons);
    // Labels and buttons both carry a "text" property, so one loop captions both kinds.
    for (const Caption& c : kCaptions) {
        if (auto* w = findChild<QWidget*>(QLatin1String(c.name))) {
            w->setProperty("text", c.text.cn);
            w->setAccessibleName(c.text.cn);
        }
    }
    // This runs after the captions are set, so each list takes its label's new text as its
    // accessible name.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        if (auto* label = findChild<QLabel*>(list->objectName() + QStringLiteral("Label")))
            list->setAccessibleName(label->text());
    }

    connect(m_port, &QComboBox::currentIndexChanged, this, &TfrmPortSet::ComboBoxPortClick);
    connect(m_open, &QPushButton::clicked, this, [this] { Open(); });
    connect(m_close, &QPushButton::clicked, this, [this] { Close(); });
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);

    // Called after the connections, so the port list's index change already updates the buttons.
    FormCreate();
}

void TfrmPortSet::FormCreate()
{
    // A port number from the settings outside COM1..COM36 would leave the list without a choice
    // and the table of opened ports without a valid entry: take COM1, as for a missing key.
    if (m_state.PortNumber < 1 || m_state.PortNumber > kPortCount)
        m_state.PortNumber = 1;
    // Setting an index the list already has emits no change signal, which is why ComboBoxPortClick
    // is also called directly below.
    m_port->setCurrentIndex(m_state.PortNumber - 1);
    // A saved baud position outside the list falls back to the default rather than leaving the
    // list empty.
    if (m_state.BaudIndex < 0 || m_state.BaudIndex >= m_baud->count())
        m_state.BaudIndex = kDefaultBaudIndex;
    m_baud->setCurrentIndex(m_state.BaudIndex);
    // Parity and data bits start at NONE and 8 each time; they are not restored from the state.
    m_parity->setCurrentIndex(kParityNoneIndex);
    m_dataBits->setCurrentIndex(kDataBits8Index);
    ComboBoxPortClick();
    // Here the dialog is hidden, so Open does not accept() it and no device lookup runs.
    if (m_state.isSerial())
        Open();
}

std::optional<int> TfrmPortSet::baudCode(const QString& text)
{
    // The list's text is compared with each rate written in decimal; a text matching none returns
    // nullopt, and Open warns and stops.
    for (const auto& [code, rate] : sio::kBaudCodes) {
        if (text == QString::number(rate))
            return code;
    }
    return std::nullopt;
}

std::optional<int> TfrmPortSet::parityCode(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Only the first letter counts, so "Mark" and "Space" match on M and S. Any other letter gives
    // nullopt, and Open keeps the parity code it had.
    switch (text.front().unicode()) {
    case u'E':
        return sio::kParityEven;
    case u'O':
        return sio::kParityOdd;
    case u'N':
        return sio::kParityNone;
    case u'S':
        return sio::kParitySpace;
    case u'M':
        return sio::kParityMark;
    default:
        return std::nullopt;
    }
}

// Never fails: any text but 7, 6 or 5 becomes the 8-bit code.
int TfrmPortSet::dataBitsCode(const QString& text)
{
    if (text == QLatin1String("7"))
        return sio::kBits7;
    if (text == QLatin1String("6"))
        return sio::kBits6;
    if (text == QLatin1String("5"))
        return sio::kBits5;
    return sio::kBits8; // "8", and "9", which no line carries
}

std::optional<int> TfrmPortSet::stopBitsCode(const QString& text)
{
    if (text == QLatin1String("1"))
        return sio::kStop1;
    if (text == QLatin1String("2"))
        return sio::kStop2;
    return std::nullopt; // "1.5" keeps the code before
}

// List position 0 is port 1.
int TfrmPortSet::selectedPort() const
{
    return m_port->currentIndex() + 1;
}

void TfrmPortSet::Open()
{
    m_state.PortNumber = selectedPort();
    // The summary is built piece by piece: port, baud, parity, data bits, stop bits, joined by
    // commas. It reaches the link panel only after a successful open.
    m_portSettingsText = m_port->currentText() + QLatin1Char(',');

    const QString baud = m_baud->currentText();
    const std::optional<int> speed = baudCode(baud);
    if (!speed) {
        m_prompter.warning(m_state.pick(QStringLiteral("The baud rate out of range！"),
                                        QStringLiteral("波特率的选项超过可选范围！")));
        // A rejected baud returns before any line code changes or the port is touched.
        return;
    }
    m_state.BaudCode = *speed;
    m_portSettingsText += baud + QLatin1Char(',');

    const QString parity = m_parity->currentText();
    if (const std::optional<int> code = parityCode(parity))
        m_state.ParityCode = *code;
    // The parity text goes into the summary even when its code was not recognised.
    m_portSettingsText += parity + QLatin1Char(',');

    const QString dataBits = m_dataBits->currentText();
    m_state.DataBitsCode = dataBitsCode(dataBits);
    m_portSettingsText += dataBits + QLatin1Char(',');

    const QString stopBits = m_stopBits->currentText();
    if (const std::optional<int> code = stopBitsCode(stopBits))
        m_state.StopBitsCode = *code;
    m_portSettingsText += stopBits;

    TCommFun commFun(m_serial, m_prompter);
    const int port = m_state.PortNumber;
    m_state.PortOpened = commFun.SerialOpen(port);
    if (!m_state.PortOpened) {
        failedOpen(port);
        return;
    }
    commFun.SerialConfigure(port, m_state.BaudCode, m_state.ParityCode, m_state.StopBitsCode,
                            m_state.DataBitsCode);
    m_open->setEnabled(false);
    m_close->setEnabled(true);
    // Only when the user opened the dialog; when opened from FormCreate or other code it stays
    // hidden.
    if (isVisible())
        accept();
    // The tool keeps at most one port open.
    for (int other = 1; other <= kPortCount; ++other) {
        bool& marked = m_state.OpenedPortTable[size_t(other - 1)];
        // A port whose close fails stays marked open.
        if (other != port && marked && commFun.SerialClose(other))
            marked = false;
    }
    m_state.OpenedPortTable[size_t(port - 1)] = true;
    m_feedback.setStatus(StatusPanel::Link, m_portSettingsText);
    // The baud position is saved only after a successful open, so FormCreate next restores a baud
    // the port took.
    m_state.BaudIndex = m_baud->currentIndex();
}

// Puts the search button and menu back to their starting texts and stops the search loop, since a
// search cannot go on without the port.
void TfrmPortSet::failedOpen(int port)
{
    m_mainForm.setText(QStringLiteral("SpeedButtonSearch"),
                       m_state.pick(QStringLiteral("Search"), QStringLiteral("搜索")));
    m_mainForm.setText(QStringLiteral("MenuSearch"),
                       m_state.pick(QStringLiteral("Star Search"), QStringLiteral("启动搜索")));
    m_feedback.setStatus(StatusPanel::Operation, m_state.pick(QStringLiteral("Search DTU Fail!"),
                                                              QStringLiteral("正在搜索DTU失败！")));
    if (m_stopSearchLoop)
        m_stopSearchLoop();
    const QString message =
        m_state.pick(QStringLiteral("Open COM%1 Fail！"), QStringLiteral("打开COM%1失败！"))
            .arg(port);
    m_prompter.warning(message);
    m_feedback.setStatus(StatusPanel::Link, message);
    logOpenFailure(port);
}

void TfrmPortSet::logOpenFailure(int port)
{
    // The box says that the open failed; the log says which device and why, and what helps.
    const OpenFailure failure = m_serial.lastOpenFailure(port);
    const bool english = m_state.isEnglish();
    // An empty device means the number resolved to no device at all; otherwise the device and the
    // library's reason are logged, and a permission failure adds the group hint.
    if (failure.device.isEmpty()) {
        m_feedback.appendLog(
            english ? QStringLiteral("COM%1 names no device on this machine: give its device as "
                                     "COM%1=<device> in the section [SerialPorts] of Config.ini.")
                          .arg(port)
                    : QStringLiteral("COM%1在本机没有对应的设备：请在Config.ini的[SerialPorts]"
                                     "节中写明COM%1=<设备>。")
                          .arg(port));
        return;
    }
    m_feedback.appendLog(
        QStringLiteral("COM%1 = %2: %3").arg(port).arg(failure.device, failure.reason));
    if (failure.permission)
        m_feedback.appendLog(
            english ? QStringLiteral("You may not use %1: join the group of serial ports "
                                     "(sudo usermod -aG dialout $USER), then log out and in "
                                     "again.")
                          .arg(failure.device)
                    : QStringLiteral("当前用户无权使用%1：请加入串口用户组（sudo usermod -aG "
                                     "dialout $USER），然后注销并重新登录。")
                          .arg(failure.device));
}

void TfrmPortSet::Close()
{
    TCommFun commFun(m_serial, m_prompter);
    const int port = m_state.PortNumber;
    // On failure the buttons and the open mark stay as they were.
    if (!commFun.SerialClose(port)) {
        m_prompter.warning(
            m_state.pick(QStringLiteral("Close COM%1Fail!"), QStringLiteral("关闭串口%1失败！"))
                .arg(port));
        m_feedback.setStatus(
            StatusPanel::Link,
            m_state.pick(QStringLiteral("Close COM%1Fail!"), QStringLiteral("关闭COM%1失败！"))
                .arg(port));
        return;
    }
    m_open->setEnabled(true);
    m_close->setEnabled(false);
    if (m_stopSearchLoop)
        m_stopSearchLoop();
    // The mark and the status name the port that was closed, even when the list shows another
    // one (chosen and then cancelled), so no closed port stays marked as open.
    if (port >= 1 && port <= kPortCount)
        m_state.OpenedPortTable[size_t(port - 1)] = false;
    m_feedback.setStatus(StatusPanel::Link, QStringLiteral("COM%1 Closed").arg(port));
}

void TfrmPortSet::selectPort(int port)
{
    // The list always keeps a port: a number outside it changes nothing.
    if (port >= 1 && port <= m_port->count())
        m_port->setCurrentIndex(port - 1);
}

void TfrmPortSet::selectLine(int baudPosition, int dataBitsPosition, int stopBitsPosition,
                             int parityPosition)
{
    // A position outside the list leaves it with no choice, so Open then reads "". A "" baud gets
    // the warning, "" parity and stop bits keep their codes, and "" data bits become 8.
    const auto select = [](QComboBox* list, int position) {
        list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
    };
    select(m_baud, baudPosition);
    select(m_dataBits, dataBitsPosition);
    select(m_stopBits, stopBitsPosition);
    select(m_parity, parityPosition);
}

void TfrmPortSet::setStopSearchLoop(std::function<void()> stopSearchLoop)
{
    m_stopSearchLoop = std::move(stopSearchLoop);
}

void TfrmPortSet::ComboBoxPortClick()
{
    const int position = m_port->currentIndex();
    // The bound keeps the table index in range when the list has no choice (-1).
    const bool opened =
        position >= 0 && position < kPortCount && m_state.OpenedPortTable[size_t(position)];
    m_open->setEnabled(!opened);
    m_close->setEnabled(opened);
    showDevice();
}

void TfrmPortSet::showDevice()
{
    // Only while the dialog is in view: the lookup may list the system's ports.
    if (!isVisible())
        return;
    // deviceName gets the one-based port number, not the list position.
    const QString device = m_serial.deviceName(selectedPort());
    m_device->setText(device.isEmpty() ? kNoDevice.text(m_state.isEnglish()) : device);
}

void TfrmPortSet::showEvent(QShowEvent* event)
{
    // Each time the dialog appears it switches to English if needed and refreshes the buttons and
    // device label, since port marks may have changed while it was hidden.
    QDialog::showEvent(event);
    applyLanguage();
    ComboBoxPortClick();
}

void TfrmPortSet::applyLanguage()
{
    // Chinese captions come from the constructor; only English needs work here.
    if (!m_state.isEnglish())
        return;
    QFont arial = font();
    arial.setFamilies({QStringLiteral("Arial")});
    setFont(arial);
    setWindowTitle(kTitle.en);
    for (const Caption& c : kCaptions) {
        if (auto* w = findChild<QWidget*>(QLatin1String(c.name))) {
            w->setProperty("text", c.text.en);
            w->setAccessibleName(c.text.en);
        }
    }
    // Accessible names are taken again from the labels, which now hold the English captions.
    for (QComboBox* list : findChildren<QComboBox*>()) {
        if (auto* label = findChild<QLabel*>(list->objectName() + QStringLiteral("Label")))
            list->setAccessibleName(label->text());
    }
}
