#pragma once
// RecordingTap: what a road told the frame monitor, in order.

#include "core/FrameTap.h"

#include <QByteArray>
#include <vector>

struct Tapped
{
    FrameDirection direction;
    FrameRoad road;
    int port;
    QByteArray bytes;
};

class RecordingTap final : public IFrameTap
{
public:
    void frame(FrameDirection direction, FrameRoad road, int port, const QByteArray& bytes) override
    {
        frames.push_back({direction, road, port, bytes});
    }
    std::vector<Tapped> frames;
};
