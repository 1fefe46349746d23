/*
 * Prints the streaks and goals of one diary as a tab-separated table. execute() reads the records,
 * the menu, the goals and the rest days before it writes a row, and gives up with status 1 when
 * one of them cannot be read. Otherwise all four go into one Streaks::of call, and tableLine()
 * turns each result into a row. Rows go to out and notices to err, so redirected output holds the
 * table alone.
 */
#include "cli/StreaksCommand.h"

#include "calc/DayNumbers.h"
#include "calc/Streaks.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"
#include "store/RestFile.h"
#include "store/TextRule.h"

#include <QDir>
#include <QTextStream>

namespace {

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --streaks [日記のフォルダ]\n"
                          "日記のフォルダを省くと、作業フォルダに日記があればその日記、なければ\n"
                          "ユーザーの日記フォルダの日記です。\n");
}

// "3/4": of the weeks judged, those met; empty when none is.
QString shareText(const GoalWeeks::Share& share)
{
    return share.judged > 0 ? QStringLiteral("%1/%2").arg(share.met).arg(share.judged) : QString();
}

// The weekly goal's weeks: met, missed, the last 4, 12 and 52, the longest run; empty fields
// without a weekly goal.
QStringList weekFields(const GoalWeeks& w, const Goal& goal)
{
    // Six empty strings take the place of the six fields below, so a row has fifteen fields with
    // or without a weekly goal.
    if (goal.weekDays == 0)
        return QStringList(6, QString());
    return {QString::number(w.met), QString::number(w.missed), shareText(w.last4),
            shareText(w.last12),    shareText(w.last52),       QString::number(w.longestRun)};
}

// Every field keeps to TextRule: an item another program wrote with a tab or a line break in it
// shows those by their pictures (␉, ␊), so a row stays one line.
QString tableLine(const QString& item, const StreakFigures& f, const Goal& goal)
{
    // With a longest run of 0 days there is no first or last day to name, so both date fields stay
    // empty.
    const bool run = f.longest.days > 0;
    return (QStringList{TextRule::visible(item), QString::number(f.current.days),
                        QString::number(f.longest.days),
                        run ? DayNumbers::text(f.longest.first) : QString(),
                        run ? DayNumbers::text(f.longest.last) : QString(),
                        QString::number(f.weekDays), GoalFile::weekDaysText(goal),
                        QString::number(f.todayTotal), GoalFile::dayTotalText(goal)} +
            weekFields(f.weeks, goal))
        .join(QLatin1Char('\t'));
}

// The value of a read; false (the reason told) when the file is there but cannot be read.
template <class T> bool taken(const ReadResult<T>& read, QTextStream& err)
{
    // Only Unreadable stops the command; with another status the value is used, and a notice, if
    // there is one, is passed on.
    if (read.status == ReadStatus::Unreadable) {
        err << read.error << '\n';
        return false;
    }
    if (!read.notice.isEmpty())
        err << read.notice << '\n';
    return true;
}

} // namespace

StreaksCommand::StreaksCommand(const QDate& today)
    : TerminalCommand(
          QStringLiteral("streaks"),
          QStringLiteral(
              "項目ごとと日記全体（全体）の連続記録と目標を、1 行ずつタブ区切り (UTF-8) で\n"
              "表示します（ウィンドウを開かずに動きます）: 項目、連続日数、最長日数、\n"
              "その最初と最後の日、今週の日数、週の目標、今日の合計、一日の目標、\n"
              "週の目標を達成した週の数、達成しなかった週の数、直近 4 週・12 週・52 週の\n"
              "達成（達成した週/数えた週）、達成が続いた最長の週数。\n"
              "週は日曜から土曜まで、最初の記録の週から先週までを数えます（今週は\n"
              "まだ数えません）。休みの日（休み.txt、polarino --rest）は連続を途切れさせず、\n"
              "日数にも数えません。休みの日の記録は記録した日として数えます。週の目標は、\n"
              "その週の休みでない日の数を超えない数に下げて比べ、休みだけの週は数えません。\n"
              "週の目標がない項目と全体では、週の列は空です。"),
          usage()),
      m_today(today)
{
    addDiaryFolder();
}

int StreaksCommand::execute(const Parsed& line, const CommandContext& context) const
{
    QTextStream& out = context.out;
    QTextStream& err = context.err;
    DiaryStore store(folder(line, 0, context));
    const ReadResult<RecordList> records = store.records().readAll();
    const ReadResult<QStringList> menu = store.menu().read();
    const ReadResult<GoalList> goals = GoalFile(store).read();
    const ReadResult<RestList> rest = RestFile(store).read();
    // The checks stop at the first failure: when the menu is unreadable its error is told, but
    // nothing about the goals or the rest days.
    if (!taken(records, err) || !taken(menu, err) || !taken(goals, err) || !taken(rest, err))
        return 1;
    // Lines that cannot be read as records do not fail the command: their number is told on err
    // and the table still follows.
    if (!records.value.badLines.isEmpty())
        err << QStringLiteral("「%1」の記録として読めない %2 行は数えていません。\n")
                   .arg(DiaryFiles::Data)
                   .arg(records.value.badLines.size());
    // The text of the bad line is put in by the last arg(), so a "%1" inside it is printed as it
    // stands.
    for (const GoalBadLine& bad : goals.value.badLines)
        err << QStringLiteral("「%1」%2行目は目標として読めません: %3\n")
                   .arg(GoalFile::FileName)
                   .arg(bad.lineNumber)
                   .arg(bad.text);
    for (const RestBadLine& bad : rest.value.badLines)
        err << QStringLiteral("「%1」%2行目は休みの日として読めません: %3\n")
                   .arg(RestFile::FileName)
                   .arg(bad.lineNumber)
                   .arg(bad.text);
    const StreakTable table = Streaks::of(records.value.records, menu.value, m_today.toJulianDay(),
                                          rest.value, goals.value);
    // perItem runs parallel to items: the figures at i belong to the item at i.
    for (qsizetype i = 0; i < table.items.size(); ++i) {
        const QString& item = table.items[i];
        if (const qsizetype at = TextRule::firstRefused(item); at >= 0)
            err << QStringLiteral("項目「%1」の %2は、表では記号 %3 で示しています。\n")
                       .arg(TextRule::visible(item), TextRule::describe(item[at]),
                            TextRule::visible(item.at(at)));
        // The goal is looked up by the item itself, not by the visible form that the row shows.
        out << tableLine(item, table.perItem[i], goals.value.of(item)) << '\n';
    }
    // The whole diary has no goal of its own and gets a default Goal; its row is written even when
    // the table has no items.
    out << tableLine(WholeDiary, table.whole, Goal()) << '\n';
    return 0;
}
