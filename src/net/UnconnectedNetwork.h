#pragma once
// UnconnectedNetwork: stands in for the relay connection and the network dialog until they exist:
// nothing is sent and no IO level is shown.

#include "net/NetworkLink.h"

class UnconnectedNetwork final : public INetworkLink, public INetworkIoView
{
public:
    void NetworkSend(const QString&, const QByteArray&) override {}
    void setPinLevel(int, int) override {}
    void appendLog(const QString&) override {}
};
