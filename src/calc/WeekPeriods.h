#pragma once

#include <QStringView>
#include <optional>

// Weeks of seven days, Sunday to Saturday, numbered from 0. The first begins on the last
// Sunday strictly before the first date: a first date on a Monday gives the day before, on a
// Sunday the Sunday a week before, so that week lies wholly before it. The last week holds the
// last date. There are none when either text names no calendar day or the last date lies
// before the first.
class WeekPeriods
{
public:
    WeekPeriods(QStringView first, QStringView last);

    int count() const { return m_count; }
    // Day number (DayNumbers::of) of the Sunday that begins week g.
    qint64 sunday(int g) const { return m_start + 7 * qint64(g); }
    // The week of a day number, or nullopt outside the weeks.
    std::optional<int> index(qint64 dayNumber) const;

    // The last Sunday strictly before a day: the day minus the weekday number of the day
    // before it.
    static qint64 startBefore(qint64 dayNumber);

private:
    qint64 m_start = 0;
    int m_count = 0;
};
