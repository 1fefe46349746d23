#pragma once

#include "store/DiaryRecord.h"
#include "store/GoalFile.h"
#include "store/ReminderFile.h"
#include "store/RestFile.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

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

// The answers that need nothing of the diary but the settings: the reminder off, not one of
// its weekdays, before its time, told today already (lastNotified: the day it last spoke, or
// invalid). None when the diary has to be read to decide.
std::optional<Decision> early(const ReminderSettings& settings, const QDateTime& now,
                              const QDate& lastNotified);

// It speaks once a day, on the days and from the time set, when one of its conditions holds:
// nothing saved today; a goal of today not met (today's total under its daily goal, or no
// record today of an item whose weekly goal is not reached yet); a run that ends today unless
// something is recorded (the whole diary's or a menu item's current run, its last day before
// today). Goals that could not be read are never taken for met: the goals' condition then
// holds, saying that they could not be checked; with no goal at all it does not and says there
// are none. It is silent on a rest day of the whole diary; on an item's rest days its goals do
// not count and its run does not end. What it says names every condition that holds: the
// title nothing saved where nothing is, else the first of them; the body what is left of the
// goals and the runs about to end.
Decision decide(const ReminderSettings& settings, const QDateTime& now, const QDate& lastNotified,
                const QVector<DiaryRecord>& records, const QStringList& menu, const GoalList& goals,
                bool goalsReadable = true, const RestList& rest = RestList());

} // namespace ReminderCheck
