/*
 * Adds the records of a CSV file to a diary in two stages: CsvImport::plan() reads the file
 * against the store, then CsvImport::import() carries the plan out. The lock is tried before
 * planning, so a diary held elsewhere ends the command before the CSV is read. Each failure prints
 * its reason to err and returns 1.
 */
#include "cli/ImportCommand.h"

#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"

#include <QDir>
#include <QTextStream>

namespace {

const QString SkipBad = QStringLiteral("skip-bad");

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --import-csv ファイル [日記のフォルダ] [--skip-bad]\n"
                          "記録にできない行があるときは何も読み込みません。--skip-bad を付けると、"
                          "その行を除いて\n読み込みます。日記のフォルダを省くと、作業フォルダに"
                          "日記があればその日記、なければ\nユーザーの日記フォルダの日記です。\n");
}

} // namespace

ImportCommand::ImportCommand()
    : TerminalCommand(
          QStringLiteral("import-csv"),
          QStringLiteral(
              "CSV ファイル FILE の記録を日付の順に日記に加えます（ウィンドウを開かずに\n"
              "動きます）。日記にすでにある記録は飛ばし、メニューにない項目はメニューに\n"
              "加えて知らせます。記録にできない行があると行番号を表示して何も読み込み\n"
              "ません。日記がポラリノで開かれている間は使えません。"),
          usage())
{
    addArgument(QStringLiteral("FILE"),
                QStringLiteral("読み込む CSV ファイル（UTF-8 か CP932、見出し行\n"
                               "日付,時刻,項目,回数,メモ または Date,Time,Item,Count,Note、\n"
                               "列の順は自由、時刻は省略可）"));
    addDiaryFolder();
    addOption({SkipBad, QStringLiteral("記録にできない行を除いて読み込みます。")});
}

int ImportCommand::execute(const Parsed& line, const CommandContext& context) const
{
    QTextStream& out = context.out;
    QTextStream& err = context.err;
    const bool skipBad = line.isSet(SkipBad);
    const QString source = QDir(line.arguments[0]).absolutePath();
    // Qualified because the new variable already hides the inherited folder() within its own
    // initializer.
    const QString folder = TerminalCommand::folder(line, 1, context);

    DiaryStore store(folder);
    DiaryLock lock(store, QStringLiteral("--import-csv"));
    // Only a lock held elsewhere stops the import; any other result of tryLock() goes on.
    if (lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << lock.busyText(
                   QStringLiteral("ウィンドウでは ファイル → CSV から読み込む で読み込めます"))
            << '\n';
        return 1;
    }
    const CsvImport::Plan plan = CsvImport::plan(store, source);
    // An error of the file as a whole, which --skip-bad does not get past; single bad rows are
    // counted separately below.
    if (!plan.parsed.ok()) {
        err << plan.parsed.error << '\n';
        return 1;
    }
    // With --skip-bad the list of rows is a notice beside a successful import and goes to out;
    // without it, it is the reason for the refusal and goes to err.
    if (plan.parsed.badRowCount > 0) {
        (skipBad ? out : err)
            << QStringLiteral("記録にできない行が %1 行あります:\n").arg(plan.parsed.badRowCount)
            << CsvImport::describeBadRows(plan.parsed) << '\n';
        if (!skipBad) {
            err << QStringLiteral("何も読み込んでいません。--skip-bad を付けると、これらの行を"
                                  "除いて読み込みます。\n");
            return 1;
        }
    }
    // From here on bad rows exist only if the user agreed to leave them out, which skipBad passes
    // on.
    const CsvImport::Outcome outcome = CsvImport::import(store, plan, true, skipBad);
    if (!outcome.status.ok()) {
        err << outcome.status.error << '\n';
        return 1;
    }
    out << QStringLiteral("記録 %1 件を「%2」に読み込みました。")
               .arg(outcome.records)
               .arg(DiaryFiles::Data);
    // The number of records comes from the outcome, the duplicates from the plan. If every row was
    // a duplicate, this still explains the low count.
    if (plan.duplicates > 0)
        out << QStringLiteral("日記にすでにある %1 件は飛ばしました。").arg(plan.duplicates);
    out << '\n';
    // The outcome tells whether items were added; their names are in the plan.
    if (outcome.items > 0)
        out << QStringLiteral("メニューになかった項目をメニューに加えました: %1\n")
                   .arg(plan.newItems.join(QStringLiteral("、")));
    // The path is empty when there is no backup to tell of.
    if (!outcome.backupPath.isEmpty())
        out << QStringLiteral("読み込む前の記録は %1 に保存しました。\n")
                   .arg(QDir::toNativeSeparators(outcome.backupPath));
    return 0;
}
