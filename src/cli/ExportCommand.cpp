/*
 * Writes a diary's records to a CSV file through CsvExport, without a window. The constructor sets
 * up the line that execute() reads by position: FILE is argument 0 and the diary folder argument
 * 1, so the order of the calls there matters.
 */
#include "cli/ExportCommand.h"

#include "store/CsvExport.h"
#include "store/DiaryStore.h"

#include <QDir>
#include <QTextStream>

namespace {

const QString ForSpreadsheet = QStringLiteral("for-spreadsheet");

} // namespace

ExportCommand::ExportCommand()
    : TerminalCommand(
          QStringLiteral("export-csv"),
          QStringLiteral(
              "記録を CSV ファイル FILE に書き出します（ウィンドウを開かずに動きます）。\n"
              "UTF-8、BOM 付き、見出し行 日付,時刻,項目,回数,メモ。記録として読めない行は\n"
              "書き出さず、その数を表示します。"),
          QStringLiteral("使い方:\n"
                         "  polarino --export-csv ファイル [日記のフォルダ] [--for-spreadsheet]\n"
                         "日記のフォルダを省くと、作業フォルダに日記があればその日記、なければ\n"
                         "ユーザーの日記フォルダの日記です。\n"))
{
    addArgument(QStringLiteral("FILE"), QStringLiteral("書き出す CSV ファイル"));
    addDiaryFolder();
    addOption({ForSpreadsheet,
               QStringLiteral("表計算ソフトで開くための形: = + - @ で始まる項目とメモの先頭に\n"
                              "「'」を付けて、数式として動かないようにします（--import-csv は\n"
                              "読み込むときに「'」を外します）。")});
}

int ExportCommand::execute(const Parsed& line, const CommandContext& context) const
{
    // Needs at least one positional argument, as arguments[0] is read unchecked. A relative FILE
    // is resolved against the working directory, not the diary folder.
    DiaryStore store(folder(line, 1, context));
    const CsvExport::Result result = CsvExport::exportRecords(
        store, QDir(line.arguments[0]).absolutePath(),
        line.isSet(ForSpreadsheet) ? CsvExport::Cells::ForSpreadsheet : CsvExport::Cells::AsHeld);
    (result.status.ok() ? context.out : context.err) << result.message << '\n';
    // A failed export exits with 1, apart from UsageStatus (2) for a line that cannot be obeyed.
    return result.status.ok() ? 0 : 1;
}
