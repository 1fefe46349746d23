#pragma once

#include "calc/GoalWeeks.h"
#include "calc/RestDays.h"
#include "store/DiaryRecord.h"
#include "store/GoalFile.h"
#include "store/RestFile.h"

#include <QStringList>
#include <QVector>
#include <QtGlobal>

// Days in a row with at least one record, for one item or for the whole diary. Days are
// Julian day numbers (DayNumbers::of); records of a day may stand in any order and a record
// whose date names no calendar day is left out. A rest day (RestFile) without a record neither
// ends a run nor counts in its length; a record on a rest day counts as on any other day.
struct DayRun
{
    int days = 0;     // 0: no run at all
    qint64 first = 0; // the run's first day
    qint64 last = 0;  // and its last
};

struct StreakFigures
{
    // The run that ends today, or yesterday (or on the last day before today that is no rest
    // day) while today has no record yet; days 0 when there is none.
    DayRun current;
    // The longest run of all (the latest of equally long ones).
    DayRun longest;
    // Days with a record in the week (Sunday to Saturday) that holds today.
    int weekDays = 0;
    // Records of today and the whole-number total of their counts (Numbers::addRounded).
    int todaySets = 0;
    qint64 todayTotal = 0;
    // The weekly goal's weeks (GoalWeeks); empty without a weekly goal.
    GoalWeeks weeks;
};

struct StreakTable
{
    QStringList items;              // the menu items, in menu order
    QVector<StreakFigures> perItem; // parallel to items (an item twice in the menu shows twice)
    StreakFigures whole;            // any item, on the menu or not
};

namespace Streaks {

// The Sunday that begins the week of a day.
qint64 weekStart(qint64 dayNumber);

// The figures of a set of days: `days` ascending, each once. `totalToday` and `weeks` are not
// set here.
StreakFigures ofDays(const QVector<qint64>& days, qint64 today, const RestDays& rest = RestDays());

// Every figure of every menu item and of the whole diary, in one pass over the records, with
// the rest days of each (the whole diary's its own, an item's its own and the whole diary's)
// and the weeks of each item's weekly goal.
StreakTable of(const QVector<DiaryRecord>& records, const QStringList& items, qint64 today,
               const RestList& rest = RestList(), const GoalList& goals = GoalList());

// The figures of one item (the daily view's tool tip).
StreakFigures ofItem(const QVector<DiaryRecord>& records, const QString& item, qint64 today,
                     const RestList& rest = RestList());

// "12日連続（最長 40日）・今週 3/5日" (without a weekly goal "今週 3日"; a daily goal adds
// "・今日 120/100"): an item's figures in one line.
QString summary(const StreakFigures& figures, int weekGoal, const QString& dayGoal = QString());

} // namespace Streaks
