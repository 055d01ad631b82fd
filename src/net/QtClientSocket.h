#pragma once
// QtClientSocket: the client connection over QTcpSocket. Its events reach the handlers through the
// event loop, and only the events of the current attempt: what the socket reports about an
// attempt that was closed meanwhile is dropped.

#include "net/ClientSocket.h"

#include <QObject>
#include <QTcpSocket>

class QtClientSocket final : public QObject, public IClientSocket
{
    Q_OBJECT
public:
    explicit QtClientSocket(QObject* parent = nullptr);

    void setHandlers(Handlers handlers) override;
    void open(const QString& host, quint16 port) override;
    void close() override;
    [[nodiscard]] bool isConnecting() const override;
    [[nodiscard]] bool write(const QByteArray& bytes) override;
    [[nodiscard]] QByteArray readAll() override;

private:
    // Runs the handler later, if the attempt it belongs to is still the current one.
    void post(std::function<void()> Handlers::*which);
    void postError(const QString& reason);

    QTcpSocket m_socket;
    Handlers m_handlers;
    quint64 m_generation = 0;
};
