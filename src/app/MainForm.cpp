/*
 * Implements the main window: it builds the controls through FormBuilder, adds three status panels
 * and four timers, and wraps the controls in a WidgetForm that later code uses to reach them by
 * designer name. Creation order matters here. FormCreate loads and applies the settings before the
 * serial session, port dialog, controller and frame monitor are made, and the serial port starts
 * last, once every frame tap is set. The first show fits the window to the screen and runs
 * FormShow. A language switch reapplies fonts and captions, saves the choice and emits
 * languageChanged. Closing saves the settings once.
 */
#include "app/MainForm.h"

#include "app/Branding.h"
#include "app/DifferenceMarks.h"
#include "app/FieldInput.h"
#include "app/FormBuilder.h"
#include "app/FrameMonitorDock.h"
#include "app/MainController.h"
#include "app/Portset.h"
#include "app/QtTranslations.h"
#include "app/Unit3.h"
#include "app/WidgetForm.h"
#include "core/Clock.h"
#include "core/GlobleVar.h"
#include "core/Guarded.h"
#include "core/WindowRules.h"
#include "net/RelayConnection.h"
#include "params/ParameterFields.h"
#include "protocol/FrameMonitor.h"
#include "protocol/ReceiveAssembler.h"
#include "serial/SerialLibrary.h"
#include "serial/SerialPortSession.h"
#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <climits>
#include <utility>

namespace {

constexpr int kSearchPeriodMs = 300;
constexpr int kSmsStepPeriodMs = 5000;
// Widths of the three status panels, in panel order; the 0 makes the last panel stretch.
constexpr int kPanelWidths[] = {250, 160, 0};
constexpr int kDesignWidth = 880;
constexpr int kDesignHeight = 678;
// Room kept for the window frame and title bar while the window manager has not told them yet.
constexpr int kFrameAllowance = 16;
// Upper limit of lines kept in the log pane.
constexpr int kLogPaneLines = 10000;
// Together with kFrameAllowance, this is the default room for window decorations: 16 pixels across
// and 48 down.
constexpr int kTitleAllowance = 48;

const QString kSearchHintEn = QStringLiteral(
    "Please  Power off DTU first,when searching in this software then Power on the DTU.");
const QString kSearchHintCn = QStringLiteral(
    "请先关闭DTU电源，在本软件自动进入搜索状态后再打开DTU电源,\r即会搜索到DTU，进入参数配置状态！");

// Families are tried in the order given, so the first one installed is used.
QFont windowFont(bool english)
{
    QFont font;
    if (english) {
        font.setFamilies({QStringLiteral("Arial")});
    } else {
        // "宋体" where it exists; a CJK font of the system elsewhere.
        font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"),
                          QStringLiteral("WenQuanYi Micro Hei"),
                          QStringLiteral("Noto Sans CJK SC")});
    }
    // A pixel size, not a point size, so the text stays 12 pixels high whatever the screen's DPI.
    font.setPixelSize(12);
    return font;
}

} // namespace

TForm1::TForm1(ProgramState& state, ISerialLibrary& serial, IPrompter& prompter,
               const IClock& clock, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_serial(serial)
    , m_prompter(prompter)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("Form1"));
    // The window starts in Chinese; FormShow switches to English if the settings ask for it.
    setFont(windowFont(false));
    const FormBuilder::Parts parts = FormBuilder::build(*this);
    m_pages = parts.pages;
    m_log = parts.log;
    // The log pane keeps its newest lines: a long group run or a day of heartbeats must not make
    // the tool grow without end.
    m_log->setMaximumBlockCount(kLogPaneLines);
    m_log->setUndoRedoEnabled(false); // nobody undoes a log line, and its history only grows

    // setStatus indexes this array by the StatusPanel value, so the panels' order is fixed.
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (kPanelWidths[i] > 0) {
            // The design width, wider for a text that would not fit ("TCP Connected
            // Successfully!(Server No.1)"): a clipped link state hides what matters in it.
            m_panels[i]->setMinimumWidth(kPanelWidths[i]);
            statusBar()->addWidget(m_panels[i]);
        } else {
            statusBar()->addWidget(m_panels[i], 1);
        }
    }
    // Each menu is given the window's font explicitly, here and again on every language switch.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setFont(font());
    // The design size to begin with; fitToScreen adjusts it on the first show.
    resize(kDesignWidth, kDesignHeight);

    // The timers must exist before the controller and the search, which look them up.
    createTimers();
    m_form = std::make_unique<WidgetForm>(*this, *m_pages);
    new FieldInput(m_state, *this, *m_form, this); // lives as the window's child
    // Needs m_form to find the controls by name.
    connectControls();

    // Loads and applies the settings that the objects made below read from m_state.
    FormCreate();
    // The serial port and its dialog come next; the search, which a failed open ends, before the
    // port is opened (in serial mode) at the end of the creation.
    m_serialPort = new SerialPortSession(m_state, m_serial, *this, this);
    m_portDialog = new TfrmPortSet(m_state, *m_serialPort, this);
    m_aboutBox = new TForm3(m_state, this);
    m_controller = new MainController(m_state, *this, m_clock);
    // The frame monitor hears both roads from the start, whether it is shown or not.
    m_differenceMarks = new DifferenceMarks(*m_form, this);
    m_frameMonitor = new FrameMonitorDock(m_state, m_prompter, m_clock, *this);
    if (auto* entry = qobject_cast<QAction*>(m_form->object(QStringLiteral("MenuFrameMonitor"))))
        m_frameMonitor->bindMenuEntry(*entry);
    connect(this, &TForm1::languageChanged, m_frameMonitor, &FrameMonitorDock::applyLanguage);
    // All three taps are set before the port starts, so the monitor sees frames from the first
    // one.
    m_serialPort->setFrameTap(&m_frameMonitor->monitor());
    m_controller->receiver().setFrameTap(&m_frameMonitor->monitor());
    m_controller->relay().setFrameTap(&m_frameMonitor->monitor());
    m_serialPort->start();
}

TForm1::~TForm1() = default;

IFormView& TForm1::form()
{
    return *m_form;
}

void TForm1::createTimers()
{
    // Timer i gets period i, so this list must be as long as m_timers. Object names count up from
    // kFirstTimer.
    static constexpr int kPeriods[] = {kSearchPeriodMs, 30000, 30000, kSmsStepPeriodMs};
    for (int i = 0; i < int(std::size(m_timers)); ++i) {
        m_timers[i] = new QTimer(this);
        m_timers[i]->setObjectName(QStringLiteral("Timer%1").arg(i + kFirstTimer));
        m_timers[i]->setInterval(kPeriods[i]);
    }
}

void TForm1::connectControls()
{
    const auto button = [this](const char* name) {
        return qobject_cast<QAbstractButton*>(m_form->object(QLatin1String(name)));
    };
    const auto action = [this](const char* name) {
        return qobject_cast<QAction*>(m_form->object(QLatin1String(name)));
    };
    const auto combo = [this](const char* name) {
        return qobject_cast<QComboBox*>(m_form->object(QLatin1String(name)));
    };
    // Turns a member handler into a slot that runs it through runGuarded.
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] {
            runGuarded(m_prompter, [this, handler] { (this->*handler)(); });
        };
    };

    for (const char* radio : {"RadioButtonDtu", "RadioButtonSmsModem"}) {
        // Both radios share one handler, which runs only for the button turned on, so a switch
        // between them runs it once, not twice.
        connect(button(radio), &QAbstractButton::toggled, this, [this](bool on) {
            if (on)
                runGuarded(m_prompter, [this] { RadioButtonWorkModeClick(); });
        });
    }
    connect(combo("ComboBox1"), &QComboBox::activated, this, guarded(&TForm1::ComboBox1Change));
    connect(combo("ComboBox7"), &QComboBox::activated, this, guarded(&TForm1::ComboBox7Change));
    connect(button("CheckBox4"), &QAbstractButton::toggled, this, guarded(&TForm1::CheckBox4Click));
    connect(button("CheckBox5"), &QAbstractButton::toggled, this, guarded(&TForm1::CheckBox5Click));
    connect(button("SpeedButtonClear"), &QAbstractButton::clicked, this,
            guarded(&TForm1::SpeedButtonClearClick));
    connect(button("SpeedButtonExit"), &QAbstractButton::clicked, this,
            guarded(&TForm1::SpeedButtonExitClick));
    // File › Exit closes the window like the toolbar's Exit.
    connect(action("MenuExit"), &QAction::triggered, this, guarded(&TForm1::SpeedButtonExitClick));
    connect(action("MenuComSetting"), &QAction::triggered, this,
            guarded(&TForm1::MenuComSettingClick));
    connect(action("MenuAbout"), &QAction::triggered, this, guarded(&TForm1::MenuAboutClick));
    connect(action("MenuVerifyAfterSet"), &QAction::triggered, this,
            guarded(&TForm1::MenuVerifyAfterSetClick));
    for (const bool english : {false, true}) {
        connect(
            action(english ? "MenuLanguageEn" : "MenuLanguageCn"), &QAction::triggered, this,
            [this, english] { runGuarded(m_prompter, [this, english] { setLanguage(english); }); });
    }

    for (const char* name : {"SpeedButtonSearch", "SpeedButtonExit"}) {
        QAbstractButton* b = button(name);
        // Mouse tracking lets MouseMove reach eventFilter without a mouse button held down.
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
}

void TForm1::FormCreate()
{
    // The settings file is looked for in the current directory.
    m_state.WorkDir = QDir::currentPath();
    Settings::LoadSettings(PrivateProfile(Settings::configPath(m_state.WorkDir)), m_state);
    // Before any box: a port that fails to open shows one at once.
    m_qtTranslator = QtTranslations::installFor(m_state.Language, this);
    showInterfaceChoices();
    arrangeForSettings();
    m_form->setVisible(QStringLiteral("MenuAbout"), ApplyBranding(m_state));
    setWindowTitle(WindowCaption(m_state));
    m_state.IdleGap = 133;
    setStatus(StatusPanel::Company, m_state.CompanyText);
    ParameterFields::ClearAllParameterFields(*m_form);
    WindowRules::EnableNetworkSmsButtons(*m_form, m_state);
}

void TForm1::arrangeForSettings()
{
    const QString choice = m_state.DeviceKind == 0 ? QStringLiteral("RadioButtonDtu")
                                                   : QStringLiteral("RadioButtonSmsModem");
    // DeviceKind 0 checks the DTU radio, and any other value checks the SMS modem.
    m_form->setChecked(choice, true);
    // Called directly, so the work mode is applied whether or not the check changed.
    RadioButtonWorkModeClick();

    WindowRules::ApplyProtect(*m_form, m_state.Protect);

    WindowRules::ApplyLinkKind(*m_form, m_state);
    // Network mode clears the log, stops the search timer and puts the protocol in the link panel.
    if (m_state.isNetwork()) {
        clearLog();
        timer(TimerId::Search).stop();
        setStatus(StatusPanel::Link, WindowRules::NetworkProtocolStatus(m_state));
    }
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Only the first show fits the window and runs FormShow.
    if (m_shown)
        return;
    m_shown = true;
    fitToScreen();
    runGuarded(m_prompter, [this] { FormShow(); });
}

void TForm1::fitToScreen()
{
    // The design size where the screen has room for it (the pages scroll otherwise: a small
    // screen, or a large scale factor), centred on the screen.
    const QScreen* s = screen();
    if (!s)
        return;
    const QRect room = s->availableGeometry();
    const QSize frame = frameGeometry().size() - geometry().size();
    // An empty difference means the window manager has not reported the frame yet, so the fixed
    // allowances stand in.
    const QSize decorations = frame.isEmpty() ? QSize(kFrameAllowance, kTitleAllowance) : frame;
    // For example, a 1366x728 available area minus 16x48 leaves 1350x680, so the window stays
    // 880x678. A 680-pixel-high area gives 880x632 instead. The result never goes below the
    // minimum size hint.
    resize(QSize(kDesignWidth, kDesignHeight)
               .boundedTo(room.size() - decorations)
               .expandedTo(minimumSizeHint()));
    QRect placed(QPoint(), frameGeometry().size().expandedTo(size()));
    placed.moveCenter(room.center());
    // The top-left corner is clamped so a window larger than the available area still starts at
    // its top-left.
    move(placed.topLeft().x() < room.left() ? room.left() : placed.left(),
         placed.top() < room.top() ? room.top() : placed.top());
}

void TForm1::FormShow()
{
    m_state.SmsModemReady = true;
    // Only English needs work here, because construction already set up the Chinese interface.
    if (m_state.isEnglish()) {
        applyWindowLanguage(true);
        // The English interface starts with its own choices of these two lists.
        m_form->setItemIndex(QStringLiteral("ComboBox_3"), 0);
        m_form->setItemIndex(QStringLiteral("ComboBoxSmsProtocol"), 1);
    }
    // The hint comes once the window stands, so that the user sees what it speaks of.
    if (m_state.isSerial())
        QTimer::singleShot(0, this,
                           [this] { runGuarded(m_prompter, [this] { showSearchHint(); }); });
}

void TForm1::applyWindowLanguage(bool english)
{
    setFont(windowFont(english));
    for (QMenu* menu : findChildren<QMenu*>())
        menu->setFont(font());
    FormBuilder::applyLanguage(*m_form, english);
    // The English interface has no device name fields; the Chinese one shows them for the user
    // protocol that has them.
    if (english)
        m_form->setVisible(QStringLiteral("PanelDeviceName"), false);
    else
        WindowRules::ApplyUserProtocol(*m_form);
    m_form->setVisible(QStringLiteral("MenuAbout"), ApplyBranding(m_state));
    setWindowTitle(WindowCaption(m_state));
    setStatus(StatusPanel::Company, m_state.CompanyText);
    if (m_state.isNetwork())
        setStatus(StatusPanel::Link, WindowRules::NetworkProtocolStatus(m_state));
}

void TForm1::setLanguage(bool english)
{
    const bool already = english ? m_state.isEnglish() : m_state.isChinese();
    // Choosing the language already in use only resets the entries' check marks to match the
    // state.
    if (already) {
        showInterfaceChoices();
        return;
    }
    m_state.Language = english ? QStringLiteral("EN") : QStringLiteral("CN");
    // Installs the new Qt translator and deletes the old one, which std::exchange hands back.
    delete std::exchange(m_qtTranslator, QtTranslations::installFor(m_state.Language, this));
    applyWindowLanguage(english);
    showInterfaceChoices();
    // Parts the window does not own, such as the frame monitor and the controller's dialogs,
    // relabel themselves on this signal.
    Q_EMIT languageChanged(english);
    PrivateProfile file(Settings::configPath(m_state.WorkDir));
    Settings::SaveLanguage(file, m_state);
}

void TForm1::MenuVerifyAfterSetClick()
{
    // Reads the entry's check state as it stands after the trigger, then saves it.
    m_state.VerifyAfterSet = m_form->checked(QStringLiteral("MenuVerifyAfterSet"));
    PrivateProfile file(Settings::configPath(m_state.WorkDir));
    Settings::SaveVerifyAfterSet(file, m_state);
}

void TForm1::showInterfaceChoices()
{
    m_form->setChecked(QStringLiteral("MenuLanguageCn"), m_state.isChinese());
    m_form->setChecked(QStringLiteral("MenuLanguageEn"), m_state.isEnglish());
    m_form->setChecked(QStringLiteral("MenuVerifyAfterSet"), m_state.VerifyAfterSet);
}

void TForm1::showSearchHint()
{
    m_prompter.information(m_state.pick(kSearchHintEn, kSearchHintCn));
}

void TForm1::FormClose()
{
    // FormClose can be reached more than once, but the settings are saved only the first time.
    if (m_closed)
        return;
    m_closed = true;
    runGuarded(m_prompter, [this] {
        PrivateProfile file(Settings::configPath(m_state.WorkDir));
        Settings::SaveSettings(file, m_state);
    });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    // Entering, moving over or asking for a tooltip on either watched button refreshes its text.
    if (type == QEvent::Enter || type == QEvent::MouseMove || type == QEvent::ToolTip) {
        if (watched->objectName() == QLatin1String("SpeedButtonSearch"))
            SpeedButtonSearchMouseMove();
        else if (watched->objectName() == QLatin1String("SpeedButtonExit"))
            SpeedButtonExitMouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::RadioButtonWorkModeClick()
{
    m_state.DeviceKind = m_form->checked(QStringLiteral("RadioButtonDtu")) ? 0 : 1;
    // The page that ApplyWorkMode names becomes current only if it is found and its tab is
    // visible.
    setCurrentPage(WindowRules::ApplyWorkMode(*m_form, m_state.DeviceKind, m_state.ShowJinWei));
}

void TForm1::ComboBox1Change()
{
    WindowRules::ApplyDeviceType(*m_form);
}

void TForm1::ComboBox7Change()
{
    WindowRules::ApplyUserProtocol(*m_form);
}

void TForm1::CheckBox4Click()
{
    WindowRules::ApplyMultiServerBox(*m_form);
}

void TForm1::CheckBox5Click()
{
    WindowRules::ApplyDataModeBox(*m_form);
}

void TForm1::SpeedButtonClearClick()
{
    clearLog();
    // The summary of a file's differences was in the log: their marks go with it.
    m_differenceMarks->clear();
}

void TForm1::SpeedButtonExitClick()
{
    // close() leads to closeEvent, which saves the settings through FormClose.
    close();
}

void TForm1::MenuComSettingClick()
{
    m_portDialog->exec();
}

void TForm1::MenuAboutClick()
{
    m_aboutBox->exec();
}

void TForm1::SpeedButtonSearchMouseMove()
{
    const QString name = QStringLiteral("SpeedButtonSearch");
    if (auto* button = qobject_cast<QWidget*>(m_form->object(name)))
        button->setToolTip(WindowRules::SearchHint(m_form->text(name), m_state.isEnglish()));
}

void TForm1::SpeedButtonExitMouseMove()
{
    m_form->setText(QStringLiteral("SpeedButtonExit"),
                    WindowRules::ExitCaption(m_state.isEnglish()));
}

void TForm1::setSearchPicture(ToolbarIcon picture)
{
    if (auto* button =
            qobject_cast<QAbstractButton*>(m_form->object(QStringLiteral("SpeedButtonSearch"))))
        button->setIcon(ToolbarIcons::icon(picture));
}

bool TForm1::setCurrentPage(const QString& page)
{
    auto* widget = qobject_cast<QWidget*>(m_form->object(page));
    const int index = widget ? m_pages->indexOf(widget) : -1;
    // Fails for an unknown name, an object that is not one of the pages, or a page whose tab is
    // hidden.
    if (index < 0 || !m_pages->isTabVisible(index))
        return false;
    m_pages->setCurrentIndex(index);
    return true;
}

QString TForm1::currentPage() const
{
    const QWidget* page = m_pages->currentWidget();
    return page ? page->objectName() : QString();
}

bool TForm1::aboutEntryVisible() const
{
    return m_form->visible(QStringLiteral("MenuAbout"));
}

void TForm1::setStatus(StatusPanel panel, const QString& text)
{
    // The raw text is kept for status(), while the panel gets a flattened copy.
    m_statusTexts[int(panel)] = text;
    // A status bar panel has one line: the line breaks of a text ("...!\r\nHardware:") show as
    // blanks there.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // This runs after the pairs are replaced, so "A!\r\nB" becomes "A! B" with one blank, not two.
    // A lone \r or \n also becomes a blank.
    shown.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_panels[int(panel)]->setText(shown);
    // What the panel cannot show (a long message on a narrow window) is there on hovering.
    m_panels[int(panel)]->setToolTip(shown);
}

QString TForm1::status(StatusPanel panel) const
{
    return m_statusTexts[int(panel)];
}

void TForm1::appendLog(const QString& line)
{
    m_log->appendPlainText(line);
}

void TForm1::clearLog()
{
    m_log->clear();
}

QStringList TForm1::logLines() const
{
    const QString all = m_log->toPlainText();
    // An empty log gives an empty list rather than one empty line, which is what split would give.
    return all.isEmpty() ? QStringList{} : all.split(QLatin1Char('\n'));
}
