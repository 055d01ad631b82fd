#pragma once
// RelayConnection: one TCP connection of the tool to the relay. It assembles the tool's messages
// from whatever pieces the socket delivers, has the relay's responder answer each, and writes
// the answers, whole or split as the knobs say, closing the connection when the drop knob says
// so.

#include "RelayAssembler.h"
#include "ReplyQueue.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QTcpSocket;

namespace dtusim {

class RelayResponder;

class RelayConnection : public QObject
{
    Q_OBJECT

public:
    // A read whose bytes end right after its checksum waits this long for a tag list before it
    // is taken as a read-all. The tool writes the list together with the frame, so a list that
    // comes at all comes at once.
    static constexpr int kTagListWaitMs = 50;
    // An unfinished message is given up after this long without more bytes, so that a frame
    // whose length field lies does not swallow every message after it.
    static constexpr int kUnfinishedMessageMs = 1000;

    // Takes the connected socket over as its child; peer names the tool's end, as
    // "tcp 127.0.0.1:40000". The responder must outlive the connection.
    RelayConnection(QTcpSocket* socket, const QString& peer, RelayResponder& responder,
                    QObject* parent = nullptr);
    ~RelayConnection() override;
    RelayConnection(const RelayConnection&) = delete;
    RelayConnection& operator=(const RelayConnection&) = delete;

    [[nodiscard]] const QString& peer() const { return m_peer; }
    // Messages received on this connection, noise left out.
    [[nodiscard]] int messageCount() const { return m_messages; }
    // Closes the connection now; answers not yet written are lost.
    void drop();

Q_SIGNALS:
    // Bytes as one read delivered them.
    void received(const QByteArray& chunk);
    // One piece of an answer as it was written.
    void wrote(const QByteArray& piece);
    void noted(const QString& text);
    // Closed by either side; the connection may be deleted once control returns to the loop.
    void closed();

private:
    void readSocket();
    void settle();
    void take(RelayMessage message);
    void send(const QByteArray& answer);
    void write(const QByteArray& piece);
    void closeWhenWritten();
    void onDisconnected();

    QTcpSocket* m_socket;
    RelayResponder& m_responder;
    RelayAssembler m_stream;
    ReplyQueue m_queue;
    QTimer m_quiet;
    QString m_peer;
    int m_messages = 0;
    bool m_closing = false;
};

} // namespace dtusim
