#pragma once
// MainForm: TForm1, the tool's main window. It builds and lays out the controls from the form
// catalogue, applies the window's own rules and the language, owns the timers, the dialogs and
// CommFun, and routes events to the logic.

#include "app/ToolbarIcons.h"
#include "core/Feedback.h"

#include <QMainWindow>
#include <memory>

class DifferenceMarks;
class FrameMonitorDock;
class IClock;
class MainController;
class IFormView;
class IPrompter;
class ISerialLibrary;
class QLabel;
class QPlainTextEdit;
class QTabWidget;
class QTimer;
class QTranslator;
class SerialPortSession;
class TForm3;
class TfrmPortSet;
class WidgetForm;
struct ProgramState;

// The main window's timers, Timer2 .. Timer5. (The serial line needs no poll timer: the port
// says when bytes come in.)
enum class TimerId
{
    Search = 2,      // the search loop, 300 ms
    Heartbeat = 3,   // the heartbeat to the relay
    OnlineCheck = 4, // the online check through the relay
    SmsStep = 5,     // the next message of a group sending
};

class TForm1 : public QMainWindow, public IFeedback
{
    Q_OBJECT
public:
    TForm1(ProgramState& state, ISerialLibrary& serial, IPrompter& prompter, const IClock& clock,
           QWidget* parent = nullptr);
    ~TForm1() override;

    // IFeedback
    void setStatus(StatusPanel panel, const QString& text) override;
    [[nodiscard]] QString status(StatusPanel panel) const override;
    void appendLog(const QString& line) override;
    void clearLog() override;
    [[nodiscard]] QStringList logLines() const override;
    [[nodiscard]] IPrompter& prompter() override { return m_prompter; }

    // The controls by designer name, for the logic.
    [[nodiscard]] IFormView& form();
    [[nodiscard]] WidgetForm& widgetForm() { return *m_form; }
    // The device logic behind the buttons, menu entries and timers.
    [[nodiscard]] MainController& controller() { return *m_controller; }
    [[nodiscard]] TfrmPortSet& portDialog() { return *m_portDialog; }
    [[nodiscard]] SerialPortSession& serialPort() { return *m_serialPort; }
    [[nodiscard]] ISerialLibrary& serialLibrary() { return m_serial; }
    [[nodiscard]] TForm3& aboutBox() { return *m_aboutBox; }
    // View › Frame Monitor: every frame of both roads.
    [[nodiscard]] FrameMonitorDock& frameMonitor() { return *m_frameMonitor; }
    // The fields a parameter file holds otherwise than the device's last read.
    [[nodiscard]] DifferenceMarks& differenceMarks() { return *m_differenceMarks; }

    // The timers, also findable by their names ("Timer2" ...).
    [[nodiscard]] QTimer& timer(TimerId id) const { return *m_timers[int(id) - kFirstTimer]; }
    [[nodiscard]] bool aboutEntryVisible() const;

    // The search button's picture: the search picture while idle, the stop picture while a
    // search runs.
    void setSearchPicture(ToolbarIcon picture);
    // Brings a page into view (its designer name, "TabSheetLocal" ...); false for a hidden page.
    bool setCurrentPage(const QString& page);
    [[nodiscard]] QString currentPage() const;

    // Settings › Language: switches the whole interface at once and keeps the choice in
    // Config.ini. The window's own texts change here; the rest follows languageChanged.
    void setLanguage(bool english);

Q_SIGNALS:
    void languageChanged(bool english);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createTimers();
    void connectControls();
    void FormCreate();
    void arrangeForSettings();
    void FormShow();
    void fitToScreen();
    void FormClose();
    void showSearchHint();
    // Fonts, captions, lists, limits, title and the rules that differ between the languages.
    void applyWindowLanguage(bool english);
    void showInterfaceChoices();
    void MenuVerifyAfterSetClick();

    // The window's own rules, each on the user's signal.
    void RadioButtonWorkModeClick();
    void ComboBox1Change();
    void ComboBox7Change();
    void CheckBox4Click();
    void CheckBox5Click();
    void SpeedButtonClearClick();
    void SpeedButtonExitClick();
    void MenuComSettingClick();
    void MenuAboutClick();
    void SpeedButtonSearchMouseMove();
    void SpeedButtonExitMouseMove();

    ProgramState& m_state;
    ISerialLibrary& m_serial;
    IPrompter& m_prompter;
    const IClock& m_clock;
    std::unique_ptr<WidgetForm> m_form;
    bool m_shown = false;
    bool m_closed = false;

    static constexpr int kFirstTimer = int(TimerId::Search);
    QTimer* m_timers[4] = {};
    QLabel* m_panels[3] = {};
    QTabWidget* m_pages = nullptr;
    QPlainTextEdit* m_log = nullptr;
    SerialPortSession* m_serialPort = nullptr;
    TfrmPortSet* m_portDialog = nullptr;
    TForm3* m_aboutBox = nullptr;
    MainController* m_controller = nullptr;
    FrameMonitorDock* m_frameMonitor = nullptr;
    DifferenceMarks* m_differenceMarks = nullptr; // child QObject
    QTranslator* m_qtTranslator = nullptr; // Qt's own Chinese texts, while the interface is Chinese
    QString m_statusTexts[3];              // as written; the panels show them on one line
};
