/*
 * Works out whether the reminder speaks and puts its texts together. early() goes through the
 * tests that need only the settings, the moment and the last day told; decide() runs them again,
 * then weighs rest days, streaks and goals. Both answer with a Decision whose notify stays false
 * while silent and whose why is filled for the terminal. Neither keeps any state, so the caller
 * has to remember the day a notification was shown and pass it in next time.
 */
#include "cli/ReminderCheck.h"

#include "calc/Streaks.h"
#include "store/Numbers.h"

namespace ReminderCheck {

std::optional<Decision> early(const ReminderSettings& settings, const QDateTime& now,
                              const QDate& lastNotified)
{
    Decision d;
    const QDate today = now.date();
    if (!settings.on) {
        d.why = QStringLiteral("リマインダーはオフです。");
        return d;
    }
    // Qt counts Monday as 1 to Sunday as 7, while the array starts with Sunday: 7 % 7 = 0, and
    // Saturday stays 6.
    if (!settings.weekdays[today.dayOfWeek() % 7]) {
        d.why = QStringLiteral("今日はリマインダーの曜日ではありません。");
        return d;
    }
    // The set minute itself counts as reached: with 20:00 set, 19:59 is silent and 20:00:00 goes
    // on.
    if (now.time() < settings.time) {
        d.why = QStringLiteral("リマインダーの時刻 %1 より前です。")
                    .arg(settings.time.toString(QStringLiteral("HH:mm")));
        return d;
    }
    if (lastNotified == today) {
        d.why = QStringLiteral("今日はもうお知らせしました。");
        return d;
    }
    return std::nullopt;
}

Decision decide(const ReminderSettings& settings, const QDateTime& now, const QDate& lastNotified,
                const QVector<DiaryRecord>& records, const QStringList& menu, const GoalList& goals,
                bool goalsReadable, const RestList& rest)
{
    // Repeated here so that decide() gives the full answer to a caller that skipped early().
    if (const std::optional<Decision> answer = early(settings, now, lastNotified))
        return *answer;
    Decision d;
    const QDate today = now.date();
    const qint64 day = today.toJulianDay();
    if (rest.isRestDay(today)) {
        d.why = QStringLiteral("今日は休みの日です。");
        return d;
    }
    const StreakTable table = Streaks::of(records, menu, day, rest);
    const bool nothingSaved = table.whole.todaySets == 0;
    // A run whose last day is before today ends tonight: today is no rest day of its own.
    const auto ending = [day](const StreakFigures& f) {
        // A run of 5 days last recorded yesterday is ending; one whose last day is today is
        // already carried on. Without a run days is 0 and last is not looked at.
        return f.current.days > 0 && f.current.last < day;
    };
    // What is left of today's goals and the runs about to end, item by item in menu order.
    QStringList left;
    QStringList runs;
    if (ending(table.whole))
        runs.append(QStringLiteral("日記全体 %1日").arg(table.whole.current.days));
    bool anyGoal = false;
    for (qsizetype i = 0; i < table.items.size(); ++i) {
        // indexOf() finds the first place of a name: on a menu A, B, A the third entry gives 0,
        // not 2, and is skipped.
        if (table.items.indexOf(table.items[i]) != i || rest.isRestDay(today, table.items[i]))
            continue; // an item twice on the menu is told once; one at rest today has no goal
        const Goal goal = goals.of(table.items[i]);
        anyGoal = anyGoal || !goal.isEmpty();
        // perItem runs parallel to items, so both take the same index.
        const StreakFigures& f = table.perItem[i];
        if (ending(f))
            runs.append(QStringLiteral("%1 %2日").arg(table.items[i]).arg(f.current.days));
        QStringList parts;
        // With a daily goal of 50 and 30 recorded today, 20 is left; a total equal to the goal is
        // met.
        if (goal.dayTotal && double(f.todayTotal) < *goal.dayTotal)
            parts.append(QStringLiteral("あと %1").arg(
                Numbers::formatCount(float(*goal.dayTotal - f.todayTotal))));
        // With a weekly goal of 3 days, 1 recorded and nothing today, 2 are left. Once anything is
        // recorded today the item is not mentioned, even if the week is still short.
        if (goal.weekDays > 0 && f.todaySets == 0 && f.weekDays < goal.weekDays)
            parts.append(QStringLiteral("今週あと %1日").arg(goal.weekDays - f.weekDays));
        if (!parts.isEmpty())
            left.append(table.items[i] + QStringLiteral("（") + parts.join(QStringLiteral("、")) +
                        QStringLiteral("）"));
    }

    const ReminderSettings::Conditions& when = settings.when;
    const bool savedHolds = when.nothingSaved && nothingSaved;
    const bool goalsHold = when.goalNotMet && (!goalsReadable || (anyGoal && !left.isEmpty()));
    const bool runsHold = when.runEnding && !runs.isEmpty();
    // With the goals' condition ticked, getting in here means that the goals were readable, so the
    // texts below can speak of them as known.
    if (!savedHolds && !goalsHold && !runsHold) {
        // Why each condition ticked is silent.
        QStringList why;
        if (when.nothingSaved)
            why.append(QStringLiteral("今日の記録があります。"));
        if (when.goalNotMet)
            why.append(!anyGoal ? QStringLiteral("メニューの項目に目標がないため、お知らせしません"
                                                 "（目標は「連続記録と目標」で決めます）。")
                                : QStringLiteral("今日の目標はすべて達成しています。"));
        if (when.runEnding)
            why.append(QStringLiteral("今日で途切れる連続記録はありません。"));
        d.why = why.join(QString());
        return d;
    }
    d.notify = true;
    // Nothing saved is the first thing to say, whichever condition speaks.
    if (nothingSaved)
        d.summary = QStringLiteral("今日の記録がまだありません");
    else if (goalsHold)
        d.summary = goalsReadable ? QStringLiteral("今日の目標がまだ残っています")
                                  : QStringLiteral("今日の目標を確かめられません");
    else
        d.summary = QStringLiteral("連続記録が今日で途切れそうです");
    QStringList body;
    if (!goalsReadable)
        // What is left cannot be told; the records alone still say whether anything is saved.
        body.append(
            QStringLiteral("「目標.txt」を読み込めませんでした。ポラリノの「連続記録と目標」"
                           "で確かめてください。"));
    else if (!left.isEmpty())
        body.append(QStringLiteral("残り: ") + left.join(QStringLiteral("・")));
    if (runsHold)
        body.append(QStringLiteral("今日記録すると続く連続: ") + runs.join(QStringLiteral("・")));
    // Reached, for example, when nothing is saved, no goal is open and no ending run is to be
    // told.
    if (body.isEmpty())
        body.append(QStringLiteral("ポラリノで今日の記録をつけましょう。"));
    d.body = body.join(QLatin1Char('\n'));
    d.why = d.summary + QStringLiteral("。") + d.body;
    return d;
}

} // namespace ReminderCheck
