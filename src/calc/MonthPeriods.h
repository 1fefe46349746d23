#pragma once

#include <QStringView>
#include <optional>

// The calendar months from the month of a first date to the month of a last date (record
// dates, "yyyy/mm/dd"), numbered from 0; the day of the month plays no part. There are none
// when either text names no calendar day or the last month lies before the first.
class MonthPeriods
{
public:
    MonthPeriods(QStringView first, QStringView last);

    int count() const { return m_count; }
    // The month of a date, or nullopt when it is not a date or lies outside the months.
    std::optional<int> index(QStringView date) const;
    // Year and month (1 to 12) of month p: the first month moved on by p calendar months.
    int year(int p) const;
    int month(int p) const;
    // Days of month p (28 to 31).
    int daysIn(int p) const;

private:
    int m_first = 0; // 12 x year + month - 1 of the first month
    int m_count = 0;
};
