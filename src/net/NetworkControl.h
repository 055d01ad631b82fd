#pragma once
// NetworkControl: what the network dialog asks of the relay connection: send a payload, run a
// heartbeat once, connect to a server and disconnect, and take over the timer settings.

#include <QByteArray>
#include <QString>

// The two kinds of payload that travel to the relay.
enum class PayloadKind
{
    SendData,  // a network command frame, or "CheckOnLine?": behind the envelope
    HeartData, // the heartbeat frame, built from the local ID and zone
};

class INetworkControl
{
public:
    virtual ~INetworkControl() = default;

    // Builds the bytes of the payload and sends them with the protocol of the settings.
    virtual void NetworkSend(PayloadKind kind, const QByteArray& payload = {}) = 0;
    // The heartbeat tick, run once ("Check Communication").
    virtual void HeartbeatTick() = 0;

    // True between the connected and the disconnected events.
    [[nodiscard]] virtual bool isConnected() const = 0;
    // Closes the connection and opens it again to host and port. False when it cannot even be
    // started (no host, a port outside 1..65535); the outcome of an attempt comes later as the
    // connected or the error event.
    [[nodiscard]] virtual bool Connect(const QString& host, int port) = 0;
    // Closes the connection; no automatic retry follows.
    virtual void Disconnect() = 0;

    // The heartbeat and online-check timers take the periods and enabled flags of the settings.
    virtual void applyTimers() = 0;
};
