/*
 * Wraps a QTcpSocket so that each socket signal reaches the Handlers through a queued call tagged
 * with the attempt generation. close raises the generation and aborts with signals blocked. Calls
 * still queued from the previous attempt then find a stale generation and do nothing. open always
 * closes first. When an established connection is closed here, a disconnected event is posted
 * under the new generation, so the owner sees the end just as for a peer close.
 */
#include "net/QtClientSocket.h"

#include <QSignalBlocker>

QtClientSocket::QtClientSocket(QObject* parent)
    : QObject(parent)
{
    connect(&m_socket, &QTcpSocket::connected, this, [this] { post(&Handlers::connected); });
    connect(&m_socket, &QTcpSocket::disconnected, this, [this] { post(&Handlers::disconnected); });
    connect(&m_socket, &QTcpSocket::readyRead, this, [this] { post(&Handlers::readyRead); });
    connect(&m_socket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) {
                // The peer closing the connection is its end, which the disconnected event
                // reports; it is no failure of the connection.
                if (error == QAbstractSocket::RemoteHostClosedError)
                    return;
                // The error text is read when the signal fires and carried inside the posted call.
                postError(m_socket.errorString());
            });
}

void QtClientSocket::setHandlers(Handlers handlers)
{
    m_handlers = std::move(handlers);
}

void QtClientSocket::post(std::function<void()> Handlers::*which)
{
    // Queued, so a handler never runs inside the socket call or signal that caused it; the
    // generation is captured at posting time.
    QMetaObject::invokeMethod(
        this,
        [this, which, generation = m_generation] {
            // A handler left empty, as after setHandlers({}), is skipped.
            if (generation == m_generation && m_handlers.*which)
                (m_handlers.*which)();
        },
        Qt::QueuedConnection);
}

void QtClientSocket::postError(const QString& reason)
{
    QMetaObject::invokeMethod(
        this,
        [this, reason, generation = m_generation] {
            if (generation == m_generation && m_handlers.error)
                m_handlers.error(reason);
        },
        Qt::QueuedConnection);
}

void QtClientSocket::open(const QString& host, quint16 port)
{
    close();
    m_socket.connectToHost(host, port);
}

void QtClientSocket::close()
{
    const bool wasConnected = m_socket.state() == QAbstractSocket::ConnectedState;
    ++m_generation;
    {
        // Blocking signals keeps abort from emitting disconnected or error into this object.
        const QSignalBlocker quiet(m_socket);
        m_socket.abort();
    }
    // Closing an established connection ends it like the peer would: the disconnected event
    // follows. An attempt closed before it connected leaves no trace.
    if (wasConnected)
        post(&Handlers::disconnected);
}

bool QtClientSocket::isConnecting() const
{
    const auto state = m_socket.state();
    return state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState;
}

bool QtClientSocket::write(const QByteArray& bytes)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return false;
    // A partial write counts as failure; QTcpSocket buffers the data, so a full count means
    // queued, not delivered.
    return m_socket.write(bytes) == bytes.size();
}

QByteArray QtClientSocket::readAll()
{
    return m_socket.readAll();
}
