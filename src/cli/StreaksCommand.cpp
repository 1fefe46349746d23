#include "cli/StreaksCommand.h"

#include "calc/DayNumbers.h"
#include "calc/Streaks.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"

#include <QDir>
#include <QTextStream>

#include <cstring>

namespace {

const QString Option = QStringLiteral("--streaks");

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --streaks [日記のフォルダ]\n"
                          "日記のフォルダを省くと、作業フォルダに日記があればその日記、なければ\n"
                          "ユーザーの日記フォルダの日記です。\n");
}

QString line(const QString& item, const StreakFigures& f, const Goal& goal)
{
    const bool run = f.longest.days > 0;
    return QStringList{item,
                       QString::number(f.current.days),
                       QString::number(f.longest.days),
                       run ? DayNumbers::text(f.longest.first) : QString(),
                       run ? DayNumbers::text(f.longest.last) : QString(),
                       QString::number(f.weekDays),
                       GoalFile::weekDaysText(goal),
                       QString::number(f.todayTotal),
                       GoalFile::dayTotalText(goal)}
        .join(QLatin1Char('\t'));
}

// The value of a read; false (the reason told) when the file is there but cannot be read.
template <class T> bool taken(const ReadResult<T>& read, QTextStream& err)
{
    if (read.status == ReadStatus::Unreadable) {
        err << read.error << '\n';
        return false;
    }
    if (!read.notice.isEmpty())
        err << read.notice << '\n';
    return true;
}

} // namespace

namespace StreaksCommand {

bool handles(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == Option;
}

bool handles(int argc, char* argv[])
{
    return argc > 1 && std::strcmp(argv[1], "--streaks") == 0;
}

int run(const QStringList& arguments, const QString& defaultFolder, const QDate& today,
        QTextStream& out, QTextStream& err)
{
    if (!handles(arguments) || arguments.size() > 2 ||
        (arguments.size() == 2 && arguments[1].isEmpty())) {
        err << usage();
        return 2;
    }
    DiaryStore store(QDir(arguments.size() == 2 ? arguments[1] : defaultFolder).absolutePath());
    const ReadResult<RecordList> records = store.records().readAll();
    const ReadResult<QStringList> menu = store.menu().read();
    const ReadResult<GoalList> goals = GoalFile(store).read();
    if (!taken(records, err) || !taken(menu, err) || !taken(goals, err))
        return 1;
    if (!records.value.badLines.isEmpty())
        err << QStringLiteral("「%1」の記録として読めない %2 行は数えていません。\n")
                   .arg(DiaryFiles::Data)
                   .arg(records.value.badLines.size());
    for (const GoalBadLine& bad : goals.value.badLines)
        err << QStringLiteral("「%1」%2行目は目標として読めません: %3\n")
                   .arg(GoalFile::FileName)
                   .arg(bad.lineNumber)
                   .arg(bad.text);
    const StreakTable table = Streaks::of(records.value.records, menu.value, today.toJulianDay());
    for (qsizetype i = 0; i < table.items.size(); ++i)
        out << line(table.items[i], table.perItem[i], goals.value.of(table.items[i])) << '\n';
    out << line(WholeDiary, table.whole, Goal()) << '\n';
    return 0;
}

} // namespace StreaksCommand
