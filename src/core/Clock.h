#pragma once
// Clock: milliseconds of the local day, the time base of the receive assembly.

#include <QDateTime>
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
    static constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;

    // The poll asks 50 times a second: the offset of local time from UTC is looked up once a
    // minute instead of converting every reading (which consults the time zone files each time).
    [[nodiscard]] qint32 msecsOfDay() const override
    {
        const qint64 utc = QDateTime::currentMSecsSinceEpoch();
        if (utc < m_offsetFrom || utc >= m_offsetUntil) {
            m_offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utc).offsetFromUtc()) * 1000;
            m_offsetFrom = utc;
            m_offsetUntil = utc + 60'000;
        }
        return static_cast<qint32>((((utc + m_offsetMs) % kDayMs) + kDayMs) % kDayMs);
    }

private:
    mutable qint64 m_offsetMs = 0;
    mutable qint64 m_offsetFrom = 0;
    mutable qint64 m_offsetUntil = 0;
};
