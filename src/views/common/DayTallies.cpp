#include "views/common/DayTallies.h"

#include "views/common/DayNumbers.h"

#include <algorithm>
#include <limits>
#include <optional>

DayTallies DayTallies::of(const QVector<DiaryRecord>& records)
{
    constexpr qint64 NoDay = std::numeric_limits<qint64>::min();
    QVector<qint64> dayOfRecord(records.size());
    qint64 firstDay = std::numeric_limits<qint64>::max();
    qint64 lastDay = NoDay;
    const QString* previousText = nullptr;
    std::optional<qint64> previousDay;
    for (qsizetype i = 0; i < records.size(); ++i) {
        // Records of one day stand together: the date is parsed once per day.
        const QString& date = records[i].date;
        if (!previousText ||
            (date.constData() != previousText->constData() && date != *previousText))
            previousDay = DayNumbers::of(records[i].date);
        previousText = &records[i].date;
        dayOfRecord[i] = previousDay.value_or(NoDay);
        if (previousDay) {
            firstDay = std::min(firstDay, *previousDay);
            lastDay = std::max(lastDay, *previousDay);
        }
    }

    DayTallies days;
    if (firstDay > lastDay)
        return days;
    days.m_firstDay = firstDay;
    days.m_dayCount = qsizetype(lastDay - firstDay + 1);
    // The records' days in order, each once; records are added in file order.
    QVector<qint64> offsets;
    offsets.reserve(records.size());
    for (qint64 day : std::as_const(dayOfRecord))
        if (day != NoDay)
            offsets.append(day - firstDay);
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    days.m_offsets = offsets;
    days.m_tallies.resize(offsets.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (dayOfRecord[i] == NoDay)
            continue;
        const auto it = std::lower_bound(days.m_offsets.cbegin(), days.m_offsets.cend(),
                                         dayOfRecord[i] - firstDay);
        days.m_tallies[it - days.m_offsets.cbegin()].add(records[i].count);
    }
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
