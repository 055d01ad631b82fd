#pragma once
// QtDatagramSocket: the UDP road over QUdpSocket. Host names are looked up without blocking and
// the answer kept for a minute; datagrams keep the order they were given in.

#include "net/DatagramSocket.h"

#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QUdpSocket>

class QHostInfo;

class QtDatagramSocket final : public QObject, public IDatagramSocket
{
    Q_OBJECT
public:
    explicit QtDatagramSocket(QObject* parent = nullptr);

    void setHandlers(Handlers handlers) override;
    void send(const QByteArray& bytes, const QString& host, quint16 port) override;

    // The local port the datagrams go out from and come back to, 0 before the first send.
    [[nodiscard]] quint16 localPort() const { return m_socket.localPort(); }

private:
    struct Pending
    {
        QByteArray bytes;
        QString host;
        quint16 port = 0;
    };
    struct Resolved
    {
        QHostAddress address; // null: the name could not be resolved
        QElapsedTimer age;
    };

    void flush();
    void looked(const QString& host, const QHostInfo& info);
    void write(const Pending& datagram, const QHostAddress& address);
    void readPending();
    void fail(const QString& reason);

    QUdpSocket m_socket;
    Handlers m_handlers;
    QList<Pending> m_pending;
    QHash<QString, Resolved> m_resolved;
    bool m_lookingUp = false;
};
