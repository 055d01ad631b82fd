#pragma once
// RecordFormats: the texts the decoder makes of record values that are not plain text: numbers of
// any width, positions and the device's clock. Values outside their ranges show their raw figures.

#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

namespace RecordFormats {

// The hex digits as one unsigned number, in decimal, whatever the number of digits (an invalid
// digit counts as 0; no digits give "0").
[[nodiscard]] QString UnsignedDecimal(QStringView hexDigits);

// The same number when it is at most max, else nothing.
[[nodiscard]] std::optional<quint64> UnsignedValue(QStringView hexDigits, quint64 max);

// The first four bytes as N = degrees x 1,000,000 + minutes x 10,000: 113123456 gives
// "113°12.3456′". Fewer than four bytes give the empty text.
[[nodiscard]] QString Position(QByteArrayView value);

// Year after 2000, month, day, hour, minute, second: 11 0C 06 09 05 07 gives
// "2017-12-6 09:05:07". Fewer than six bytes give the empty text.
[[nodiscard]] QString DeviceTime(QByteArrayView value);

} // namespace RecordFormats
