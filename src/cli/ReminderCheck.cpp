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
    if (!settings.weekdays[today.dayOfWeek() % 7]) {
        d.why = QStringLiteral("今日はリマインダーの曜日ではありません。");
        return d;
    }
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
    if (const std::optional<Decision> answer = early(settings, now, lastNotified))
        return *answer;
    Decision d;
    const QDate today = now.date();
    if (rest.isRestDay(today)) {
        d.why = QStringLiteral("今日は休みの日です。");
        return d;
    }
    const StreakTable table = Streaks::of(records, menu, today.toJulianDay());
    const bool nothingSaved = table.whole.todaySets == 0;
    // What is left of today's goals, item by item in menu order.
    QStringList left;
    bool anyGoal = false;
    for (qsizetype i = 0; i < table.items.size(); ++i) {
        if (table.items.indexOf(table.items[i]) != i || rest.isRestDay(today, table.items[i]))
            continue; // an item twice on the menu is told once; one at rest today has no goal
        const Goal goal = goals.of(table.items[i]);
        anyGoal = anyGoal || !goal.isEmpty();
        const StreakFigures& f = table.perItem[i];
        QStringList parts;
        if (goal.dayTotal && double(f.todayTotal) < *goal.dayTotal)
            parts.append(QStringLiteral("あと %1").arg(
                Numbers::formatCount(float(*goal.dayTotal - f.todayTotal))));
        if (goal.weekDays > 0 && f.todaySets == 0 && f.weekDays < goal.weekDays)
            parts.append(QStringLiteral("今週あと %1日").arg(goal.weekDays - f.weekDays));
        if (!parts.isEmpty())
            left.append(table.items[i] + QStringLiteral("（") + parts.join(QStringLiteral("、")) +
                        QStringLiteral("）"));
    }

    if (settings.rule == ReminderSettings::Rule::NothingSaved && !nothingSaved) {
        d.why = QStringLiteral("今日の記録があります。");
        return d;
    }
    const bool goalRule = settings.rule == ReminderSettings::Rule::GoalNotMet;
    if (goalRule && goalsReadable && !anyGoal) {
        d.why = QStringLiteral("メニューの項目に目標がないため、お知らせしません（目標は"
                               "「連続記録と目標」で決めます）。");
        return d;
    }
    if (goalRule && goalsReadable && left.isEmpty()) {
        d.why = QStringLiteral("今日の目標はすべて達成しています。");
        return d;
    }
    d.notify = true;
    if (!goalsReadable) {
        // What is left cannot be told; the records alone still say whether anything is saved.
        d.summary = nothingSaved ? QStringLiteral("今日の記録がまだありません")
                                 : QStringLiteral("今日の目標を確かめられません");
        d.body = QStringLiteral("「目標.txt」を読み込めませんでした。ポラリノの「連続記録と目標」で"
                                "確かめてください。");
    } else {
        d.summary = nothingSaved ? QStringLiteral("今日の記録がまだありません")
                                 : QStringLiteral("今日の目標がまだ残っています");
        d.body = left.isEmpty() ? QStringLiteral("ポラリノで今日の記録をつけましょう。")
                                : QStringLiteral("残り: ") + left.join(QStringLiteral("・"));
    }
    d.why = d.summary + QStringLiteral("。") + d.body;
    return d;
}

} // namespace ReminderCheck
