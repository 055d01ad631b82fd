#pragma once
// Byte helpers for the simulator's tests: frames written as spaced hex, as the console shows them.

#include "core/Conversions.h"

#include <QByteArray>
#include <QString>
#include <ostream>

namespace simtest {

inline QByteArray hx(const char* spacedHex)
{
    return Conversions::HexToBytes(QString::fromLatin1(spacedHex).remove(QLatin1Char(' ')));
}

inline QString spaced(const QByteArray& bytes)
{
    return Conversions::BytesToHex(bytes, true).trimmed();
}

} // namespace simtest

// Failures print frames as hex.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '[' << simtest::spaced(bytes).toStdString() << ']';
}
