#include "PtySimulator.h"

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace dtusim {

PtySimulator::PtySimulator(QObject* parent)
    : QObject(parent)
    , m_queue([this](const QByteArray& piece) { writeMaster(piece); })
{
    connect(&m_device, &DeviceSimulator::transmit, &m_queue, &ReplyQueue::enqueue);

    char name[256] = {};
    termios line{};
    cfmakeraw(&line); // 8N1, no echo, no line editing: every byte passes as it is
    line.c_cflag |= CLOCAL | CREAD;
    if (openpty(&m_master, &m_slave, name, &line, nullptr) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        m_master = m_slave = -1;
        return;
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtySimulator::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtySimulator::flushUnwritten);
}

PtySimulator::~PtySimulator()
{
    m_queue.clear();
    delete m_readNotifier;
    delete m_writeNotifier;
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

void PtySimulator::readMaster()
{
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            m_device.receive(QByteArrayView(buffer, n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read; EIO cannot happen while the slave stays open
    }
}

void PtySimulator::writeMaster(const QByteArray& bytes)
{
    Q_EMIT wrote(bytes);
    m_unwritten.append(bytes);
    if (m_unwritten.size() > kMaxUnread)
        m_unwritten.remove(0, m_unwritten.size() - kMaxUnread);
    flushUnwritten();
}

void PtySimulator::flushUnwritten()
{
    while (!m_unwritten.isEmpty()) {
        const ssize_t n = ::write(m_master, m_unwritten.constData(), size_t(m_unwritten.size()));
        if (n > 0) {
            m_unwritten.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // the tool is not reading: wait until the line takes more
    }
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_unwritten.isEmpty());
}

} // namespace dtusim
