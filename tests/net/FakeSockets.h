#pragma once
// FakeSockets: the relay connection's two sockets in memory. The test plays the network: it says
// when an attempt connects or fails, when the peer closes, and what arrives. Events that a call
// causes (the disconnected event of a close) wait in `later` until the test lets them happen, as
// the real socket's wait for the event loop.

#include "net/ClientSocket.h"
#include "net/DatagramSocket.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class FakeClientSocket final : public IClientSocket
{
public:
    struct Opened
    {
        QString host;
        quint16 port;
    };

    void setHandlers(Handlers h) override { handlers = std::move(h); }
    void open(const QString& host, quint16 port) override
    {
        close();
        opened.append({host, port});
        connecting = true;
    }
    void close() override
    {
        connecting = false;
        if (std::exchange(connected, false))
            later.push_back([this] { handlers.disconnected(); });
    }
    [[nodiscard]] bool isConnecting() const override { return connecting; }
    [[nodiscard]] bool write(const QByteArray& bytes) override
    {
        if (!connected || refuseWrites)
            return false;
        written.append(bytes);
        return true;
    }
    [[nodiscard]] QByteArray readAll() override { return std::exchange(incoming, {}); }

    // The network's side.
    void connectNow()
    {
        connecting = false;
        connected = true;
        handlers.connected();
    }
    void failNow(const QString& reason = QStringLiteral("Connection refused"))
    {
        connecting = false;
        connected = false;
        handlers.error(reason);
    }
    void peerCloses()
    {
        connected = false;
        handlers.disconnected();
    }
    void arrive(const QByteArray& bytes)
    {
        incoming += bytes;
        handlers.readyRead();
    }
    void settle()
    {
        auto events = std::exchange(later, {});
        for (auto& event : events)
            event();
    }

    Handlers handlers;
    QList<Opened> opened;
    QList<QByteArray> written;
    QByteArray incoming;
    bool connecting = false;
    bool connected = false;
    bool refuseWrites = false;
    std::vector<std::function<void()>> later;
};

class FakeDatagramSocket final : public IDatagramSocket
{
public:
    struct Sent
    {
        QByteArray bytes;
        QString host;
        quint16 port;
    };

    void setHandlers(Handlers h) override { handlers = std::move(h); }
    void send(const QByteArray& bytes, const QString& host, quint16 port) override
    {
        sent.append({bytes, host, port});
    }

    Handlers handlers;
    QList<Sent> sent;
};
