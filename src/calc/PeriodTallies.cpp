/*
 * Tallies records by day, by month or both in a single pass over the list. The pass fixes the
 * range, places a record's date as an offset from the first day and month, and adds its count to
 * that period's slot and to the matching menu entries. Slots are made in the order periods first
 * turn up and are sorted at the end, because the readers look them up by binary search. A period
 * number is therefore not a slot number: a period gets a slot once it holds a record, and item
 * tallies lie slot after slot.
 */
#include "calc/PeriodTallies.h"

#include "calc/DayNumbers.h"
#include "calc/SharedText.h"
#include "calc/TextMemo.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <initializer_list>
#include <optional>

PeriodTallies PeriodTallies::empty(Unit unit, const QStringList& items)
{
    PeriodTallies tallies;
    tallies.m_unit = unit;
    tallies.m_items = items;
    return tallies;
}

const Tally PeriodTallies::NoRecords;

void PeriodTallies::start(qint64 firstDay, qint64 lastDay)
{
    m_firstDay = firstDay;
    m_firstMonth = DayNumbers::monthNumber(firstDay);
    // Both ends count: 2024/01/31 to 2024/02/01 makes 2 days and 2 months.
    const qint64 count = m_unit == Unit::Day ? lastDay - firstDay + 1
                                             : DayNumbers::monthNumber(lastDay) - m_firstMonth + 1;
    m_periodCount = int(count);
}

size_t PeriodTallies::slotFor(qint64 p)
{
    // Records of one period mostly stand together.
    if (p == m_lastPeriod)
        return m_lastSlot;
    auto it = m_slots.constFind(p);
    if (it == m_slots.constEnd()) {
        it = m_slots.insert(p, m_used.size());
        m_used.push_back(int(p));
        m_periods.emplace_back();
        // One block of empty item tallies per slot: with 3 menu entries, slot 2 holds places 6 to
        // 8.
        m_itemTallies.resize(m_itemTallies.size() + size_t(m_items.size()));
    }
    m_lastPeriod = p;
    m_lastSlot = *it;
    return m_lastSlot;
}

void PeriodTallies::finish()
{
    // The hash holds slot numbers that sorting makes stale; from here on slotOf searches m_used
    // instead.
    m_slots.clear();
    m_lastPeriod = -1;
    if (std::is_sorted(m_used.begin(), m_used.end()))
        return;
    std::vector<size_t> order(m_used.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // Periods 5, 2, 9 give order 1, 0, 2, and all three lists are rebuilt by it so that a slot
    // means the same period in each.
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return m_used[a] < m_used[b]; });
    const size_t items = size_t(m_items.size());
    std::vector<int> used(order.size());
    std::vector<Tally> periods(order.size());
    std::vector<Tally> itemTallies(m_itemTallies.size());
    for (size_t i = 0; i < order.size(); ++i) {
        used[i] = m_used[order[i]];
        periods[i] = m_periods[order[i]];
        std::copy_n(m_itemTallies.begin() + qsizetype(order[i] * items), items,
                    itemTallies.begin() + qsizetype(i * items));
    }
    m_used = std::move(used);
    m_periods = std::move(periods);
    m_itemTallies = std::move(itemTallies);
}

qsizetype PeriodTallies::slotOf(int p) const
{
    const auto it = std::lower_bound(m_used.begin(), m_used.end(), p);
    // For a period without records lower_bound stops at the next later one, so the match is
    // checked.
    return it != m_used.end() && *it == p ? it - m_used.begin() : -1;
}

void PeriodTallies::tally(PeriodTallies* days, PeriodTallies* months, QStringView first,
                          QStringView last, const QStringList& items,
                          const QVector<DiaryRecord>& records)
{
    const std::optional<qint64> firstDay = DayNumbers::of(first);
    const std::optional<qint64> lastDay = DayNumbers::of(last);
    // The tallies keep a period count of 0 and no slots.
    if (!firstDay || !lastDay || *lastDay < *firstDay)
        return;
    for (PeriodTallies* t : {days, months})
        if (t)
            t->start(*firstDay, *lastDay);
    const int firstMonth = DayNumbers::monthNumber(*firstDay);
    const size_t itemCount = size_t(items.size());

    // The menu entries each item text counts for (an item can stand twice in the menu).
    QHash<QString, QVector<int>> entries;
    // The map must not change after this loop, since seen keeps pointers to its lists.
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
                // The mark lasts for the following records of the same date, which are then
                // skipped without reading it again.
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
            // Null, for an item outside the menu, is stored too; such a record still counts in its
            // period.
            const auto it = entries.constFind(r.item);
            found = it == entries.constEnd() ? nullptr : &*it;
            seen.put(r.item, found);
        }
        // The day index goes to the first pointer and the month index to the second, so each must
        // have been made with the matching unit.
        for (const auto& [t, period] : {std::pair{days, day}, std::pair{months, month}}) {
            if (!t)
                continue;
            const size_t slot = t->slotFor(period);
            t->m_periods[slot].add(r.count);
            if (found)
                for (const int k : *found)
                    t->m_itemTallies[slot * itemCount + size_t(k)].add(r.count);
        }
    }
    for (PeriodTallies* t : {days, months})
        if (t)
            t->finish();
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
    // 24290 / 12 gives 2024 and 24290 % 12 + 1 gives month 3; day 1 only completes the date.
    const int month = m_firstMonth + p;
    return QDate(month / 12, month % 12 + 1, 1).toString(QStringLiteral("yy/MM"));
}

PeriodTallies::Sum PeriodTallies::periodSum() const
{
    Sum sum;
    // Periods without records have no slot and would add nothing.
    for (const Tally& t : m_periods) {
        sum.sets += t.sets;
        sum.total += t.total;
    }
    return sum;
}

PeriodTallies::Sum PeriodTallies::itemSum(int k) const
{
    Sum sum;
    for (size_t slot = 0; slot < m_used.size(); ++slot) {
        // With 3 menu entries, k = 1 reads places 1, 4, 7.
        const Tally& t = m_itemTallies[slot * size_t(m_items.size()) + size_t(k)];
        sum.sets += t.sets;
        sum.total += t.total;
    }
    return sum;
}
