/*
 * Makes and wires the device logic behind the main window: sockets and the relay connection, the
 * reply watch, port recovery, parameter operations and files, the search, the SMS sender, the
 * dialogs, the receive assembler and the reply dispatcher. Each object is handed references to
 * objects made before it. The assembler reaches the dispatcher, which is made after it, only
 * through a lambda that runs later. connectControls then ties each button and menu entry, found by
 * designer name, to a handler run through runGuarded, and the search and SMS timers to their Tick.
 * Serial mode starts the assembler, and network mode starts the relay.
 */
#include "app/MainController.h"

#include "app/DifferenceMarks.h"
#include "app/MainForm.h"
#include "app/Unit5.h"
#include "app/Unit_ChangeMode.h"
#include "app/Unit_Number.h"
#include "app/Unit_options.h"
#include "app/WidgetForm.h"
#include "core/Clock.h"
#include "core/FormCatalogue.h"
#include "core/GlobleVar.h"
#include "core/Guarded.h"
#include "net/QtClientSocket.h"
#include "net/QtDatagramSocket.h"
#include "net/RelayConnection.h"
#include "protocol/DeviceSearch.h"
#include "protocol/ModeSwitch.h"
#include "protocol/ParameterOperations.h"
#include "protocol/ReceiveAssembler.h"
#include "protocol/ReplyDispatcher.h"
#include "protocol/ReplyWatch.h"
#include "serial/PortRecovery.h"
#include "serial/SerialPortSession.h"
#include "sms/SmsSender.h"
#include "store/ParameterFileActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QTimer>
#include <functional>

MainController::MainController(ProgramState& state, TForm1& window, const IClock& clock)
    : QObject(&window)
    , m_state(state)
    , m_window(window)
{
    IFormView& form = window.form();
    SerialPortSession& serial = window.serialPort();
    m_tcp = new QtClientSocket(this);
    m_udp = new QtDatagramSocket(this);
    // The relay is given the state, the window, this controller as its reply sink, both sockets
    // and the heartbeat and online-check timers.
    m_relay =
        new RelayConnection({state, window, *this, *m_tcp, *m_udp, window.timer(TimerId::Heartbeat),
                             window.timer(TimerId::OnlineCheck)},
                            this);
    // The road of the settings: the serial port, or the relay connection.
    ILink& link = state.isNetwork() ? static_cast<ILink&>(*m_relay) : serial;
    m_watch = new ReplyWatch(state, window, clock, this);
    m_recovery = new PortRecovery(
        state, window.serialLibrary(), window, [this] { m_watch->abandon(); }, this);
    m_operations =
        std::make_unique<ParameterOperations>(state, form, window, link, serial, *m_watch);
    m_files = std::make_unique<ParameterFileActions>(state, form, window);
    m_search = new DeviceSearch(state, form, window, window.timer(TimerId::Search), serial, this);
    connect(m_search, &DeviceSearch::pictureChanged, &window, [&window](bool stop) {
        // stop true puts the Stop picture on the search button; false puts back the Search one.
        window.setSearchPicture(stop ? ToolbarIcon::Stop : ToolbarIcon::Search);
    });
    m_sms = new SmsSender(state, form, window, serial, window.timer(TimerId::SmsStep), this);
    m_networkDialog =
        new TForm5(state, window, window.prompter(), *m_relay, *m_operations, &window);
    // The relay gets its view only now, because that dialog itself needs the relay.
    m_relay->setView(*m_networkDialog);
    m_optionsDialog = new TForm_options(state, window.prompter(), &window);
    m_numberDialog = new TForm_Number(state, form, window.prompter(), &window);
    m_numberDialog->LoadAtStart();
    // The dispatch lambda reads m_dispatcher, which is still null at this point. It must not run
    // before the dispatcher is made below, which is why the assembler is started only at the end
    // of the constructor.
    m_assembler = new ReceiveAssembler(
        state, clock, window.serialLibrary(), serial,
        [this](const QByteArray& block) { m_dispatcher->DispatchReply(block); },
        [this] { m_watch->bytesArrived(); }, this);
    m_dispatcher = std::make_unique<ReplyDispatcher>(
        ReplyDispatcher::Context{state, form, window, *m_assembler, *m_search, *m_operations,
                                 serial, *m_networkDialog, *m_sms, *m_watch});
    m_changeMode = new TForm_ChangeMode(
        state, window.prompter(),
        [this, &serial](int mode) { SwitchMode(m_state, m_window, serial, *m_watch, mode); },
        &window);
    // Every handler refers to the objects made above, so this comes last.
    connectControls();

    // The serial line is listened to in serial mode; the timers of the settings, and the
    // connection at start in network mode.
    if (state.isSerial())
        m_assembler->start();
    // The timers are applied in either mode; only the start-up connection depends on network mode.
    m_relay->applyTimers();
    if (state.isNetwork())
        m_relay->StartUp();
}

MainController::~MainController()
{
    // The relay lets go of its sockets as it goes: it must go before them, which as earlier
    // children would be deleted first.
    delete m_relay;
}

// Blocks from the relay take the same path as serial ones, through the one dispatcher.
void MainController::DispatchReply(const QByteArray& block)
{
    m_dispatcher->DispatchReply(block);
}

void MainController::showFileDifferences()
{
    DeviceFileDifferences& lastRead = m_operations->lastRead();
    if (!lastRead.hasDevice())
        return; // nothing read yet: nothing to compare with
    const bool english = m_state.isEnglish();
    // Compares the form as the file left it with the values of the last device read.
    const QList<DeviceFileDifferences::Difference> differences =
        lastRead.compare(m_window.form(), english);
    m_window.differenceMarks().show(differences, english);
    // With 3 differences, the English summary reads "3 field(s) of the file differ from the
    // device's last read (marked)."
    const QString summary =
        differences.isEmpty()
            ? m_state.pick(QStringLiteral("The file holds what the device gave in its last read."),
                           QStringLiteral("文件与设备上次读取的参数相同。"))
            : m_state
                  .pick(QStringLiteral("%1 field(s) of the file differ from the device's last "
                                       "read (marked)."),
                        QStringLiteral("文件中有 %1 个字段与设备上次读取的不同（已标出）。"))
                  .arg(differences.size());
    m_window.setStatus(StatusPanel::Operation, summary);
    m_window.appendLog(summary);
    for (const DeviceFileDifferences::Difference& d : differences) {
        // A field with no message name is shown by its own name instead.
        const QString name = FormCatalogue::messageName(d.field, english);
        m_window.appendLog(m_state
                               .pick(QStringLiteral("%1: device \"%2\", file \"%3\""),
                                     QStringLiteral("%1：设备“%2”，文件“%3”"))
                               .arg(name.isEmpty() ? d.field : name, d.device, d.file));
    }
}

void MainController::showNetworkDialog()
{
    // Modeless: the main window stays usable while it is open.
    m_networkDialog->show();
    m_networkDialog->raise();
    m_networkDialog->activateWindow();
}

void MainController::connectControls()
{
    using Handler = std::function<void()>;
    ParameterOperations& ops = *m_operations;
    // Each control's action, by designer name.
    const std::pair<const char*, Handler> actions[] = {
        {"SpeedButtonSearch",
         [this] {
             m_search->ToggleSearch();
         }},
        {"MenuSearch",
         [this] {
             m_search->ToggleSearch();
         }},
        {"SpeedButton4",
         [&ops] {
             ops.SetGroup(1);
         }},
        {"SpeedButton6",
         [&ops] {
             ops.SetGroup(2);
         }},
        {"SpeedButton7",
         [&ops] {
             ops.SetGroup(3);
         }},
        {"SpeedButton16",
         [&ops] {
             ops.SetGroup(4);
         }},
        {"SpeedButton18",
         [&ops] {
             ops.SetGroup(5);
         }},
        {"SpeedButton19",
         [&ops] {
             ops.SetGroup(6);
         }},
        {"SpeedButton22",
         [&ops] {
             ops.SetGroup(7);
         }},
        {"SpeedButton9",
         [&ops] {
             ops.ReadAll();
         }},
        {"N12",
         [&ops] {
             ops.ReadAll();
         }},
        {"SpeedButton20",
         [&ops] {
             ops.ReadBackupNumbers();
         }},
        {"SpeedButton21",
         [&ops] {
             ops.ReadIoAlarm();
         }},
        {"N11",
         [&ops] {
             ops.Restore();
         }},
        {"SpeedButton3",
         [&ops] {
             ops.Restart();
         }},
        {"SpeedButton8",
         [&ops] {
             ops.Restart();
         }},
        {"SpeedButton10",
         [&ops] {
             ops.Restart();
         }},
        {"SpeedButton23",
         [&ops] {
             ops.Restart();
         }},
        {"SpeedButton11",
         [&ops] {
             ops.SetSmsModemGroup(1);
         }},
        {"SpeedButton14",
         [&ops] {
             ops.SetSmsModemGroup(2);
         }},
        {"SpeedButton15",
         [&ops] {
             ops.SetSmsModemGroup(3);
         }},
        {"SpeedButton12",
         [&ops] {
             ops.RestartSmsModem();
         }},
        {"MenuSaveParams",
         [this] {
             m_files->SaveParameters();
         }},
        {"MenuGetParams",
         [this] {
             if (m_files->GetParameters())
                 showFileDifferences();
         }},
        {"MenuSaveAs",
         [this] {
             m_files->SaveAs();
         }},
        {"MenuLoadFile",
         [this] {
             if (m_files->LoadFile())
                 showFileDifferences();
         }},
        {"MenuChangeMode",
         [this] {
             m_changeMode->exec();
         }},
        {"ButtonSmsSend",
         [this] {
             m_sms->Send();
         }},
        {"ButtonSmsStop",
         [this] {
             m_sms->Stop();
         }},
        {"ButtonNumberEdit",
         [this] {
             m_numberDialog->exec();
         }},
        {"MenuNetwork",
         [this] {
             showNetworkDialog();
         }},
        {"MenuOptions",
         [this] {
             m_optionsDialog->exec();
         }},
        {"SpeedButtonOptions",
         [this] {
             m_optionsDialog->exec();
         }},
    };
    for (const auto& action : actions) {
        const char* name = action.first;
        const Handler& handler = action.second;
        QObject* control = m_window.widgetForm().object(QLatin1String(name));
        // The handler is captured by value, because the actions array ends with this function
        // while the connections live on.
        const auto guarded = [this, handler] {
            runGuarded(m_window.prompter(), handler);
        };
        // Buttons connect through clicked and menu entries through triggered. A name that is found
        // as neither gets only a warning and stays unconnected.
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            connect(button, &QAbstractButton::clicked, this, guarded);
        else if (auto* entry = qobject_cast<QAction*>(control))
            connect(entry, &QAction::triggered, this, guarded);
        else
            qWarning("no control %s to connect", name);
    }
    // A language switch reaches what the window does not own: the search's captions, which
    // follow its state, and the network dialog, which may be open (the others are modal).
    connect(&m_window, &TForm1::languageChanged, this, [this] {
        m_search->showCaptions();
        // Only an open network dialog is relabelled here.
        if (m_networkDialog->isVisible())
            m_networkDialog->applyLanguage();
    });
    // Timer ticks also run through runGuarded, just like the controls.
    connect(&m_window.timer(TimerId::Search), &QTimer::timeout, this,
            [this] { runGuarded(m_window.prompter(), [this] { m_search->Tick(); }); });
    connect(&m_window.timer(TimerId::SmsStep), &QTimer::timeout, this,
            [this] { runGuarded(m_window.prompter(), [this] { m_sms->Tick(); }); });
}
