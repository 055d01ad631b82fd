/*
 * A raw pseudo-terminal pair is opened on construction, and the master is made non-blocking so
 * readAvailable returns at once. If the pair cannot be opened, both descriptors stay -1 and ok()
 * is false. hangUp, which the destructor also runs, closes both sides and sets them to -1, so a
 * second call does nothing.
 */
#include "Pty.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

Pty::Pty()
{
    char name[256] = {};
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&m_master, &m_slave, name, &raw, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_slavePath = QString::fromLocal8Bit(name);
}

Pty::~Pty()
{
    hangUp();
}

void Pty::hangUp()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
}

void Pty::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // After a short write the loop goes on from where it stopped; an error or a zero return
        // ends it with the rest unsent.
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
}

QByteArray Pty::readAvailable()
{
    QByteArray out;
    char buffer[4096];
    for (;;) {
        // On the non-blocking master, read returns -1 once nothing is left, which ends the loop.
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0)
            break;
        out.append(buffer, n);
    }
    return out;
}
