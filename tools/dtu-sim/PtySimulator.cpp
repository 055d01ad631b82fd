#include "PtySimulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace dtusim {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

enum class PathKind
{
    Missing,
    SymbolicLink,
    Other, // a file, directory or device of somebody else's
};

PathKind kindOf(const QByteArray& path)
{
    struct stat info = {};
    if (::lstat(path.constData(), &info) != 0)
        return PathKind::Missing;
    return S_ISLNK(info.st_mode) ? PathKind::SymbolicLink : PathKind::Other;
}

QString linkTarget(const QByteArray& path)
{
    char target[4096];
    const ssize_t n = ::readlink(path.constData(), target, sizeof target);
    return n > 0 ? QString::fromLocal8Bit(target, n) : QString();
}

void dropNotifier(QSocketNotifier*& notifier)
{
    if (!notifier)
        return;
    // Off before its descriptor is closed; deleted later because this may run inside the
    // notifier's own activation (a test hanging up on a frame it received).
    notifier->setEnabled(false);
    notifier->deleteLater();
    notifier = nullptr;
}

} // namespace

PtySimulator::PtySimulator(QObject* parent)
    : QObject(parent)
    , m_queue([this](const QByteArray& piece) { writeMaster(piece); })
{
    connect(&m_device, &DeviceSimulator::transmit, &m_queue, &ReplyQueue::enqueue);
    m_comeBackTimer.setSingleShot(true);
    connect(&m_comeBackTimer, &QTimer::timeout, this, [this] { static_cast<void>(comeBack()); });
    static_cast<void>(openLine());
}

PtySimulator::~PtySimulator()
{
    m_comeBackTimer.stop();
    m_queue.clear();
    closeLine();
}

bool PtySimulator::openLine()
{
    char name[256] = {};
    termios line{};
    cfmakeraw(&line); // 8N1, no echo, no line editing: every byte passes as it is
    line.c_cflag |= CLOCAL | CREAD;
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, name, &line, nullptr) != 0) {
        m_error = systemError();
        return false;
    }
    m_master = master;
    m_slave = slave;
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    fcntl(m_master, F_SETFD, FD_CLOEXEC);
    fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_slavePath = QString::fromLocal8Bit(name);

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtySimulator::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtySimulator::flushUnwritten);
    return true;
}

void PtySimulator::closeLine()
{
    removeLinkIfOurs();
    dropNotifier(m_readNotifier);
    dropNotifier(m_writeNotifier);
    // Closing the master hangs up every open descriptor of the slave, the tool's among them,
    // and removes the device node: what the tool sees when an adapter is pulled out.
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
    m_master = m_slave = -1;
    m_unwritten.clear();
    m_slavePath.clear();
}

bool PtySimulator::setStablePath(const QString& path)
{
    m_error.clear();
    if (path.trimmed().isEmpty()) {
        m_error = QStringLiteral("No path given for the link");
        return false;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (kindOf(QFile::encodeName(absolute)) == PathKind::Other) {
        m_error =
            QStringLiteral("%1 exists and is not a symbolic link; it is left alone").arg(absolute);
        return false;
    }
    removeLinkIfOurs();
    m_stablePath = absolute;
    if (!isOpen()) {
        // The line is down: a link already there would lead the tool to a device that is gone.
        ::unlink(QFile::encodeName(absolute).constData());
        return true;
    }
    if (makeLink())
        return true;
    m_stablePath.clear();
    return false;
}

bool PtySimulator::makeLink()
{
    const QByteArray link = QFile::encodeName(m_stablePath);
    switch (kindOf(link)) {
    case PathKind::Other:
        m_error = QStringLiteral("%1 exists and is not a symbolic link; it is left alone")
                      .arg(m_stablePath);
        return false;
    case PathKind::SymbolicLink:
        // Unlinked, not renamed over: should a file appear there meanwhile, symlink() fails
        // instead of replacing it.
        ::unlink(link.constData());
        break;
    case PathKind::Missing:
        break;
    }
    QDir().mkpath(QFileInfo(m_stablePath).absolutePath());
    if (::symlink(QFile::encodeName(m_slavePath).constData(), link.constData()) != 0) {
        m_error = QStringLiteral("Cannot make the link %1: %2").arg(m_stablePath, systemError());
        return false;
    }
    return true;
}

void PtySimulator::removeLinkIfOurs()
{
    if (m_stablePath.isEmpty() || m_slavePath.isEmpty())
        return;
    // Another simulator may have taken the path over since; its link stays.
    const QByteArray link = QFile::encodeName(m_stablePath);
    if (linkTarget(link) == m_slavePath)
        ::unlink(link.constData());
}

void PtySimulator::hangUp()
{
    m_comeBackTimer.stop();
    if (!isOpen())
        return;
    m_error.clear();
    closeLine();
    m_hungUp = true;
    Q_EMIT lineChanged();
}

bool PtySimulator::comeBack()
{
    m_comeBackTimer.stop();
    if (isOpen())
        return true;
    m_error.clear();
    if (!openLine()) {
        Q_EMIT lineChanged(); // still down; errorString() says why
        return false;
    }
    m_hungUp = false;
    const bool linked = m_stablePath.isEmpty() || makeLink();
    Q_EMIT lineChanged();
    return linked;
}

void PtySimulator::hangUpFor(int ms)
{
    hangUp();
    if (!isOpen())
        m_comeBackTimer.start(std::max(0, ms));
}

void PtySimulator::readMaster()
{
    char buffer[4096];
    // The device may hang the line up while it handles what it received.
    while (m_master >= 0) {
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
    // The device keeps sending while its line is pulled out; that goes nowhere.
    if (!isOpen()) {
        Q_EMIT lost(bytes);
        return;
    }
    Q_EMIT wrote(bytes);
    if (!isOpen())
        return; // hung up by whoever watched it go
    m_unwritten.append(bytes);
    if (m_unwritten.size() > kMaxUnread)
        m_unwritten.remove(0, m_unwritten.size() - kMaxUnread);
    flushUnwritten();
}

void PtySimulator::flushUnwritten()
{
    while (m_master >= 0 && !m_unwritten.isEmpty()) {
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
