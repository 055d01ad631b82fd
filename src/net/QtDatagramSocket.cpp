/*
 * Sends datagrams in the order given and resolves host names without blocking. send appends to the
 * pending queue and schedules flush through the event loop. flush sends from the head while
 * addresses are known and stops at the first name that needs a lookup. looked caches the answer
 * for a minute and flushes again. Unresolvable names and short writes are reported through
 * sendFailed, and received datagrams go to the received handler.
 */
#include "net/QtDatagramSocket.h"

#include <QHostInfo>
#include <QNetworkDatagram>

namespace {

// Cached answers, failed lookups included, are reused for 60 000 ms.
constexpr qint64 kResolvedForMs = 60'000;

} // namespace

QtDatagramSocket::QtDatagramSocket(QObject* parent)
    : QObject(parent)
{
    connect(&m_socket, &QUdpSocket::readyRead, this, &QtDatagramSocket::readPending);
}

void QtDatagramSocket::setHandlers(Handlers handlers)
{
    m_handlers = std::move(handlers);
}

void QtDatagramSocket::send(const QByteArray& bytes, const QString& host, quint16 port)
{
    m_pending.append({bytes, host, port});
    // Through the event loop, so that a failure is never reported inside the call.
    if (m_pending.size() == 1 && !m_lookingUp)
        QMetaObject::invokeMethod(this, &QtDatagramSocket::flush, Qt::QueuedConnection);
}

void QtDatagramSocket::flush()
{
    while (!m_pending.isEmpty() && !m_lookingUp) {
        const Pending& next = m_pending.constFirst();
        QHostAddress address;
        // A literal address skips the cache and the lookup.
        if (!address.setAddress(next.host)) {
            const auto known = m_resolved.constFind(next.host);
            // A missing or older-than-a-minute entry is looked up again.
            if (known == m_resolved.constEnd() || known->age.elapsed() > kResolvedForMs) {
                m_lookingUp = true;
                const QString host = next.host;
                QHostInfo::lookupHost(host, this,
                                      [this, host](const QHostInfo& info) { looked(host, info); });
                // One lookup at a time: the head datagram waits, and everything queued behind it
                // waits too.
                return;
            }
            address = known->address;
        }
        const Pending datagram = m_pending.takeFirst();
        // A cached failure is a null address: that datagram is dropped with an error, and the rest
        // of the queue continues.
        if (address.isNull())
            fail(QStringLiteral("Host %1 not found").arg(datagram.host));
        else
            write(datagram, address);
    }
}

void QtDatagramSocket::looked(const QString& host, const QHostInfo& info)
{
    m_lookingUp = false;
    Resolved resolved;
    // An IPv4 address first: the relay servers listen there.
    for (const QHostAddress& address : info.addresses()) {
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            resolved.address = address;
            break;
        }
    }
    // Without an IPv4 address, the first address of any family is used; with no addresses, the
    // entry stays null and is cached as a failure.
    if (resolved.address.isNull() && !info.addresses().isEmpty())
        resolved.address = info.addresses().constFirst();
    resolved.age.start();
    m_resolved.insert(host, resolved);
    flush();
}

void QtDatagramSocket::write(const Pending& datagram, const QHostAddress& address)
{
    // A short or failed write is reported through sendFailed with the socket's error text.
    if (m_socket.writeDatagram(datagram.bytes, address, datagram.port) != datagram.bytes.size())
        fail(m_socket.errorString());
}

void QtDatagramSocket::fail(const QString& reason)
{
    if (m_handlers.sendFailed)
        m_handlers.sendFailed(reason);
}

void QtDatagramSocket::readPending()
{
    while (m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // Invalid datagrams are skipped, and nothing is read when no handler is set.
        if (m_handlers.received && datagram.isValid())
            m_handlers.received(datagram.data());
    }
}
