#pragma once
// CodePage: the "system ANSI code page" of the Chinese Windows systems the DTU tools grew up on,
// which is GBK. ASCII passes through unchanged.

#include <QByteArray>
#include <QString>

namespace CodePage {

// Text to GBK bytes; characters GBK cannot hold become '?'.
[[nodiscard]] QByteArray toAnsi(const QString& text);
// Whether GBK holds every character of the text (toAnsi gives no '?' of its own).
[[nodiscard]] bool fits(const QString& text);
// GBK bytes to text; invalid sequences become U+FFFD, never an error.
[[nodiscard]] QString fromAnsi(const QByteArray& bytes);
[[nodiscard]] QString fromAnsi(const char* data, qsizetype size);

} // namespace CodePage
