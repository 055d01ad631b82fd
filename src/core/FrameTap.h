#pragma once
// FrameTap: where the two roads report every frame that goes out and every block that comes in,
// for the frame monitor. A road calls it after the bytes have really left (written to the port,
// handed to the socket) or once a received block is complete, and goes on at once: a tap only
// takes a copy and never waits.

#include <QByteArray>

enum class FrameDirection
{
    Send,
    Receive,
};

enum class FrameRoad
{
    Serial, // COMn
    Tcp,    // the relay connection
    Udp,    // datagrams to and from the relay
};

class IFrameTap
{
public:
    virtual ~IFrameTap() = default;
    // port: the COM number of a serial frame; 0 on the network.
    virtual void frame(FrameDirection direction, FrameRoad road, int port,
                       const QByteArray& bytes) = 0;
};
