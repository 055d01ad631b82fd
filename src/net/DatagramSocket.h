#pragma once
// DatagramSocket: the UDP road to the relay: one datagram per payload to a host (a name or an
// address) and port, and the datagrams that come back to the same local port.

#include <QByteArray>
#include <QString>
#include <functional>

class IDatagramSocket
{
public:
    struct Handlers
    {
        std::function<void(QByteArray)> received; // one datagram
        std::function<void(QString)> sendFailed;  // a datagram could not go out
    };

    virtual ~IDatagramSocket() = default;

    // The handlers run later, from the event loop, never inside a call to the socket.
    virtual void setHandlers(Handlers handlers) = 0;

    // Sends one datagram. A host name is looked up first, without blocking; datagrams keep their
    // order. The socket binds to an ephemeral local port at the first send.
    virtual void send(const QByteArray& bytes, const QString& host, quint16 port) = 0;
};
