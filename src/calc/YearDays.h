#pragma once

#include "calc/RestDays.h"
#include "store/DiaryRecord.h"

#include <QString>
#include <QVector>
#include <QtGlobal>
#include <array>

// The days of one year as squares: 53 weeks of seven days, Sunday first (the streaks' week),
// from the week that holds its 1 January. Each day has its number of sets (records), the
// whole-number total of their counts and whether it rests, for the whole diary or one item.
// A leap year that begins on a Saturday (2000, 2028) ends on a Sunday past the 53rd week: that
// 31 December is the first square of the next year's weeks.
struct YearDays
{
    static constexpr int Weeks = 53;
    static constexpr int Count = Weeks * 7;

    int year = 0;
    qint64 first = 0; // the Sunday of the first week (a day number, DayNumbers::of)
    std::array<int, Count> sets{};
    std::array<qint64, Count> totals{};
    std::array<bool, Count> rest{};

    // The Sunday that begins the first week of the year.
    static qint64 firstDay(int year);
    // The year whose weeks hold the day: its own, or the next one for a 31 December past them.
    static int yearShowing(qint64 day);

    // One pass over the records: those of the item (empty: every record) on the year's days;
    // records whose date names no calendar day are left out. `rest` is the item's rest days (or
    // the whole diary's).
    static YearDays of(const QVector<DiaryRecord>& records, int year, const QString& item,
                       const RestDays& rest);

    // The square of a day, or -1 when the weeks do not hold it.
    int indexOf(qint64 day) const;
};
