#include "window/RunStatus.h"

#include "calc/RestDays.h"
#include "calc/Streaks.h"
#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "ui/StatusLine.h"

#include <QListWidget>

namespace {

QString wholeFigures(const StreakFigures& f, bool restsToday)
{
    QString text = QStringLiteral("全体 %1日連続（最長 %2日）・今週 %3日")
                       .arg(f.current.days)
                       .arg(f.longest.days)
                       .arg(f.weekDays);
    if (restsToday)
        text += QStringLiteral("・今日は休み");
    return text;
}

QString itemFigures(const StreakFigures& f, const Goal& goal, bool restsToday)
{
    QString text = QStringLiteral("%1日連続").arg(f.current.days);
    if (goal.weekDays > 0)
        text += QStringLiteral("・今週 %1/%2日").arg(f.weekDays).arg(goal.weekDays);
    text += QStringLiteral("・今日 %1").arg(f.todayTotal);
    if (goal.dayTotal)
        text += QLatin1Char('/') + GoalFile::dayTotalText(goal);
    if (restsToday)
        text += QStringLiteral("（休み）");
    return text;
}

QString lineText(const QString& whole, const QString& item, const QString& figures)
{
    if (item.isEmpty())
        return whole + QStringLiteral("　｜　メニューの項目を選ぶと、その連続と目標も表示します");
    return whole + QStringLiteral("　｜　") + item + QLatin1Char(' ') + figures;
}

} // namespace

RunStatus::RunStatus(DiaryContext& diary, StatusLine* line, QObject* parent)
    : QObject(parent), m_diary(diary), m_line(line)
{
    setObjectName(QStringLiteral("runStatus"));
    m_line->setToolTip(QStringLiteral("クリックすると「連続記録と目標」を開きます（Ctrl+G）"));
    // Every file can change a figure: the records and the menu, the goals and the rest days.
    // Worked out once the change is through: a view that rewrote the records reads them back
    // first, while nothing else holds the cache's list, so the cache updates it in place (read
    // in between, the list would be copied and parsed anew).
    m_pending.setSingleShot(true);
    m_pending.setInterval(0);
    connect(&m_pending, &QTimer::timeout, this, &RunStatus::refresh);
    connect(&m_diary.document(), &DiaryDocument::filesChanged, this, [this] {
        if (m_started)
            m_pending.start();
    });
    m_dayTurn.setSingleShot(true);
    connect(&m_dayTurn, &QTimer::timeout, this, &RunStatus::refresh);
}

void RunStatus::followList(QListWidget* menu)
{
    connect(menu, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* current) {
        if (!current || current->text() == m_item)
            return;
        m_item = current->text();
        if (m_started)
            refresh();
    });
}

void RunStatus::start()
{
    m_started = true;
    refresh();
}

void RunStatus::setFollowing(bool on)
{
    m_following = on;
    if (on)
        refresh();
}

void RunStatus::refresh()
{
    m_pending.stop();
    if (!m_started || !m_following)
        return;
    DiaryDocument& document = m_diary.document();
    if (!m_item.isEmpty() && !m_diary.session().menuItems.contains(m_item))
        m_item.clear();
    const QDate today = m_diary.clock().today();
    // The files as the views and the streaks window read them; their troubles they tell.
    const RestList rest = document.readRest().value;
    const QStringList items = m_item.isEmpty() ? QStringList() : QStringList{m_item};
    // One pass over the cache's records, which are let go at once: the cache updates its list
    // in place at the next read only while nobody else holds it.
    const StreakTable table =
        Streaks::of(document.readRecordsQuietly().records, items, today.toJulianDay(), rest);
    QString figures;
    if (!m_item.isEmpty())
        figures = itemFigures(table.perItem.first(), document.readGoals().value.of(m_item),
                              rest.isRestDay(today, m_item));
    m_line->setText(lineText(wholeFigures(table.whole, rest.isRestDay(today)), m_item, figures));
    armDayTurn();
}

void RunStatus::armDayTurn()
{
    // Shortly after midnight the runs are those of the new day.
    const int untilMidnight = m_diary.clock().now().msecsTo(QTime(23, 59, 59, 999)) + 1000;
    m_dayTurn.start(std::max(untilMidnight, 1000));
}
