#pragma once
// NetworkIoView: the network dialog's IO levels and log, which the replies to the network's IO
// commands write to.

#include <QString>

class INetworkIoView
{
public:
    virtual ~INetworkIoView() = default;
    // Pin 5 or 8 (outputs), 6 or 10 (inputs); level 0 low, 1 high.
    virtual void setPinLevel(int pin, int level) = 0;
    virtual void appendLog(const QString& line) = 0;
};
