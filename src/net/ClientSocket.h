#pragma once
// ClientSocket: the one TCP client connection to the relay, as the relay connection uses it: open
// and close, send raw bytes, read what came, and four events. Qt's socket behind it in the
// program, a fake in the tests.

#include <QByteArray>
#include <QString>
#include <functional>

class IClientSocket
{
public:
    struct Handlers
    {
        std::function<void()> connected;
        std::function<void()> disconnected; // after a connection that was established
        std::function<void(QString)> error; // the attempt or the connection failed
        std::function<void()> readyRead;    // bytes are waiting to be read
    };

    virtual ~IClientSocket() = default;

    // The handlers run later, from the event loop, never inside a call to the socket.
    virtual void setHandlers(Handlers handlers) = 0;

    // Starts an attempt; its outcome is the connected or the error event.
    virtual void open(const QString& host, quint16 port) = 0;
    // Closes at once, whatever the state; no event follows for a connection that is closed this
    // way.
    virtual void close() = 0;
    // True while an attempt is under way (host lookup or connecting).
    [[nodiscard]] virtual bool isConnecting() const = 0;

    // Hands the bytes to an established connection; false when they could not be taken.
    [[nodiscard]] virtual bool write(const QByteArray& bytes) = 0;
    [[nodiscard]] virtual QByteArray readAll() = 0;
};
