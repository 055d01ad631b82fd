#pragma once
// NetworkIo: the IO test of the network dialog: drive the DTU's two outputs, read its two inputs.
// Both go through the relay to the target DTU; the answer comes back through DispatchReply.

class INetworkIo
{
public:
    virtual ~INetworkIo() = default;

    // outputs: the level of output pin 5 then of output pin 8 as two decimal digits (0 low, 1
    // high): 0, 1, 10 or 11.
    virtual void SetIo(int outputs) = 0;
    virtual void ReadIo() = 0;
};
