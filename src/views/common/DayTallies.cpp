#include "views/common/DayTallies.h"

#include "views/common/DayNumbers.h"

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
    days.m_tallies.resize(lastDay - firstDay + 1);
    for (qsizetype i = 0; i < records.size(); ++i)
        if (dayOfRecord[i] != NoDay)
            days.m_tallies[dayOfRecord[i] - firstDay].add(records[i].count);
    return days;
}

QString DayTallies::dateText(qsizetype k) const
{
    return DayNumbers::text(m_firstDay + k);
}
