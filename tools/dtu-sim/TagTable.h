#pragma once
// TagTable: the parameter tags a simulated device holds, for each device kind, in the order it
// reports them in a read-all, with the value width a set must keep to and the factory values.

#include "SimKnobs.h"

#include <QByteArray>
#include <QtGlobal>
#include <optional>
#include <span>

namespace dtusim {

struct TagInfo
{
    static constexpr int kAnyWidth = -1;

    quint8 tag = 0;
    int width = kAnyWidth;   // value bytes a record of this tag must carry
    bool mayBeEmpty = false; // a record of length 0 is accepted too (an empty port field)
    bool readOnly = false;   // measured by the device itself: a set leaves it alone
    // What the device holds after a factory reset; nothing when it holds no such record until
    // one is set (URL, memo, wake-up text).
    std::optional<QByteArray> factory;
};

[[nodiscard]] std::span<const TagInfo> tagTable(DeviceKind kind);
[[nodiscard]] const TagInfo* findTag(DeviceKind kind, quint8 tag);

// The value encodings the device uses, big-endian like everything on its line.
namespace encode {
[[nodiscard]] QByteArray u8(quint32 value);
[[nodiscard]] QByteArray u16(quint32 value);
[[nodiscard]] QByteArray u32(quint32 value);
// Each UTF-16 unit as four upper-case hex digits, the digits themselves being the value.
[[nodiscard]] QByteArray ucs2Hex(const QString& text);
} // namespace encode

} // namespace dtusim
