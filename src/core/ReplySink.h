#pragma once
// ReplySink: where a received block goes to be understood: DispatchReply, the one entry for every
// block from the serial line or the network.

#include <QByteArray>

class IReplySink
{
public:
    virtual ~IReplySink() = default;
    virtual void DispatchReply(const QByteArray& block) = 0;
};
