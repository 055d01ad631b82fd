#pragma once
// UnconnectedNetwork: stands in for the relay connection and the network dialog until they exist:
// frames handed to it go nowhere and no IO level is shown.

#include "core/Link.h"
#include "core/NetworkView.h"

class UnconnectedNetwork final : public ILink, public INetworkView
{
public:
    [[nodiscard]] LinkKind kind() const override { return LinkKind::Network; }
    bool send(const QByteArray&) override { return true; }
    void open() override {}
    void close() override {}
    [[nodiscard]] bool isOpen() const override { return false; }
    void setPinLevel(int, int) override {}
    void appendLog(const QString&) override {}
    [[nodiscard]] int logLineCount() const override { return 0; }
    void clearLog() override {}
    void showReceived(const QDateTime&) override {}
    void showConnected(bool) override {}
};
