/*
 * Turns two dates into a run of Sunday weeks and finds the week of a day number.
 */
#include "calc/WeekPeriods.h"

#include "calc/DayNumbers.h"
#include "calc/Weekdays.h"

WeekPeriods::WeekPeriods(QStringView first, QStringView last)
{
    const std::optional<qint64> a = DayNumbers::of(first);
    const std::optional<qint64> b = DayNumbers::of(last);
    if (!a || !b || *b < *a)
        return;
    m_start = startBefore(*a);
    // A last date 6 days after m_start gives 0 + 1 = 1 week, one 7 days after gives 2.
    m_count = int((*b - m_start) / 7) + 1;
}

std::optional<int> WeekPeriods::index(qint64 dayNumber) const
{
    // Days before the start need their own test: division truncates towards zero, so -3 / 7 would
    // pass as week 0.
    if (dayNumber < m_start || (dayNumber - m_start) / 7 >= m_count)
        return std::nullopt;
    return int((dayNumber - m_start) / 7);
}

qint64 WeekPeriods::startBefore(qint64 dayNumber)
{
    // From a Sunday this steps back 7 (the day before is a Saturday, 7), from a Monday 1.
    return dayNumber - Weekdays::of(dayNumber - 1);
}
