#include "views/common/DayTallies.h"

#include "views/common/DayNumbers.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

// The day numbers of the records' dates, read once per run of records of one date: records
// of one day stand together and share the text of their date.
class DayReader
{
public:
    std::optional<qint64> of(const QString& date)
    {
        if (!m_previous || (date.constData() != m_previous->constData() && date != *m_previous))
            m_day = DayNumbers::of(date);
        m_previous = &date;
        return m_day;
    }

private:
    const QString* m_previous = nullptr;
    std::optional<qint64> m_day;
};

} // namespace

DayTallies DayTallies::of(const QVector<DiaryRecord>& records)
{
    // A file in date order (the usual one) is counted in one pass, each day's tally made as
    // its records come; a record of an earlier day than the one before it ends that pass.
    {
        DayTallies days;
        QVector<qint64> dayNumbers; // of the days with records, in order
        DayReader reader;
        bool ordered = true;
        for (const DiaryRecord& r : records) {
            const std::optional<qint64> day = reader.of(r.date);
            if (!day)
                continue;
            if (dayNumbers.isEmpty() || *day > dayNumbers.last()) {
                dayNumbers.append(*day);
                days.m_tallies.append(Tally());
            } else if (*day < dayNumbers.last()) {
                ordered = false;
                break;
            }
            days.m_tallies.last().add(r.count);
        }
        if (ordered) {
            if (dayNumbers.isEmpty())
                return DayTallies();
            days.m_firstDay = dayNumbers.first();
            days.m_dayCount = qsizetype(dayNumbers.last() - days.m_firstDay + 1);
            for (qint64& day : dayNumbers)
                day -= days.m_firstDay;
            days.m_offsets = std::move(dayNumbers);
            return days;
        }
    }

    // Out of date order: each record is added to its own day, in file order.
    constexpr qint64 NoDay = std::numeric_limits<qint64>::min();
    QVector<qint64> dayOfRecord(records.size());
    qint64 firstDay = std::numeric_limits<qint64>::max();
    qint64 lastDay = NoDay;
    DayReader reader;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const std::optional<qint64> day = reader.of(records.at(i).date);
        dayOfRecord[i] = day.value_or(NoDay);
        if (day) {
            firstDay = std::min(firstDay, *day);
            lastDay = std::max(lastDay, *day);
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
    qint64 previousDay = NoDay;
    qsizetype previousAt = 0;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const qint64 day = dayOfRecord[i];
        if (day == NoDay)
            continue;
        if (day != previousDay) {
            previousAt =
                std::lower_bound(days.m_offsets.cbegin(), days.m_offsets.cend(), day - firstDay) -
                days.m_offsets.cbegin();
            previousDay = day;
        }
        days.m_tallies[previousAt].add(records.at(i).count);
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
