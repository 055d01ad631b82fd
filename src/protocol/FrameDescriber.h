#pragma once
// FrameDescriber: one line in words for a frame of the frame monitor: the command or reply by
// name ("read parameters (0x94)"), its records as name = value through the same tag tables the
// decoders use, the relay's heartbeat and envelope with the DTU frame inside, and what is wrong
// with it: a cut record, a frame shorter than its length field, a bad sum.
//
// It only reads: whatever the bytes, it never reads outside them and never loops for ever.

#include "core/FrameTap.h"

#include <QByteArrayView>
#include <QString>
#include <optional>

namespace FrameDescriber {

struct Context
{
    bool english = false;
    // The work mode when the frame passed (0 DTU, 1 SMS modem): which tag table reads the records
    // of a serial frame. Network frames always carry the DTU's tags.
    int deviceKind = 0;
};

struct Description
{
    QString text;
    bool flawed = false; // a cut record or frame, a bad sum: the monitor marks the row
};

[[nodiscard]] Description Describe(FrameDirection direction, FrameRoad road, QByteArrayView bytes,
                                   const Context& context);

enum class Framing
{
    Serial,  // 7B code LH LL payload 7C
    Network, // A8 81 ID zone code flag ... sum
};

// The short name of a command (sent) or reply (received) code of either framing, "read
// parameters"; nothing for a code the tool and the DTU do not use.
[[nodiscard]] std::optional<QString> CodeName(Framing framing, FrameDirection direction,
                                              quint8 code, bool english);

} // namespace FrameDescriber
