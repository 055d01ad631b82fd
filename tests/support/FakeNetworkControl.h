#pragma once
// FakeNetworkControl: the relay connection as the network dialog sees it, recording every request;
// FakeNetworkIo: the IO test, recording what it was asked.

#include "core/NetworkIo.h"
#include "net/NetworkControl.h"

#include <QByteArray>
#include <QString>
#include <vector>

class FakeNetworkControl final : public INetworkControl
{
public:
    struct Sent
    {
        PayloadKind kind;
        QByteArray payload;
    };
    struct Attempt
    {
        QString host;
        int port;
    };

    void NetworkSend(PayloadKind kind, const QByteArray& payload = {}) override
    {
        sent.push_back({kind, payload});
    }
    void HeartbeatTick() override { ++heartbeatTicks; }
    [[nodiscard]] bool isConnected() const override { return connected; }
    [[nodiscard]] bool Connect(const QString& host, int port) override
    {
        attempts.push_back({host, port});
        return connectResult;
    }
    void Disconnect() override { ++disconnects; }
    void applyTimers() override { ++timerApplications; }

    bool connected = false;    // what isConnected() says
    bool connectResult = true; // what Connect() says
    std::vector<Sent> sent;
    std::vector<Attempt> attempts;
    int heartbeatTicks = 0;
    int disconnects = 0;
    int timerApplications = 0;
};

class FakeNetworkIo final : public INetworkIo
{
public:
    void SetIo(int outputs) override { setValues.push_back(outputs); }
    void ReadIo() override { ++reads; }

    std::vector<int> setValues;
    int reads = 0;
};
