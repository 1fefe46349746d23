#pragma once

#include "calc/Tally.h"

#include <array>

// One tally per weekday, 1 = Sunday to 7 = Saturday: the records of that weekday, their count
// total rounded after every addition.
class WeekdayTallies
{
public:
    // Adds a record of that day number (DayNumbers::of).
    void add(qint64 dayNumber, float count);
    // The same for a record of that weekday (1 = Sunday to 7 = Saturday).
    void addOn(int weekday, float count) { m_tallies[weekday - 1].add(count); }

    const Tally& at(int weekday) const { return m_tallies[weekday - 1]; }

private:
    std::array<Tally, 7> m_tallies{};
};
