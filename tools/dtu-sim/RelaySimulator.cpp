/*
 * Runs the relay on sockets. listen() binds a TCP server and a UDP socket to one port number.
 * acceptConnections() wraps each accepted socket in a RelayConnection, and readDatagrams() answers
 * UDP directly. Both paths lead to the single RelayResponder: its signals are passed on unchanged,
 * while traffic signals are passed on with the peer's label. The server, UDP socket and
 * connections are Qt children of the simulator, and close() and connectionClosed() hand them to
 * deleteLater, since both may run inside their signals.
 */
#include "RelaySimulator.h"

#include "RelayConnection.h"

#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <utility>

namespace dtusim {

namespace {

QString label(const char* transport, const QHostAddress& address, quint16 port)
{
    return QStringLiteral("%1 %2:%3").arg(QLatin1String(transport), address.toString()).arg(port);
}

} // namespace

RelaySimulator::RelaySimulator(QObject* parent)
    : RelaySimulator(std::make_unique<DeviceSimulator>(), nullptr, parent)
{
    // A DTU of its own has no other way to be switched on, and is online from the start.
    m_ownDtu->powerOn();
}

RelaySimulator::RelaySimulator(DeviceSimulator& dtu, QObject* parent)
    : RelaySimulator(nullptr, &dtu, parent)
{}

// The public constructors pass one of own and shared. The responder binds to shared when given,
// otherwise to the owned device, which already exists because m_ownDtu is initialised first.
RelaySimulator::RelaySimulator(std::unique_ptr<DeviceSimulator> own, DeviceSimulator* shared,
                               QObject* parent)
    : QObject(parent)
    , m_ownDtu(std::move(own))
    , m_responder(shared ? *shared : *m_ownDtu)
{
    // The responder's signals are forwarded one to one, so listeners see UDP and TCP messages
    // alike.
    connect(&m_responder, &RelayResponder::messageReceived, this, &RelaySimulator::messageReceived);
    connect(&m_responder, &RelayResponder::answered, this, &RelaySimulator::answered);
    connect(&m_responder, &RelayResponder::noted, this, &RelaySimulator::noted);
}

RelaySimulator::~RelaySimulator()
{
    close();
}

quint16 RelaySimulator::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

bool RelaySimulator::listen(quint16 port)
{
    close();
    m_error.clear();
    // Only a port the system picks is worth retrying; a given port gets one attempt.
    const int attempts = port == 0 ? kPortAttempts : 1;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        auto server = std::make_unique<QTcpServer>();
        // A TCP failure returns at once, with no further attempt, even for an ephemeral port.
        if (!server->listen(address(), port)) {
            m_error = QStringLiteral("TCP port %1: %2").arg(port).arg(server->errorString());
            return false;
        }
        // The same number for UDP, so the tool needs one port for both. An ephemeral TCP port
        // may be taken for UDP by somebody else: then another one is tried.
        auto udp = std::make_unique<QUdpSocket>();
        if (!udp->bind(address(), server->serverPort())) {
            m_error =
                QStringLiteral("UDP port %1: %2").arg(server->serverPort()).arg(udp->errorString());
            // The server is destroyed with its unique_ptr at the end of this pass, so the next try
            // starts afresh. After kPortAttempts failures m_error holds the last UDP error.
            continue;
        }
        // Only when both are bound do they leave their unique_ptrs and become children of the
        // simulator.
        m_server = server.release();
        m_server->setParent(this);
        m_udp = udp.release();
        m_udp->setParent(this);
        connect(m_server, &QTcpServer::newConnection, this, &RelaySimulator::acceptConnections);
        connect(m_udp, &QUdpSocket::readyRead, this, &RelaySimulator::readDatagrams);
        return true;
    }
    return false;
}

void RelaySimulator::close()
{
    // This may run inside a signal of the server, the UDP socket or a connection (a test
    // closing the relay when a message comes): each goes when control is back in the loop.
    if (m_server) {
        m_server->close();
        m_server->disconnect(this);
        std::exchange(m_server, nullptr)->deleteLater();
    }
    if (m_udp) {
        m_udp->close();
        m_udp->disconnect(this);
        std::exchange(m_udp, nullptr)->deleteLater();
    }
    // With no connections open nothing changes, and connectionsChanged is not emitted.
    if (m_connections.isEmpty())
        return;
    for (RelayConnection* connection : std::exchange(m_connections, {})) {
        // Disconnected before drop(), so its closed() no longer reaches connectionClosed(). The
        // list was already swapped out, so connectionsChanged is emitted once for all of them.
        connection->disconnect(this);
        connection->drop();
        connection->deleteLater();
    }
    Q_EMIT connectionsChanged();
}

void RelaySimulator::dropConnections()
{
    // Each one's closed() takes it off the list.
    for (RelayConnection* connection : QList<RelayConnection*>(m_connections)) {
        // The loop walks a copy of the list taken before it started, since m_connections shrinks
        // while it runs.
        Q_EMIT noted(connection->peer() + QStringLiteral(": dropped"));
        connection->drop();
    }
}

void RelaySimulator::acceptConnections()
{
    // m_server is checked on every round because a listener of the notes below may close the
    // relay.
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection(); // a child of the server
        const QString peer = label("tcp", socket->peerAddress(), socket->peerPort());
        // A refused socket never becomes a RelayConnection: it is disconnected, deleted later and
        // not counted in connectionCount().
        if (m_responder.knobs().refuseConnections) {
            socket->disconnectFromHost();
            socket->deleteLater();
            Q_EMIT noted(peer + QStringLiteral(": refused, closed at once"));
            continue;
        }
        // The connection takes the socket over from the server and is itself a child of the
        // simulator; its signals are re-emitted with its peer label.
        auto* connection = new RelayConnection(socket, peer, m_responder, this);
        m_connections.append(connection);
        connect(connection, &RelayConnection::received, this,
                [this, connection](const QByteArray& chunk) {
                    Q_EMIT received(chunk, connection->peer());
                });
        connect(connection, &RelayConnection::wrote, this,
                [this, connection](const QByteArray& piece) {
                    Q_EMIT wrote(piece, connection->peer());
                });
        connect(connection, &RelayConnection::noted, this, [this, connection](const QString& text) {
            Q_EMIT noted(connection->peer() + QStringLiteral(": ") + text);
        });
        connect(connection, &RelayConnection::closed, this,
                [this, connection] { connectionClosed(connection); });
        Q_EMIT noted(peer + QStringLiteral(": connected"));
        Q_EMIT connectionsChanged();
    }
}

void RelaySimulator::connectionClosed(RelayConnection* connection)
{
    // A connection already off the list, after close() or an earlier closed(), is ignored.
    if (!m_connections.removeOne(connection))
        return;
    Q_EMIT noted(connection->peer() +
                 QStringLiteral(": closed after %1 messages").arg(connection->messageCount()));
    connection->deleteLater(); // this runs inside its signal
    Q_EMIT connectionsChanged();
}

void RelaySimulator::readDatagrams()
{
    while (m_udp && m_udp->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_udp->receiveDatagram();
        // An invalid datagram ends this round of reading.
        if (!datagram.isValid())
            break;
        const QString peer = label("udp", datagram.senderAddress(), quint16(datagram.senderPort()));
        Q_EMIT received(datagram.data(), peer);
        // A datagram is whole: nothing in it waits for more bytes.
        RelayAssembler stream;
        stream.append(datagram.data());
        // The loop takes messages from finish() until it gives none, and each message's answer
        // goes back as its own datagram. The refuse, drop and split knobs play no part here.
        while (std::optional<RelayMessage> message = stream.finish()) {
            message->transport = RelayTransport::Udp;
            message->peer = peer;
            const QByteArray answer = m_responder.respond(*message);
            // m_udp is checked again because respond() emits signals that may close the relay
            // mid-datagram; an empty answer, as under silence, sends nothing.
            if (answer.isEmpty() || !m_udp)
                continue;
            m_udp->writeDatagram(answer, datagram.senderAddress(), quint16(datagram.senderPort()));
            Q_EMIT wrote(answer, peer);
        }
    }
}

} // namespace dtusim
