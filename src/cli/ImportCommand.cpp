#include "cli/ImportCommand.h"

#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"

#include <QDir>
#include <QTextStream>

#include <cstring>

namespace {

const QString Option = QStringLiteral("--import-csv");
const QString SkipBad = QStringLiteral("--skip-bad");

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --import-csv ファイル [日記のフォルダ] [--skip-bad]\n"
                          "記録にできない行があるときは何も読み込みません。--skip-bad を付けると、"
                          "その行を除いて\n読み込みます。日記のフォルダを省くと、作業フォルダに"
                          "日記があればその日記、なければ\nユーザーの日記フォルダの日記です。\n");
}

} // namespace

namespace ImportCommand {

bool handles(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == Option;
}

bool handles(int argc, char* argv[])
{
    return argc > 1 && std::strcmp(argv[1], "--import-csv") == 0;
}

int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err)
{
    QStringList rest = arguments.mid(1);
    const bool skipBad = rest.removeAll(SkipBad) > 0;
    if (!handles(arguments) || rest.isEmpty() || rest.size() > 2 || rest.contains(QString()) ||
        std::any_of(rest.begin(), rest.end(),
                    [](const QString& a) { return a.startsWith(QLatin1Char('-')); })) {
        err << usage();
        return 2;
    }
    const QString source = QDir(rest[0]).absolutePath();
    const QString folder = QDir(rest.size() == 2 ? rest[1] : defaultFolder).absolutePath();

    DiaryStore store(folder);
    DiaryLock lock(store);
    if (lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << QStringLiteral("この日記はポラリノで開かれています。ポラリノを終了してから、もう一度"
                              "実行してください（ウィンドウでは ファイル → CSV から読み込む で"
                              "読み込めます）。\n");
        return 1;
    }
    const CsvImport::Plan plan = CsvImport::plan(store, source);
    if (!plan.parsed.ok()) {
        err << plan.parsed.error << '\n';
        return 1;
    }
    if (!plan.parsed.badRows.isEmpty()) {
        (skipBad ? out : err)
            << QStringLiteral("記録にできない行が %1 行あります:\n").arg(plan.parsed.badRows.size())
            << CsvImport::describeBadRows(plan.parsed.badRows) << '\n';
        if (!skipBad) {
            err << QStringLiteral("何も読み込んでいません。--skip-bad を付けると、これらの行を"
                                  "除いて読み込みます。\n");
            return 1;
        }
    }
    const CsvImport::Outcome outcome = CsvImport::import(store, plan, true, skipBad);
    if (!outcome.status.ok()) {
        err << outcome.status.error << '\n';
        return 1;
    }
    out << QStringLiteral("記録 %1 件を「%2」に読み込みました。")
               .arg(outcome.records)
               .arg(DiaryFiles::Data);
    if (plan.duplicates > 0)
        out << QStringLiteral("日記にすでにある %1 件は飛ばしました。").arg(plan.duplicates);
    out << '\n';
    if (outcome.items > 0)
        out << QStringLiteral("メニューになかった項目をメニューに加えました: %1\n")
                   .arg(plan.newItems.join(QStringLiteral("、")));
    if (!outcome.backupPath.isEmpty())
        out << QStringLiteral("読み込む前の記録は %1 に保存しました。\n")
                   .arg(QDir::toNativeSeparators(outcome.backupPath));
    return 0;
}

} // namespace ImportCommand
