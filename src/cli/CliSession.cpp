/*
 * Runs one command-line request as a queue of steps over the protocol objects of the window, with
 * an internal form model m_form in place of its controls. plan() fills the queue before the port
 * opens, and runNext() runs the steps one at a time. A step that waits for the device ends in
 * look() once CliFeedback holds an information or question box and the reply watch is no longer
 * waiting. A warning or error box, a give-up of the watch, or the search time limit ends the
 * session early. The frame tap counts the frames sent in each step, which separates refusals by
 * the tool's own checks (code 1) from the device's (code 2). finish() acts only once and emits
 * finished with the exit code.
 */
#include "cli/CliSession.h"

#include "cli/CliFeedback.h"
#include "cli/ParameterExport.h"
#include "core/GlobleVar.h"
#include "core/NetworkView.h"
#include "core/OperationError.h"
#include "core/SmsReplyHandler.h"
#include "protocol/DeviceSearch.h"
#include "protocol/ModeSwitch.h"
#include "protocol/ParameterOperations.h"
#include "protocol/ReceiveAssembler.h"
#include "protocol/ReplyDispatcher.h"
#include "protocol/ReplyWatch.h"
#include "serial/SerialLibrary.h"
#include "serial/SerialPortSession.h"
#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <QFileInfo>
#include <QTextStream>

// What the dispatcher may hand to the network dialog or the SMS page: the CLI has neither, and a
// DTU on the serial line sends nothing for them.
struct CliSession::Quiet final : ISmsReplyHandler
{
    // SMS replies are dropped.
    void handleSmsReply(const QByteArray&) override {}
    NullNetworkView network;
};

// The assembler's callbacks use m_dispatcher, which is made only after them. They are not called
// before start() opens the port and starts the assembler, by which time the dispatcher exists.
CliSession::CliSession(const CliRequest& request, ProgramState& state, ISerialLibrary& serial,
                       const IClock& clock, QTextStream& messages, QTextStream& data,
                       QObject* parent)
    : QObject(parent)
    , m_request(request)
    , m_state(state)
    , m_data(data)
    , m_quiet(std::make_unique<Quiet>())
{
    m_state.Language = request.english ? QStringLiteral("EN") : QStringLiteral("CN");
    m_state.Link = LinkKind::Com;
    m_state.DeviceKind = 0;
    m_state.BaudIndex = request.baudIndex;
    m_state.VerifyAfterSet = request.verify;
    // The work-mode choice of the window: the search looks for a DTU.
    m_form.setChecked(QStringLiteral("RadioButtonDtu"), true);

    // These objects are parented to the session, so Qt deletes them with it; the operations and
    // the dispatcher are owned through unique_ptr.
    m_feedback = new CliFeedback(messages, request.quiet, this);
    m_port = new SerialPortSession(m_state, serial, *m_feedback, this);
    m_port->setFrameTap(this);
    m_watch = new ReplyWatch(m_state, *m_feedback, clock, this);
    m_operations = std::make_unique<ParameterOperations>(m_state, m_form, *m_feedback, *m_port,
                                                         *m_port, *m_watch);
    m_search = new DeviceSearch(m_state, m_form, *m_feedback, m_searchLoop, *m_port, this);
    // The search advances one Tick every kTickMs while m_searchLoop runs.
    m_searchLoop.setInterval(DeviceSearch::kTickMs);
    connect(&m_searchLoop, &QTimer::timeout, m_search, &DeviceSearch::Tick);
    m_assembler = new ReceiveAssembler(
        m_state, clock, serial, *m_port,
        [this](const QByteArray& block) { m_dispatcher->DispatchReply(block); },
        [this] { m_watch->bytesArrived(); }, this);
    m_dispatcher = std::make_unique<ReplyDispatcher>(
        ReplyDispatcher::Context{m_state, m_form, *m_feedback, *m_assembler, *m_search,
                                 *m_operations, *m_port, m_quiet->network, *m_quiet, *m_watch});

    // Whatever told the user, the session looks at it once the dispatcher is done with it.
    connect(m_feedback, &CliFeedback::told, this,
            [this] { QMetaObject::invokeMethod(this, &CliSession::look, Qt::QueuedConnection); });
    // Only noted here; the next call to look() ends the session with code 2.
    connect(m_watch, &ReplyWatch::gaveUp, this, [this] { m_gaveUp = true; });
    // The versions are the search's data.
    connect(m_search, &DeviceSearch::found, this,
            [this](const QString& hardware, const QString& software) {
                // The versions go to the data stream, not to the messages.
                m_data << "hardware=" << hardware << "\nsoftware=" << software << Qt::endl;
            });
    // Armed when the search step starts, and stopped when that step is answered or the session
    // ends.
    m_searchLimit.setSingleShot(true);
    connect(&m_searchLimit, &QTimer::timeout, this, [this] {
        m_search->Stop();
        finish(2, pick("No DTU answered the search within %1 s: switch it on while the search "
                       "runs.",
                       "%1 秒内没有DTU应答搜索：请在搜索进行时给DTU上电。")
                      .arg(m_request.timeoutSeconds));
    });
}

CliSession::~CliSession() = default;

// "COM3" or "com3" gives number 3 and the Settings and system-port lookup. "COM0", "COMx" or a
// number above kPortCount gives 0. Any other text is a device path: number 1, resolved to that
// path with no system ports listed.
PortResolver CliSession::portResolver(const QString& port, const QString& workDir, int& number)
{
    if (port.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        bool ok = false;
        number = port.mid(3).toInt(&ok);
        if (!ok || number < 1 || number > kPortCount)
            number = 0;
        return PortResolver([workDir](int n) { return Settings::SerialPortKey(workDir, n); },
                            &PortResolver::listSystemPorts);
    }
    number = 1;
    return PortResolver([port](int) { return port; },
                        [] { return QList<PortResolver::SystemPort>{}; });
}

QString CliSession::pick(const char* en, const char* cn) const
{
    return QString::fromUtf8(m_state.isEnglish() ? en : cn);
}

// Only sent frames count; runNext() sets the count back to zero at each step.
void CliSession::frame(FrameDirection direction, FrameRoad, int, const QByteArray&)
{
    if (direction == FrameDirection::Send)
        ++m_sentInStep;
}

void CliSession::start()
{
    // The first step waits for the event loop: finished never comes from within start().
    QMetaObject::invokeMethod(
        this,
        [this] {
            try {
                // plan() can finish the session itself, for example over an unreadable file. The
                // check below then returns before any port is opened.
                plan();
            } catch (const OperationError& e) {
                finish(3, e.message());
                return;
            }
            if (m_finished)
                return;
            m_port->start();
            // The port's result is read from the shared state, not from a return value.
            if (!m_state.PortOpened) {
                finish(3, pick("The port %1 could not be opened.", "无法打开串口%1。")
                              .arg(m_request.port));
                return;
            }
            m_assembler->start();
            runNext();
        },
        Qt::QueuedConnection);
}

// Steps only capture what they need; they run later, one per runNext(), in the order pushed here.
void CliSession::plan()
{
    ParameterOperations& ops = *m_operations;
    // A step that is one button of the window: it waits for the device's answer.
    const auto operation = [this, &ops](void (ParameterOperations::*button)()) {
        // Steps given false run and move straight on; all other steps wait for look() to move them
        // on.
        m_steps.push_back({[&ops, button] {
            (ops.*button)();
        }});
    };
    // Read All, then the pages it leaves to buttons of their own.
    const auto reads = [&operation](bool backupNumbers, bool ioAlarm) {
        operation(&ParameterOperations::ReadAll);
        if (backupNumbers)
            operation(&ParameterOperations::ReadBackupNumbers);
        if (ioAlarm)
            operation(&ParameterOperations::ReadIoAlarm);
    };
    switch (m_request.command) {
    case CliCommand::Search:
        // The time limit starts together with the search, so it measures from the first tick.
        m_steps.push_back({[this] {
            m_search->Start();
            m_searchLimit.start(m_request.timeoutSeconds * 1000);
        }});
        break;
    case CliCommand::Read:
        reads(true, true);
        m_steps.push_back({[this] { writeParameters(); }, false});
        break;
    case CliCommand::Write: {
        // The file is read while planning, so a missing or unreadable file ends the session with 3
        // before the port opens.
        const PrivateProfile file(m_request.file);
        if (file.status() != PrivateProfile::Status::Read) {
            const QString why = file.status() == PrivateProfile::Status::Unreadable
                                    ? file.problem()
                                    : pick("there is no such file", "没有这个文件");
            finish(3, pick("Unable to read %1: %2", "无法读取%1：%2")
                          .arg(QFileInfo(m_request.file).absoluteFilePath(), why));
            return;
        }
        ParameterExport::Load(m_form, file);
        const QStringList missing = ParameterExport::Missing(file, m_request.groups);
        if (missing.isEmpty()) {
            // Everything is in the file: its checks run before anything goes out.
            for (const int group : std::as_const(m_request.groups)) {
                // A failed check ends the session with 1, and nothing has been sent at this point.
                if (!ops.CheckGroup(group)) {
                    finish(1);
                    return;
                }
            }
        } else {
            // What the file lacks keeps the DTU's own values: they are read first, then the file
            // goes over them, and the checks run with the sets.
            m_feedback->say(pick("%1 lacks %2 field(s) of these groups: the DTU's own values are "
                                 "read for them first.",
                                 "%1缺少这些参数组的 %2 个字段：先读取DTU自己的值。")
                                .arg(m_request.file)
                                .arg(missing.size()));
            // The backup numbers and the IO alarm are read only when groups 5 and 6 are to be set.
            // The file is then loaded again over the read values, so only the fields it lacks keep
            // the DTU's values.
            reads(m_request.groups.contains(5), m_request.groups.contains(6));
            const QString path = m_request.file;
            m_steps.push_back(
                {[this, path] { ParameterExport::Load(m_form, PrivateProfile(path)); }, false});
        }
        // One set step for each group, in the order given on the command line.
        for (const int group : std::as_const(m_request.groups))
            m_steps.push_back({[&ops, group] {
                ops.SetGroup(group);
            }});
        if (m_request.restart)
            operation(&ParameterOperations::Restart);
        break;
    }
    case CliCommand::Restore:
        if (!m_request.passwordFile.isEmpty()) {
            QFile in;
            // "-" reads stdin; otherwise the comma operator sets the file name and then opens it.
            const bool opened =
                m_request.passwordFile == QLatin1String("-")
                    ? in.open(stdin, QIODevice::ReadOnly)
                    : (in.setFileName(m_request.passwordFile), in.open(QIODevice::ReadOnly));
            if (!opened) {
                finish(3, pick("Unable to read %1: %2", "无法读取%1：%2")
                              .arg(m_request.passwordFile, in.errorString()));
                return;
            }
            // Only the first line is used, trimmed. Without --password-file the password stays
            // empty, and the check in runNext() reports the silent refusal.
            m_feedback->setPassword(QString::fromUtf8(in.readLine()).trimmed());
        }
        operation(&ParameterOperations::Restore);
        break;
    case CliCommand::Restart:
        operation(&ParameterOperations::Restart);
        break;
    case CliCommand::Mode:
        m_steps.push_back({[this] {
            SwitchMode(m_state, *m_feedback, *m_port, *m_watch, m_request.mode);
        }});
        break;
    }
}

void CliSession::runNext()
{
    if (m_finished)
        return;
    if (m_steps.empty()) {
        finish(0);
        return;
    }
    // The step's box count starts at the number of boxes already kept, so look() judges only what
    // this step added.
    const Step step = std::move(m_steps.front());
    m_steps.pop_front();
    m_inStep = step.waitsForTheDevice;
    m_gaveUp = false;
    m_sentInStep = 0;
    m_boxesAtStep = m_feedback->boxes().size();
    try {
        step.run();
    } catch (const OperationError& e) {
        finish(3, e.message());
        return;
    }
    if (!step.waitsForTheDevice) {
        // Queued so the next step starts from the event loop instead of nesting inside this one.
        QMetaObject::invokeMethod(this, &CliSession::runNext, Qt::QueuedConnection);
        return;
    }
    if (m_finished || !m_inStep)
        return;
    // A step that sent nothing and said nothing was turned down without a word (a password not
    // given or not accepted).
    if (m_sentInStep == 0 && m_feedback->boxes().size() == m_boxesAtStep && !m_search->running() &&
        !m_search->starting())
        finish(1, pick("Nothing was sent: the password is missing or wrong (--password-file).",
                       "没有发送：缺少密码或密码错误（--password-file）。"));
}

// Runs queued after each told signal. The first warning or error since the step began decides the
// exit code.
void CliSession::look()
{
    if (m_finished || !m_inStep)
        return;
    const QList<CliFeedback::Box>& boxes = m_feedback->boxes();
    bool answered = false;
    for (qsizetype i = m_boxesAtStep; i < boxes.size(); ++i) {
        switch (boxes[i].kind) {
        case CliFeedback::Kind::Warning:
        case CliFeedback::Kind::Error:
            // Before anything went out it was a check of the tool; after, the device's word.
            finish(m_sentInStep == 0 ? 1 : 2);
            return;
        case CliFeedback::Kind::Information:
        case CliFeedback::Kind::Question:
            answered = true;
            break;
        }
    }
    // Tested after the boxes, so a warning or error box takes precedence over a give-up.
    if (m_gaveUp) {
        finish(2);
        return;
    }
    // An answer moves the session on only when the watch expects no further reply, for example a
    // set that sent its frame and got its information box.
    if (answered && !m_watch->waiting()) {
        m_inStep = false;
        m_searchLimit.stop();
        runNext();
    }
}

void CliSession::writeParameters()
{
    // --json and --out may both be given; the JSON is written first.
    if (m_request.json)
        m_data << ParameterExport::Json(m_form) << Qt::flush;
    if (!m_request.out.isEmpty()) {
        PrivateProfile file(m_request.out);
        ParameterExport::Save(m_form, file); // OperationError: the step ends the session with 3
        m_feedback->say(pick("Parameters written to %1", "参数已写入%1")
                            .arg(QFileInfo(m_request.out).absoluteFilePath()));
    }
}

// Later calls do nothing, so the first reason and code stand. A reason is printed even under
// --quiet when the code is not 0, and the port is closed only if it was opened.
void CliSession::finish(int code, const QString& why)
{
    if (m_finished)
        return;
    m_finished = true;
    m_inStep = false;
    m_searchLimit.stop();
    m_searchLoop.stop();
    if (!why.isEmpty())
        m_feedback->say(why, code != 0);
    m_exitCode = code;
    if (m_state.PortOpened)
        m_port->Close();
    Q_EMIT finished(code);
}
