#pragma once
// RelaySimulator: the relay server the tool connects to in its network mode, with a DTU behind
// it. It listens on 127.0.0.1 for TCP connections and for UDP datagrams on the same port
// number, answers heartbeats and online checks, and forwards command frames to the DTU, whose
// answers go back to the sender. Knobs give the faults a relay shows: refused and dropped
// connections, answers split in two, silence, an offline DTU, a wrong ID in the heartbeat answer.

#include "DeviceSimulator.h"
#include "RelayAssembler.h"
#include "RelayKnobs.h"
#include "RelayResponder.h"

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QTcpServer;
class QUdpSocket;

namespace dtusim {

class RelayConnection;

class RelaySimulator : public QObject
{
    Q_OBJECT

public:
    // With an ephemeral port, this many tries to find a number free for both TCP and UDP.
    static constexpr int kPortAttempts = 20;

    // A relay with a DTU of its own behind it, powered on.
    explicit RelaySimulator(QObject* parent = nullptr);
    // A relay with the given device behind it as its DTU (the one on the simulator's serial
    // line, say). Not owned: it must outlive the relay. Online while it is powered on.
    explicit RelaySimulator(DeviceSimulator& dtu, QObject* parent = nullptr);
    ~RelaySimulator() override;
    RelaySimulator(const RelaySimulator&) = delete;
    RelaySimulator& operator=(const RelaySimulator&) = delete;

    // Listens on 127.0.0.1 for TCP and UDP on the same port number: the one given, or, for 0,
    // one the system picks. False, with errorString() set, when either cannot be had. Listening
    // again closes first.
    [[nodiscard]] bool listen(quint16 port = 0);
    // Stops listening and closes every connection.
    void close();
    [[nodiscard]] bool isListening() const { return m_server != nullptr; }
    // 0 while not listening.
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] static QHostAddress address() { return QHostAddress(QHostAddress::LocalHost); }
    [[nodiscard]] const QString& errorString() const { return m_error; }

    [[nodiscard]] RelayKnobs& knobs() { return m_responder.knobs(); }
    [[nodiscard]] const RelayKnobs& knobs() const { return m_responder.knobs(); }
    // The DTU behind the relay: its parameters, its refuse-sets knob, its power.
    [[nodiscard]] DeviceSimulator& dtu() { return m_responder.dtu(); }
    // The GPRS ID and zone, the output levels and the messages received.
    [[nodiscard]] RelayResponder& responder() { return m_responder; }
    [[nodiscard]] const RelayResponder& responder() const { return m_responder; }
    [[nodiscard]] const QList<RelayMessage>& messages() const { return m_responder.messages(); }
    void clearMessages() { m_responder.clearMessages(); }

    // TCP connections open now.
    [[nodiscard]] int connectionCount() const { return int(m_connections.size()); }
    // Closes every TCP connection now, as a relay dropping its clients.
    void dropConnections();

Q_SIGNALS:
    void messageReceived(const RelayMessage& message);
    // An answer as decided; on TCP it may go out in pieces (wrote).
    void answered(const QByteArray& answer, const RelayMessage& to);
    // Bytes as one TCP read or one datagram delivered them; peer as in RelayMessage.
    void received(const QByteArray& chunk, const QString& peer);
    // One piece of an answer as it was written, or one datagram sent.
    void wrote(const QByteArray& piece, const QString& peer);
    // A connection opened or closed.
    void connectionsChanged();
    // A line for the console about what the relay or the DTU did or ignored.
    void noted(const QString& text);

private:
    RelaySimulator(std::unique_ptr<DeviceSimulator> own, DeviceSimulator* shared, QObject* parent);
    void acceptConnections();
    void connectionClosed(RelayConnection* connection);
    void readDatagrams();

    std::unique_ptr<DeviceSimulator> m_ownDtu; // before the responder, which refers to it
    RelayResponder m_responder;
    // Children, as are the connections; null while not listening.
    QTcpServer* m_server = nullptr;
    QUdpSocket* m_udp = nullptr;
    QList<RelayConnection*> m_connections;
    QString m_error;
};

} // namespace dtusim
