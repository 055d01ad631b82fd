#pragma once
// TimedSwitchRecord: the timed power-on/off record of the customer variant (tag 0xC0, eight value
// bytes): switch byte, power-on h m s, power-off h m s, address of the controlled module.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

class IFormView;

namespace TimedSwitchRecord {

inline constexpr quint8 kTag = 0xC0;
inline constexpr int kValueLength = 8;

// Bit 0: power-off "禁用"; bit 1: power-on "禁用". 0x00 when either choice has no selection.
[[nodiscard]] quint8 SwitchByte(int powerOnIndex, int powerOffIndex);

// The whole record: C0 08 and the eight value bytes, from the timed-switch page. A choice with no
// selection gives switch byte 0x00 and, for the address, 0 (its position + 1).
[[nodiscard]] QByteArray Encode(const IFormView& form);

// The page's fields: power-on choice and time, power-off choice and time, the module's address.
[[nodiscard]] QStringList FieldNames();

// Puts the value bytes into the page. Only the bytes present are applied (a reply cut short
// leaves the rest of the page as it is); a switch byte above 3 leaves both switches, a time that
// is no time of day (hour above 23, minute or second above 59) leaves its picker unchanged.
void Apply(IFormView& form, QByteArrayView value);

} // namespace TimedSwitchRecord
