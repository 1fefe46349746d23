#include "calc/Streaks.h"

#include "calc/DayNumbers.h"
#include "calc/SharedText.h"
#include "calc/TextMemo.h"
#include "calc/WeekPeriods.h"
#include "store/Numbers.h"

#include <QHash>
#include <algorithm>
#include <optional>

namespace {

// The days of one item as they are met, each day once while its records stand together.
struct DaysOf
{
    QVector<qint64> days;
    bool sorted = true;
    int todaySets = 0;
    qint64 todayTotal = 0;

    void add(qint64 day, float count, qint64 today)
    {
        if (day == today) {
            ++todaySets;
            todayTotal = Numbers::addRounded(todayTotal, count);
        }
        if (!days.isEmpty()) {
            if (days.last() == day)
                return;
            if (days.last() > day)
                sorted = false;
        }
        days.append(day);
    }

    StreakFigures figures(qint64 today, const RestDays& rest, int weekGoal)
    {
        if (!sorted) {
            std::sort(days.begin(), days.end());
            days.erase(std::unique(days.begin(), days.end()), days.end());
            sorted = true;
        }
        StreakFigures f = Streaks::ofDays(days, today, rest);
        f.todaySets = todaySets;
        f.todayTotal = todayTotal;
        f.weeks = GoalWeeks::of(days, weekGoal, rest, today);
        return f;
    }
};

// The day number of a record's date: the records of a day share one date string, so the
// last one met answers most records without reading the text.
class DayOf
{
public:
    std::optional<qint64> operator()(const QString& date)
    {
        if (m_known && sharesText(date, m_date))
            return m_day;
        m_date = date;
        m_known = true;
        m_day = DayNumbers::of(date);
        return m_day;
    }

private:
    QString m_date;
    bool m_known = false;
    std::optional<qint64> m_day;
};

} // namespace

namespace Streaks {

qint64 weekStart(qint64 dayNumber)
{
    return WeekPeriods::startBefore(dayNumber + 1);
}

StreakFigures ofDays(const QVector<qint64>& days, qint64 today, const RestDays& rest)
{
    StreakFigures f;
    const qint64 sunday = weekStart(today);
    DayRun run;
    for (const qint64 day : days) {
        if (day >= sunday && day < sunday + 7)
            ++f.weekDays;
        // The days between the run's last one and this one are all rest days.
        if (run.days > 0 && rest.nextWorkDay(run.last, day) >= day) {
            ++run.days;
            run.last = day;
        } else {
            run = {1, day, day};
        }
        if (run.days >= f.longest.days)
            f.longest = run;
        // The run up to yesterday (or up to the rest days before today) counts while today has
        // none; today's own run replaces it.
        if (day <= today && rest.nextWorkDay(day, today) >= today)
            f.current = run;
    }
    return f;
}

StreakTable of(const QVector<DiaryRecord>& records, const QStringList& items, qint64 today,
               const RestList& rest, const GoalList& goals)
{
    StreakTable table;
    table.items = items;
    // One collection per distinct item text; menu entries of the same text share it.
    QHash<QString, qsizetype> index;
    QStringList texts;
    QVector<qsizetype> entryOf(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        const auto it = index.constFind(items[i]);
        if (it != index.constEnd()) {
            entryOf[i] = *it;
        } else {
            entryOf[i] = index.size();
            index.insert(items[i], index.size());
            texts.append(items[i]);
        }
    }
    QVector<DaysOf> perText(index.size());
    DaysOf whole;
    TextMemo<qsizetype> seen;
    DayOf dayOf;
    for (const DiaryRecord& r : records) {
        const std::optional<qint64> day = dayOf(r.date);
        if (!day)
            continue;
        whole.add(*day, r.count, today);
        qsizetype k = -1;
        if (const qsizetype* known = seen.find(r.item)) {
            k = *known;
        } else {
            k = index.value(r.item, -1);
            seen.put(r.item, k);
        }
        if (k >= 0)
            perText[k].add(*day, r.count, today);
    }
    QVector<StreakFigures> byText(perText.size());
    for (qsizetype k = 0; k < perText.size(); ++k)
        byText[k] =
            perText[k].figures(today, RestDays::of(rest, texts[k]), goals.of(texts[k]).weekDays);
    table.perItem.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        table.perItem.append(byText[entryOf[i]]);
    table.whole = whole.figures(today, RestDays::of(rest), 0);
    return table;
}

QString summary(const StreakFigures& f, int weekGoal, const QString& dayGoal)
{
    QString text =
        QStringLiteral("%1日連続（最長 %2日）・今週 ").arg(f.current.days).arg(f.longest.days);
    text += weekGoal > 0 ? QStringLiteral("%1/%2日").arg(f.weekDays).arg(weekGoal)
                         : QStringLiteral("%1日").arg(f.weekDays);
    if (!dayGoal.isEmpty())
        text += QStringLiteral("・今日 %1/%2").arg(f.todayTotal).arg(dayGoal);
    return text;
}

StreakFigures ofItem(const QVector<DiaryRecord>& records, const QString& item, qint64 today,
                     const RestList& rest)
{
    const StreakTable table = of(records, {item}, today, rest);
    return table.perItem.first();
}

} // namespace Streaks
