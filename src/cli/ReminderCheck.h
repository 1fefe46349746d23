#pragma once

#include "store/DiaryRecord.h"
#include "store/GoalFile.h"
#include "store/ReminderFile.h"
#include "store/RestFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// Whether the daily reminder speaks now, and what it says. A plain function of the settings,
// the moment, the day it last spoke and the diary, so that every rule is tested without a bus.
namespace ReminderCheck {

struct Decision
{
    bool notify = false;
    QString why;     // for the terminal: why it speaks or stays silent
    QString summary; // the notification's title
    QString body;    // what is left to do
};

// It speaks once a day, on the days and from the time set, when its rule holds: nothing saved
// today, or a goal of today not met (today's total under its daily goal, or no record today of
// an item whose weekly goal is not reached yet). lastNotified: the day it last spoke (or
// invalid). It is silent on a rest day of the whole diary, and an item's goals do not count
// on the item's rest days.
Decision decide(const ReminderSettings& settings, const QDateTime& now, const QDate& lastNotified,
                const QVector<DiaryRecord>& records, const QStringList& menu, const GoalList& goals,
                const RestList& rest = RestList());

} // namespace ReminderCheck
