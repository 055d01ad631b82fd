#pragma once
// Receiving: the switch of the serial receive path. It is on from the start in serial mode and
// off in network mode; a reply handler turns it off while a box asks the user something, so that
// the answer to what the user starts from the box is gathered only once the box has closed.

class IReceiving
{
public:
    virtual ~IReceiving() = default;
    virtual void start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
};
