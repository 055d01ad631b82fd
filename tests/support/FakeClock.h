#pragma once
// FakeClock: a clock the test moves by hand.

#include "core/Clock.h"

class FakeClock final : public IClock
{
public:
    [[nodiscard]] qint32 msecsOfDay() const override { return now; }
    void advance(qint32 ms) { now = (now + ms) % (24 * 60 * 60 * 1000); }
    qint32 now = 0;
};
