#include "views/common/PeriodTallies.h"

#include "views/common/DayNumbers.h"
#include "views/common/SharedText.h"
#include "views/common/TextMemo.h"

#include <QDate>
#include <QHash>
#include <initializer_list>
#include <optional>

PeriodTallies PeriodTallies::empty(Unit unit, const QStringList& items)
{
    PeriodTallies tallies;
    tallies.m_unit = unit;
    tallies.m_items = items;
    return tallies;
}

void PeriodTallies::start(qint64 firstDay, qint64 lastDay)
{
    m_firstDay = firstDay;
    m_firstMonth = DayNumbers::monthNumber(firstDay);
    const qint64 count = m_unit == Unit::Day ? lastDay - firstDay + 1
                                             : DayNumbers::monthNumber(lastDay) - m_firstMonth + 1;
    m_periods.resize(size_t(count));
    m_itemTallies.resize(size_t(count) * size_t(m_items.size()));
}

void PeriodTallies::tally(PeriodTallies* days, PeriodTallies* months, QStringView first,
                          QStringView last, const QStringList& items,
                          const QVector<DiaryRecord>& records)
{
    const std::optional<qint64> firstDay = DayNumbers::of(first);
    const std::optional<qint64> lastDay = DayNumbers::of(last);
    if (!firstDay || !lastDay || *lastDay < *firstDay)
        return;
    for (PeriodTallies* t : {days, months})
        if (t)
            t->start(*firstDay, *lastDay);
    const int firstMonth = DayNumbers::monthNumber(*firstDay);
    const size_t itemCount = size_t(items.size());

    // The menu entries each item text counts for (an item can stand twice in the menu).
    QHash<QString, QVector<int>> entries;
    for (int k = 0; k < items.size(); ++k)
        entries[items[k]].append(k);
    // Records of one item share one string: each is looked up once.
    TextMemo<const QVector<int>*> seen;

    // Records of one day stand together: each date is placed once.
    const QString* previousDate = nullptr;
    qint64 day = -1; // of the previous date; -1 when it has no period
    qint64 month = -1;
    for (const DiaryRecord& r : records) {
        const bool sameDate = previousDate && sameText(r.date, *previousDate);
        if (!sameDate) {
            previousDate = &r.date;
            const std::optional<qint64> d = DayNumbers::of(r.date);
            if (!d || *d < *firstDay || *d > *lastDay) {
                day = month = -1;
            } else {
                day = *d - *firstDay;
                month = DayNumbers::monthNumber(*d) - firstMonth;
            }
        }
        if (day < 0)
            continue;
        const QVector<int>* found = nullptr;
        if (const auto* known = seen.find(r.item)) {
            found = *known;
        } else {
            const auto it = entries.constFind(r.item);
            found = it == entries.constEnd() ? nullptr : &*it;
            seen.put(r.item, found);
        }
        for (const auto& [t, period] : {std::pair{days, day}, std::pair{months, month}}) {
            if (!t)
                continue;
            t->m_periods[size_t(period)].add(r.count);
            if (found)
                for (const int k : *found)
                    t->m_itemTallies[size_t(period) * itemCount + size_t(k)].add(r.count);
        }
    }
}

PeriodTallies PeriodTallies::of(Unit unit, QStringView first, QStringView last,
                                const QStringList& items, const QVector<DiaryRecord>& records)
{
    PeriodTallies tallies = empty(unit, items);
    tally(unit == Unit::Day ? &tallies : nullptr, unit == Unit::Month ? &tallies : nullptr, first,
          last, items, records);
    return tallies;
}

std::pair<PeriodTallies, PeriodTallies>
PeriodTallies::daysAndMonths(QStringView first, QStringView last, const QStringList& items,
                             const QVector<DiaryRecord>& records)
{
    std::pair<PeriodTallies, PeriodTallies> both{empty(Unit::Day, items),
                                                 empty(Unit::Month, items)};
    tally(&both.first, &both.second, first, last, items, records);
    return both;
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
