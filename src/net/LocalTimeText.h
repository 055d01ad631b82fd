#pragma once
// LocalTimeText: a moment as the system shows it: its short date and its long time.

#include <QDateTime>
#include <QString>

[[nodiscard]] QString LocalTimeText(const QDateTime& when);
