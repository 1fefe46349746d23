/*
 * Sums record counts per calendar day, keeping tallies just for days with records. The builder
 * reads a date when its text changes, finds or makes that day's tally and adds to it. While days
 * ascend, new ones go at the end; an earlier day switches the builder to a hash. Taking the result
 * sorts the days if needed and turns them into offsets from the first, which look-ups then search
 * by halves.
 */
#include "calc/DayTallies.h"

#include "calc/DayNumbers.h"

#include <algorithm>
#include <numeric>

DayTallies DayTallies::of(const QVector<DiaryRecord>& records)
{
    Builder days;
    for (const DiaryRecord& r : records)
        days.add(r.date, r.count);
    return days.take();
}

void DayTallies::Builder::addDated(const QString& date, float count)
{
    // Equal text in separate storage still names the same day, so the day and its tally stay as
    // they are.
    if (!m_previousText || date != *m_previousText) {
        m_previousDay = DayNumbers::of(date);
        m_last = -1;
    }
    // Only the address is kept, so the caller's string must stay alive and in place until the next
    // record is added.
    m_previousText = &date;
    if (!m_previousDay) {
        m_current = nullptr;
        return;
    }
    if (m_last < 0)
        m_last = tallyOf(*m_previousDay);
    // Taken afresh after tallyOf, whose append can move the tallies and leave an older pointer
    // dangling.
    m_current = m_tallies.data() + m_last;
    m_current->add(count);
}

qsizetype DayTallies::Builder::tallyOf(qint64 day)
{
    // A file in date order (the usual one) gets each day's tally as its records come.
    if (m_ordered) {
        if (!m_days.isEmpty() && day == m_days.last())
            return m_days.size() - 1;
        if (m_days.isEmpty() || day > m_days.last()) {
            m_days.append(day);
            m_tallies.append(Tally());
            return m_days.size() - 1;
        }
        // Days 5, 7, 5: the third is below the last, so the index is filled with 5 at 0 and 7 at
        // 1, and the look-up below returns 0.
        m_ordered = false;
        m_index.reserve(m_days.size());
        for (qsizetype i = 0; i < m_days.size(); ++i)
            m_index.insert(m_days[i], i);
    }
    const auto known = m_index.constFind(day);
    if (known != m_index.constEnd())
        return *known;
    m_days.append(day);
    m_tallies.append(Tally());
    m_index.insert(day, m_days.size() - 1);
    return m_days.size() - 1;
}

DayTallies DayTallies::Builder::take()
{
    DayTallies days;
    if (m_days.isEmpty())
        return days;
    if (!m_ordered) {
        std::vector<qsizetype> byDay(size_t(m_days.size()));
        std::iota(byDay.begin(), byDay.end(), 0);
        std::sort(byDay.begin(), byDay.end(),
                  [&](qsizetype a, qsizetype b) { return m_days[a] < m_days[b]; });
        QVector<qint64> sortedDays;
        QVector<Tally> sortedTallies;
        sortedDays.reserve(m_days.size());
        sortedTallies.reserve(m_days.size());
        for (qsizetype i : byDay) {
            sortedDays.append(m_days[i]);
            sortedTallies.append(m_tallies[i]);
        }
        m_days = std::move(sortedDays);
        m_tallies = std::move(sortedTallies);
    }
    // Days 10 and 12 give first day 10, day count 3 and offsets 0 and 2.
    days.m_firstDay = m_days.first();
    days.m_dayCount = qsizetype(m_days.last() - days.m_firstDay + 1);
    for (qint64& day : m_days)
        day -= days.m_firstDay;
    days.m_offsets = std::move(m_days);
    days.m_tallies = std::move(m_tallies);
    *this = Builder();
    return days;
}

const Tally& DayTallies::at(qsizetype k) const
{
    static const Tally none;
    const auto it = std::lower_bound(m_offsets.cbegin(), m_offsets.cend(), qint64(k));
    if (it == m_offsets.cend() || *it != k)
        return none;
    return m_tallies[it - m_offsets.cbegin()];
}

QString DayTallies::dateText(qsizetype k) const
{
    return DayNumbers::text(m_firstDay + k);
}
