#pragma once
// Clock: milliseconds of the local day, the time base of the receive assembly.

#include <QTime>
#include <QtGlobal>

class IClock
{
public:
    virtual ~IClock() = default;
    [[nodiscard]] virtual qint32 msecsOfDay() const = 0;
};

class SystemClock final : public IClock
{
public:
    [[nodiscard]] qint32 msecsOfDay() const override
    {
        return QTime::currentTime().msecsSinceStartOfDay();
    }
};
