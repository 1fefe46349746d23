#include "views/common/PeriodTallies.h"

#include "views/common/DayNumbers.h"

#include <QDate>
#include <QHash>
#include <optional>

namespace {

int monthNumber(const QDate& date)
{
    return date.year() * 12 + date.month() - 1;
}

} // namespace

PeriodTallies PeriodTallies::of(Unit unit, QStringView first, QStringView last,
                                const QStringList& items, const QVector<DiaryRecord>& records)
{
    PeriodTallies tallies;
    tallies.m_unit = unit;
    tallies.m_items = items;
    const std::optional<qint64> firstDay = DayNumbers::of(first);
    const std::optional<qint64> lastDay = DayNumbers::of(last);
    if (!firstDay || !lastDay || *lastDay < *firstDay)
        return tallies;

    tallies.m_firstDay = *firstDay;
    tallies.m_firstMonth = monthNumber(QDate::fromJulianDay(*firstDay));
    const qint64 count =
        unit == Unit::Day ? *lastDay - *firstDay + 1
                          : monthNumber(QDate::fromJulianDay(*lastDay)) - tallies.m_firstMonth + 1;
    const size_t itemCount = size_t(items.size());
    tallies.m_periods.resize(size_t(count));
    tallies.m_itemTallies.resize(size_t(count) * itemCount);

    // The menu entries each item text counts for (an item can stand twice in the menu).
    QHash<QString, QVector<int>> entries;
    for (int k = 0; k < items.size(); ++k)
        entries[items[k]].append(k);

    // Records of one day stand together: each date is placed once.
    const QString* previousDate = nullptr;
    qint64 period = -1; // of the previous date; -1 when it has none
    for (const DiaryRecord& r : records) {
        if (!previousDate || r.date != *previousDate) {
            previousDate = &r.date;
            const std::optional<qint64> day = DayNumbers::of(r.date);
            if (!day || *day < *firstDay || *day > *lastDay)
                period = -1;
            else if (unit == Unit::Day)
                period = *day - *firstDay;
            else
                period = monthNumber(QDate::fromJulianDay(*day)) - tallies.m_firstMonth;
        }
        if (period < 0)
            continue;
        tallies.m_periods[size_t(period)].add(r.count);
        const auto found = entries.constFind(r.item);
        if (found == entries.constEnd())
            continue;
        for (const int k : *found)
            tallies.m_itemTallies[size_t(period) * itemCount + size_t(k)].add(r.count);
    }
    return tallies;
}

QString PeriodTallies::label(int p) const
{
    if (m_unit == Unit::Day)
        return QDate::fromJulianDay(m_firstDay + p).toString(QStringLiteral("yy/MM/dd"));
    const int month = m_firstMonth + p;
    return QDate(month / 12, month % 12 + 1, 1).toString(QStringLiteral("yy/MM"));
}

PeriodTallies::Sum PeriodTallies::periodSum() const
{
    Sum sum;
    for (const Tally& t : m_periods) {
        sum.sets += t.sets;
        sum.total += t.total;
    }
    return sum;
}

PeriodTallies::Sum PeriodTallies::itemSum(int k) const
{
    Sum sum;
    for (int p = 0; p < periodCount(); ++p) {
        const Tally& t = item(p, k);
        sum.sets += t.sets;
        sum.total += t.total;
    }
    return sum;
}
