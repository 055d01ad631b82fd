/*
 * Converts between QString and GBK bytes with stateless Qt converters, so each call stands alone,
 * and falls back to Latin-1 when the Qt build has no GBK codec.
 */
#include "store/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>

namespace CodePage {

QByteArray toAnsi(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringEncoder encoder("GBK", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return text.toLatin1();
    return encoder.encode(text);
}

bool fits(const QString& text)
{
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    // Pure ASCII, and so empty text, needs no codec; other text fits only when a round trip
    // through GBK gives it back unchanged, so any character that comes back as '?' breaks the
    // equality.
    return ascii || fromAnsi(toAnsi(text)) == text;
}

QString fromAnsi(const char* data, qsizetype size)
{
    if (size <= 0)
        return {};
    QStringDecoder decoder("GBK", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return QString::fromLatin1(data, size);
    return decoder.decode(QByteArrayView(data, size));
}

QString fromAnsi(const QByteArray& bytes)
{
    return fromAnsi(bytes.constData(), bytes.size());
}

} // namespace CodePage
