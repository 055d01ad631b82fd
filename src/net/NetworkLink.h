#pragma once
// NetworkLink: the one way anything is sent over the network, and the network dialog's IO
// displays that network replies write to.

#include <QByteArray>
#include <QString>

class INetworkLink
{
public:
    virtual ~INetworkLink() = default;
    // kind: "SendData" (a payload, put in the envelope) or "HeartData" (a heartbeat).
    virtual void NetworkSend(const QString& kind, const QByteArray& payload) = 0;
};

class INetworkIoView
{
public:
    virtual ~INetworkIoView() = default;
    // Pin 5 or 8 (outputs), 6 or 10 (inputs); level 0 low, 1 high.
    virtual void setPinLevel(int pin, int level) = 0;
    virtual void appendLog(const QString& line) = 0;
};
