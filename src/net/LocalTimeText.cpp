#include "net/LocalTimeText.h"

#include <QLocale>
#include <QRegularExpression>

QString LocalTimeText(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    // The long time format of some systems ends with the time zone ("t"), which the desktop's
    // clock does not show: it is left out.
    static const QRegularExpression zone(QStringLiteral("\\s*t+\\s*"));
    QString timeFormat = locale.timeFormat(QLocale::LongFormat);
    timeFormat.remove(zone);
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(when.time(), timeFormat.trimmed());
}
