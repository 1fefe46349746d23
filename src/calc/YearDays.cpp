/*
 * Lays the records of a diary or of one item onto a fixed grid of 371 days that begins on a
 * Sunday. The grid's first day comes from the week arithmetic, and each record's date is turned
 * into an offset from it. Records are filtered by item first, then by date, and the rest days are
 * filled in afterwards for the whole grid.
 */
#include "calc/YearDays.h"

#include "calc/DayNumbers.h"
#include "calc/SharedText.h"
#include "calc/WeekPeriods.h"
#include "store/Numbers.h"

#include <QDate>

#include <optional>

qint64 YearDays::firstDay(int year)
{
    // The + 1 lets 1 January itself count as "before", so a year that begins on a Sunday starts
    // its grid on that very day.
    return WeekPeriods::startBefore(QDate(year, 1, 1).toJulianDay() + 1);
}

int YearDays::yearShowing(qint64 day)
{
    const int year = QDate::fromJulianDay(day).year();
    // For 31 December 2000 the offset is 6 + 365 = 371, no longer below Count, so the answer is
    // 2001.
    return day - firstDay(year) < Count ? year : year + 1;
}

int YearDays::indexOf(qint64 day) const
{
    const qint64 i = day - first;
    return i >= 0 && i < Count ? int(i) : -1;
}

YearDays YearDays::of(const QVector<DiaryRecord>& records, int year, const QString& item,
                      const RestDays& rest)
{
    YearDays days;
    days.year = year;
    days.first = firstDay(year);
    // The records of a day share one date string, those of an item one item string: the last
    // ones met answer most records without reading their text.
    QString lastDate;
    // -1 stands both for a date that cannot be read and for a day off the grid, so either is
    // remembered and skipped alike.
    int lastIndex = -1;
    bool knownDate = false;
    QString lastItem;
    bool lastMatched = false;
    bool knownItem = false;
    for (const DiaryRecord& r : records) {
        if (!item.isEmpty()) {
            if (!knownItem || !sharesText(r.item, lastItem)) {
                lastItem = r.item;
                lastMatched = r.item == item;
                knownItem = true;
            }
            if (!lastMatched)
                continue;
        }
        if (!knownDate || !sharesText(r.date, lastDate)) {
            // Keeping the string holds its characters in place, so their address cannot come to
            // mean another date while it is compared.
            lastDate = r.date;
            knownDate = true;
            const std::optional<qint64> day = DayNumbers::of(r.date);
            lastIndex = day ? days.indexOf(*day) : -1;
        }
        if (lastIndex < 0)
            continue;
        ++days.sets[lastIndex];
        days.totals[lastIndex] = Numbers::addRounded(days.totals[lastIndex], r.count);
    }
    // Every square gets its rest flag, also those without records and those of the neighbouring
    // years.
    for (int i = 0; i < Count; ++i)
        days.rest[i] = rest.isRest(days.first + i);
    return days;
}
