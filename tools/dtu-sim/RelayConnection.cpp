/*
 * Serves one TCP connection from the tool to the simulated relay. Bytes read from the socket go
 * into a RelayAssembler, each whole message goes to the shared RelayResponder, and its answer is
 * queued for writing, in two halves when the responder's knobs ask for it. A single-shot timer
 * gives the tool time to send the rest of a message; when it fires, what is pending is finished as
 * it stands. Once m_closing is set, no further messages are handled: closeWhenWritten lets the
 * queue drain first, drop and a disconnect discard it.
 */
#include "RelayConnection.h"

#include "RelayResponder.h"

#include <QTcpSocket>
#include <algorithm>

namespace dtusim {

RelayConnection::RelayConnection(QTcpSocket* socket, const QString& peer, RelayResponder& responder,
                                 QObject* parent)
    : QObject(parent)
    , m_socket(socket)
    , m_responder(responder)
    , m_queue([this](const QByteArray& piece) { write(piece); })
    , m_peer(peer)
{
    // A child, so it is deleted with the connection; the destructor cuts its signals for that
    // reason.
    m_socket->setParent(this);
    m_quiet.setSingleShot(true);
    connect(&m_quiet, &QTimer::timeout, this, &RelayConnection::settle);
    connect(m_socket, &QTcpSocket::readyRead, this, &RelayConnection::readSocket);
    connect(m_socket, &QTcpSocket::disconnected, this, &RelayConnection::onDisconnected);
}

RelayConnection::~RelayConnection()
{
    // The socket, a child, outlives this part of the object: nothing of it may call back.
    m_socket->disconnect(this);
    m_quiet.stop();
    m_queue.clear();
}

void RelayConnection::readSocket()
{
    const QByteArray chunk = m_socket->readAll();
    if (chunk.isEmpty() || m_closing)
        return;
    Q_EMIT received(chunk);
    m_quiet.stop();
    m_stream.append(chunk);
    // Checked on each pass because take() may start closing after reaching the message limit; what
    // is left stays unhandled.
    while (!m_closing) {
        std::optional<RelayMessage> message = m_stream.next();
        if (!message)
            break;
        take(std::move(*message));
    }
    if (!m_closing && !m_stream.isEmpty())
        m_quiet.start(m_stream.awaitsTagList() ? kTagListWaitMs : kUnfinishedMessageMs);
}

void RelayConnection::settle()
{
    // The tool has paused: what is pending is all there is of its message.
    if (!m_stream.awaitsTagList()) {
        Q_EMIT noted(QStringLiteral("the rest of a message did not come within %1 ms")
                         .arg(kUnfinishedMessageMs));
    }
    while (!m_closing) {
        std::optional<RelayMessage> message = m_stream.finish();
        if (!message)
            break;
        take(std::move(*message));
    }
}

void RelayConnection::take(RelayMessage message)
{
    message.transport = RelayTransport::Tcp;
    message.peer = m_peer;
    const QByteArray answer = m_responder.respond(message);
    if (!answer.isEmpty())
        send(answer);
    // Noise still gets any answer the responder gives but is not counted: with a limit of 3, the
    // third other message closes the connection.
    if (message.kind == RelayMessage::Kind::Noise)
        return;
    ++m_messages;
    const int limit = m_responder.knobs().dropAfterMessages;
    if (limit > 0 && m_messages >= limit) {
        Q_EMIT noted(QStringLiteral("dropping the connection after %1 messages").arg(m_messages));
        closeWhenWritten();
    }
}

void RelayConnection::send(const QByteArray& answer)
{
    const RelayKnobs& knobs = m_responder.knobs();
    if (!knobs.splitAnswers || answer.size() < 2) {
        m_queue.enqueue(answer, 0);
        return;
    }
    // A 20-byte answer goes as 10 bytes now and 10 after splitGapMs, a negative gap counting as 0.
    const qsizetype half = answer.size() / 2;
    m_queue.enqueue(answer.left(half), 0);
    m_queue.enqueue(answer.mid(half), std::max(0, knobs.splitGapMs));
}

void RelayConnection::write(const QByteArray& piece)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_socket->write(piece);
    Q_EMIT wrote(piece);
    if (m_closing && m_queue.isIdle())
        m_socket->disconnectFromHost(); // after what was written
}

void RelayConnection::closeWhenWritten()
{
    m_closing = true;
    m_quiet.stop();
    if (m_queue.isIdle())
        m_socket->disconnectFromHost();
}

void RelayConnection::drop()
{
    m_closing = true;
    m_quiet.stop();
    m_queue.clear();
    m_socket->disconnectFromHost();
}

void RelayConnection::onDisconnected()
{
    m_closing = true;
    m_quiet.stop();
    m_queue.clear();
    Q_EMIT closed();
}

} // namespace dtusim
