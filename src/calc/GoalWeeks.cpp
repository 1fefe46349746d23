/*
 * Walks week by week from the first recorded day to the week before today's, moving once through
 * the ascending days, and judges each week against the goal and its work days.
 */
#include "calc/GoalWeeks.h"

#include "calc/WeekPeriods.h"

#include <algorithm>

GoalWeeks GoalWeeks::of(const QVector<qint64>& days, int weekGoal, const RestDays& rest,
                        qint64 today)
{
    GoalWeeks weeks;
    if (weekGoal <= 0 || days.isEmpty())
        return weeks;
    const qint64 thisWeek = WeekPeriods::startBefore(today + 1);
    qsizetype next = 0;
    int run = 0;
    for (qint64 sunday = WeekPeriods::startBefore(days.first() + 1); sunday < thisWeek;
         sunday += 7) {
        int recorded = 0;
        for (; next < days.size() && days[next] < sunday + 7; ++next)
            ++recorded;
        // Goal 5 in a week with three rest days needs min(5, 4) = 4.
        const int needed = std::min(weekGoal, rest.workDays(sunday, sunday + 6));
        // Skipped before the run and the shares are touched; with a record, a week of rest goes on
        // and is met, since needed is 0.
        if (needed == 0 && recorded == 0)
            continue; // a week of rest
        const bool met = recorded >= needed;
        (met ? weeks.met : weeks.missed) += 1;
        const qint64 age = (thisWeek - sunday) / 7; // 1: the week before today's
        for (auto [share, span] : {std::pair{&weeks.last4, 4}, std::pair{&weeks.last12, 12},
                                   std::pair{&weeks.last52, 52}}) {
            // Spans count calendar weeks, so a skipped week leaves judged lower rather than
            // drawing in an older week.
            if (age > span)
                continue;
            ++share->judged;
            share->met += met ? 1 : 0;
        }
        run = met ? run + 1 : 0;
        weeks.longestRun = std::max(weeks.longestRun, run);
    }
    weeks.currentRun = run;
    return weeks;
}
