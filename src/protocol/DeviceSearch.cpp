/*
 * Runs the repeated search for a device over the serial port. Start sets the line to the chosen
 * baud rate with fixed data, stop and parity positions, reopens the port and, after a pause,
 * starts the caller's loop timer. While that timer is active the search counts as running, and
 * each Tick sends a ten-byte probe and advances the dot progress. A failed open, a closed port, a
 * failed send or Stop ends the loop. The search also keeps state in the shared ProgramState:
 * CurrentOperation, SearchStep and SmsModemReady.
 */
#include "protocol/DeviceSearch.h"

#include "core/Feedback.h"
#include "core/FormView.h"
#include "core/GlobleVar.h"
#include "serial/SerialPortSession.h"

#include <QTimer>

namespace {
const QString kButton = QStringLiteral("SpeedButtonSearch");
const QString kMenu = QStringLiteral("MenuSearch");
constexpr int kDataBits8 = 3; // positions in the port dialog's lists
constexpr int kStopBits1 = 0;
constexpr int kParityNone = 0;
} // namespace

DeviceSearch::DeviceSearch(ProgramState& state, IFormView& form, IFeedback& feedback,
                           QTimer& loopTimer, SerialPortSession& port, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_form(form)
    , m_feedback(feedback)
    , m_loop(loopTimer)
    , m_port(port)
{
    // The interval is set once here; the timer belongs to the caller, and this class only starts
    // and stops it.
    m_loop.setInterval(kTickMs);
    connect(&m_port, &SerialPortSession::openFailed, this, &DeviceSearch::portFailedToOpen);
    // A port closed from anywhere stops the loop and shows the idle picture; the button and menu
    // captions are not reset here.
    connect(&m_port, &SerialPortSession::closed, this, [this] {
        stopLoop();
        Q_EMIT pictureChanged(false);
    });
}

void DeviceSearch::portFailedToOpen()
{
    // Every failed open ends the search: idle captions, "Search DTU Fail!", no loop.
    m_form.setText(kButton, m_state.pick(QStringLiteral("Search"), QStringLiteral("搜索")));
    m_form.setText(kMenu, m_state.pick(QStringLiteral("Star Search"), QStringLiteral("启动搜索")));
    m_feedback.setStatus(StatusPanel::Operation, m_state.pick(QStringLiteral("Search DTU Fail!"),
                                                              QStringLiteral("正在搜索DTU失败！")));
    stopLoop();
    Q_EMIT pictureChanged(false);
}

bool DeviceSearch::running() const
{
    return m_loop.isActive();
}

void DeviceSearch::ToggleSearch()
{
    if (m_starting)
        return; // the start is under way; its pause ends in a moment
    if (running())
        Stop();
    else
        Start();
}

void DeviceSearch::Start()
{
    // The port is closed and opened again after the settings are chosen, so every search begins
    // with a fresh open.
    m_port.selectLineSettings(m_state.BaudIndex, kDataBits8, kStopBits1, kParityNone);
    m_port.Close();
    m_port.Open();
    // The device needs a moment after the port opens; the window stays responsive meanwhile.
    m_starting = true;
    // m_starting stays true until finishStart runs, so ToggleSearch ignores clicks and
    // showCaptions keeps the searching captions during the pause.
    QTimer::singleShot(kStartPauseMs, this, &DeviceSearch::finishStart);
}

void DeviceSearch::finishStart()
{
    m_starting = false;
    m_loop.start();
    setWorkModeChoicesEnabled(false);
    m_state.CurrentOperation = QStringLiteral("Search");
    setCaptions(true);
    // SmsModemReady is false for as long as the search runs; Stop sets it back to true.
    m_state.SmsModemReady = false;
}

void DeviceSearch::Stop()
{
    m_loop.stop();
    setWorkModeChoicesEnabled(true);
    setCaptions(false);
    m_feedback.setStatus(StatusPanel::Operation, m_state.pick(QStringLiteral("Search be stopped！"),
                                                              QStringLiteral("搜索停止！")));
    m_state.SmsModemReady = true;
}

void DeviceSearch::Tick()
{
    if (!m_state.PortOpened) {
        setCaptions(false);
        m_feedback.setStatus(
            StatusPanel::Operation,
            m_state.pick(QStringLiteral("Search be stopped！"), QStringLiteral("搜索停止！")));
        setWorkModeChoicesEnabled(true);
        m_loop.stop();
        return;
    }
    // SearchStep runs from 1 to 30 and wraps, so 30 becomes 1.
    m_state.SearchStep = m_state.SearchStep + 1 > 30 ? 1 : m_state.SearchStep + 1;
    const QString progress = dots(m_state.SearchStep);
    setWorkModeChoicesEnabled(false);
    m_state.CurrentOperation = QStringLiteral("Search");
    // The probe follows the work-mode radio button on every tick, which is why the work-mode
    // choices stay disabled while searching.
    const bool dtu = m_form.checked(QStringLiteral("RadioButtonDtu"));
    if (m_port.SendSerialFrame(searchFrame(dtu))) {
        m_feedback.setStatus(StatusPanel::Operation, m_state.pick(QStringLiteral("Searching DTU"),
                                                                  QStringLiteral("正在搜索DTU")) +
                                                         progress);
        m_form.setText(kButton, m_state.pick(QStringLiteral("Stop"), QStringLiteral("停止")));
    } else {
        // The menu entry, the picture and SmsModemReady stay as they were.
        m_feedback.setStatus(
            StatusPanel::Operation,
            m_state.pick(QStringLiteral("Search DTU Fail!"), QStringLiteral("搜索DTU失败！")));
        m_form.setText(kButton, m_state.pick(QStringLiteral("Search"), QStringLiteral("搜索")));
        m_loop.stop();
        setWorkModeChoicesEnabled(true);
    }
}

void DeviceSearch::stopLoop()
{
    m_loop.stop();
}

void DeviceSearch::showIdle()
{
    setCaptions(false);
}

void DeviceSearch::showCaptions()
{
    // During the start pause the loop is not yet active, so m_starting is what keeps the searching
    // captions shown.
    setCaptions(running() || m_starting);
}

void DeviceSearch::setCaptions(bool searching)
{
    if (searching) {
        m_form.setText(kButton, m_state.pick(QStringLiteral("Stop"), QStringLiteral("停止")));
        m_form.setText(kMenu,
                       m_state.pick(QStringLiteral("Stop Search"), QStringLiteral("停止搜索")));
    } else {
        m_form.setText(kButton, m_state.pick(QStringLiteral("Search"), QStringLiteral("搜索")));
        m_form.setText(kMenu,
                       m_state.pick(QStringLiteral("Star Search"), QStringLiteral("启动搜索")));
    }
    // The picture follows the captions on every change.
    Q_EMIT pictureChanged(searching);
}

void DeviceSearch::setWorkModeChoicesEnabled(bool enabled)
{
    m_form.setEnabled(QStringLiteral("RadioButtonDtu"), enabled);
    m_form.setEnabled(QStringLiteral("RadioButtonSmsModem"), enabled);
}

QByteArray DeviceSearch::searchFrame(bool dtu)
{
    return QByteArray(10, dtu ? char(0xAA) : char(0xBB));
}

QString DeviceSearch::dots(int step)
{
    // One dot per five steps, at least one and at most six. Step 1 gives one dot, step 12 gives 11
    // / 5 + 1 = 3, and steps 26 to 30 give six.
    const int count = step < 1 ? 1 : std::min((step - 1) / 5 + 1, 6);
    return QString(count, QLatin1Char('.'));
}
