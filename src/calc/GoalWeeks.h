#pragma once

#include "calc/RestDays.h"

#include <QVector>
#include <QtGlobal>

// How a weekly goal (days with a record per week, Sunday to Saturday) went week by week, from
// the week of the first record to the last week that has ended (the one before today's). A
// week is met when its days with a record reach the goal, the goal lowered to the week's days
// that are no rest days; a week of rest days only without a record is neither met nor missed,
// and a run of weeks met passes over it.
struct GoalWeeks
{
    // Of the last weeks that have ended: those met, and those met or missed.
    struct Share
    {
        int met = 0;
        int judged = 0;
        bool operator==(const Share&) const = default;
    };

    int met = 0;
    int missed = 0;
    Share last4;
    Share last12;
    Share last52;
    int longestRun = 0; // weeks met in a row
    int currentRun = 0; // the run that ends with the last week that has ended

    // days: ascending, each once (day numbers, DayNumbers::of); none without a goal.
    static GoalWeeks of(const QVector<qint64>& days, int weekGoal, const RestDays& rest,
                        qint64 today);

    bool operator==(const GoalWeeks&) const = default;
};
