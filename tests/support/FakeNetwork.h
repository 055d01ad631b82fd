#pragma once
// FakeNetwork: records what would go over the network and what the network dialog would show.

#include "net/NetworkLink.h"

#include <QByteArray>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

class FakeNetworkLink final : public INetworkLink
{
public:
    void NetworkSend(const QString& kind, const QByteArray& payload) override
    {
        sent.emplace_back(kind, payload);
    }
    std::vector<std::pair<QString, QByteArray>> sent;
};

class FakeNetworkIoView final : public INetworkIoView
{
public:
    void setPinLevel(int pin, int level) override { levels[pin] = level; }
    void appendLog(const QString& line) override { log << line; }
    std::map<int, int> levels;
    QStringList log;
};
