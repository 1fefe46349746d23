/*
 * Numbers months on one running scale, so that spans over a year's end are plain subtraction.
 */
#include "calc/MonthPeriods.h"

#include "calc/DayNumbers.h"

#include <QDate>

namespace {

std::optional<int> monthNumber(QStringView date)
{
    const std::optional<qint64> day = DayNumbers::of(date);
    if (!day)
        return std::nullopt;
    const QDate d = QDate::fromJulianDay(*day);
    // 2024/03 gives 12 x 2024 + 3 - 1 = 24290; dividing by 12 gives back 2024, remainder 2, month
    // 3.
    return 12 * d.year() + d.month() - 1;
}

} // namespace

MonthPeriods::MonthPeriods(QStringView first, QStringView last)
{
    const std::optional<int> a = monthNumber(first);
    const std::optional<int> b = monthNumber(last);
    // Leaves the count at 0, so index() finds no month.
    if (!a || !b || *b < *a)
        return;
    m_first = *a;
    m_count = *b - *a + 1;
}

std::optional<int> MonthPeriods::index(QStringView date) const
{
    const std::optional<int> m = monthNumber(date);
    if (!m || *m < m_first || *m - m_first >= m_count)
        return std::nullopt;
    return *m - m_first;
}

int MonthPeriods::year(int p) const
{
    return (m_first + p) / 12;
}

int MonthPeriods::month(int p) const
{
    return (m_first + p) % 12 + 1;
}

int MonthPeriods::daysIn(int p) const
{
    return QDate(year(p), month(p), 1).daysInMonth();
}
