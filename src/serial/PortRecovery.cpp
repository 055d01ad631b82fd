/*
 * Watches for the serial library reporting a lost port through the line observer registered in the
 * constructor. portLost clears the port's open marks and tells the link panel, the operation panel
 * and the log. It then ends the waiting operation through the callback and starts a repeating
 * timer. Each tick runs retry, which stops quietly once the user has opened a port or chosen
 * another number. Otherwise retry tries the library's open directly; on success it reapplies the
 * line codes held in the program state, puts back the saved link text and reports that the device
 * is back.
 */
#include "serial/PortRecovery.h"

#include "core/Feedback.h"
#include "core/GlobleVar.h"

PortRecovery::PortRecovery(ProgramState& state, ISerialLibrary& library, IFeedback& feedback,
                           std::function<void()> operationEnded, QObject* parent)
    : QObject(parent)
    , m_state(state)
    , m_library(library)
    , m_feedback(feedback)
    , m_operationEnded(std::move(operationEnded))
{
    // The timer repeats at this interval until retry stops it, so one loss means one look per
    // second.
    m_timer.setInterval(kRetryMs);
    connect(&m_timer, &QTimer::timeout, this, &PortRecovery::retry);
    m_library.setLineObserver(this);
}

PortRecovery::~PortRecovery()
{
    // Clearing the observer here pairs with the registration in the constructor, so the library
    // keeps no pointer to this object after it is gone.
    m_library.setLineObserver(nullptr);
}

QString PortRecovery::lostText(bool english, int port, const QString& device)
{
    return english ? QStringLiteral("COM%1 closed: the device is gone (%2)").arg(port).arg(device)
                   : QStringLiteral("COM%1已关闭：设备已断开（%2）").arg(port).arg(device);
}

QString PortRecovery::backText(bool english, int port, const QString& device)
{
    return english
               ? QStringLiteral("COM%1 opened again: the device is back (%2)").arg(port).arg(device)
               : QStringLiteral("COM%1已重新打开：设备已恢复连接（%2）").arg(port).arg(device);
}

void PortRecovery::portLost(int port, const QString& device, const QString& reason)
{
    Q_UNUSED(reason);
    if (port < 1 || port > kPortCount)
        return;
    // The open mark is cleared for any lost port in range, before the current-port check.
    m_state.OpenedPortTable[size_t(port - 1)] = false;
    if (port != m_state.PortNumber)
        return; // a port the tool had left behind: nothing waits on it
    m_state.PortOpened = false;
    m_port = port;
    // Kept before the loss text overwrites the link panel; retry shows it again once the port is
    // back.
    m_linkStatus = m_feedback.status(StatusPanel::Link);
    const QString text = lostText(m_state.isEnglish(), port, device);
    m_feedback.setStatus(StatusPanel::Link, text);
    m_feedback.setStatus(StatusPanel::Operation, text);
    m_feedback.appendLog(text);
    if (m_operationEnded)
        m_operationEnded();
    m_timer.start();
}

void PortRecovery::retry()
{
    // The user opened a port meanwhile (the port dialog, a search): that one counts now.
    if (m_state.PortOpened || m_state.PortNumber != m_port) {
        m_timer.stop();
        return;
    }
    // Straight to the library: a device still away is no failure to show in a box.
    if (m_library.sio_open(m_port) != sio::kOk)
        return;
    // The timer stops as soon as the open succeeds; the baud, parity, stop and data bit codes are
    // the ones the program state still holds.
    m_timer.stop();
    (void)m_library.sio_ioctl(m_port, m_state.BaudCode,
                              m_state.ParityCode | m_state.StopBitsCode | m_state.DataBitsCode);
    m_state.PortOpened = true;
    m_state.OpenedPortTable[size_t(m_port - 1)] = true;
    m_feedback.setStatus(StatusPanel::Link, m_linkStatus);
    const QString text = backText(m_state.isEnglish(), m_port, m_library.deviceName(m_port));
    m_feedback.setStatus(StatusPanel::Operation, text);
    m_feedback.appendLog(text);
}
