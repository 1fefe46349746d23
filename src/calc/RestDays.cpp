/*
 * Merges rest spans and weekly rest days into one set, then answers whether a day is rest, which
 * work day follows and how many lie in a range.
 */
#include "calc/RestDays.h"

#include <algorithm>

namespace {

// Sunday 0 to Saturday 6 of a Julian day number (day 0 was a Monday).
int weekdayOf(qint64 day)
{
    // Adding 7 after the first remainder keeps days below 0 in range: day -2 gives -1 + 7 = 6,
    // Saturday; day 0 gives 1, Monday.
    return int(((day + 1) % 7 + 7) % 7);
}

} // namespace

RestDays RestDays::of(const RestList& list, const QString& item)
{
    RestDays rest;
    for (const RestSpan& span : list.spans)
        if (span.item.isEmpty() || span.item == item)
            rest.m_spans.append({span.first.toJulianDay(), span.last.toJulianDay()});
    std::sort(rest.m_spans.begin(), rest.m_spans.end());
    QVector<std::pair<qint64, qint64>> joined;
    for (const auto& span : std::as_const(rest.m_spans)) {
        // Needs the sort above. Spans 10 to 12 and 13 to 15 touch and become 10 to 15; the max
        // keeps the end of a span that encloses the next.
        if (!joined.isEmpty() && span.first <= joined.last().second + 1)
            joined.last().second = std::max(joined.last().second, span.second);
        else
            joined.append(span);
    }
    rest.m_spans = joined;
    const WeekdaySet whole = list.weeklyOf(QString());
    const WeekdaySet own = item.isEmpty() ? WeekdaySet{} : list.weeklyOf(item);
    for (int d = 0; d < 7; ++d)
        rest.m_weekly[d] = whole[d] || own[d];
    return rest;
}

const std::pair<qint64, qint64>* RestDays::spanOf(qint64 day) const
{
    // The last span that begins on the day or before it.
    const auto after = std::upper_bound(
        m_spans.begin(), m_spans.end(), day,
        [](qint64 d, const std::pair<qint64, qint64>& span) { return d < span.first; });
    if (after == m_spans.begin())
        return nullptr;
    const auto* span = &*(after - 1);
    // One candidate is enough, since joined spans are apart and an earlier one ends before this
    // begins.
    return day <= span->second ? span : nullptr;
}

bool RestDays::isRest(qint64 day) const
{
    return m_weekly[weekdayOf(day)] || spanOf(day);
}

qint64 RestDays::nextWorkDay(qint64 day, qint64 limit) const
{
    qint64 d = day + 1;
    while (d < limit) {
        if (const auto* span = spanOf(d))
            d = span->second + 1; // a holiday passed over at once
        else if (m_weekly[weekdayOf(d)])
            ++d;
        else
            return d;
    }
    // Also reached when a span's end jumps past the limit.
    return limit;
}

int RestDays::workDays(qint64 first, qint64 last) const
{
    int days = 0;
    for (qint64 d = first; d <= last; ++d)
        days += isRest(d) ? 0 : 1;
    return days;
}
