#include "app/MainForm.h"

#include "app/Branding.h"
#include "app/Clock.h"
#include "app/GlobleVar.h"
#include "app/Guarded.h"
#include "serial/SerialLibrary.h"
#include "serial/commfunction.h"
#include "store/PrivateProfile.h"
#include "store/Settings.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTimer>

namespace {
constexpr std::array kBaudCodes{sio::kB300,   sio::kB600,   sio::kB1200,  sio::kB2400,
                                sio::kB4800,  sio::kB9600,  sio::kB19200, sio::kB38400,
                                sio::kB57600, sio::kB115200};
}

TForm1::TForm1(ProgramState& state, ISerialLibrary& serial, IPrompter& prompter,
               const IClock& clock, QWidget* parent)
    : QMainWindow(parent)
    , m_state(state)
    , m_serial(serial)
    , m_prompter(prompter)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("Form1"));
    resize(880, 678);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("Memo1"));
    m_log->setReadOnly(true);
    setCentralWidget(m_log);

    static constexpr int kWidths[] = {250, 160, 0};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        if (kWidths[i] > 0) {
            m_panels[i]->setFixedWidth(kWidths[i]);
            statusBar()->addWidget(m_panels[i]);
        } else {
            statusBar()->addWidget(m_panels[i], 1);
        }
    }

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(20);

    FormCreate();
    openPortAtStart();
}

TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    m_state.WorkDir = QDir::currentPath();
    Settings::LoadSettings(PrivateProfile(Settings::configPath(m_state.WorkDir)), m_state);
    if (m_state.isSerial())
        m_timer1->start();
    else
        m_timer1->stop();
    m_aboutVisible = ApplyBranding(m_state);
    setWindowTitle(WindowCaption(m_state));
    m_commFun = std::make_unique<TCommFun>(m_serial, m_prompter);
    m_state.CommFun = m_commFun.get();
    m_state.IdleGap = 133;
    setStatus(StatusPanel::Company, m_state.CompanyText);
}

void TForm1::openPortAtStart()
{
    if (!m_state.isSerial())
        return;
    if (m_state.BaudIndex < 0 || m_state.BaudIndex > 9)
        m_state.BaudIndex = 9;
    m_state.BaudCode = kBaudCodes[size_t(m_state.BaudIndex)];
    m_state.ParityCode = sio::kParityNone;
    m_state.DataBitsCode = sio::kBits8;
    m_state.StopBitsCode = sio::kStop1;
    m_state.PortOpened = m_commFun->SerialOpen(m_state.PortNumber);
    if (m_state.PortOpened)
        m_commFun->SerialConfigure(m_state.PortNumber, m_state.BaudCode, m_state.ParityCode,
                                   m_state.StopBitsCode, m_state.DataBitsCode);
}

void TForm1::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    m_state.CommFun = nullptr;
    m_commFun.reset();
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

void TForm1::setStatus(StatusPanel panel, const QString& text)
{
    m_panels[int(panel)]->setText(text);
}

QString TForm1::status(StatusPanel panel) const
{
    return m_panels[int(panel)]->text();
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
    return all.isEmpty() ? QStringList{} : all.split(QLatin1Char('\n'));
}
