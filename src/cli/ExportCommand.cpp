#include "cli/ExportCommand.h"

#include "store/CsvExport.h"
#include "store/DiaryStore.h"

#include <QDir>
#include <QTextStream>

#include <cstring>

namespace {

const QString Option = QStringLiteral("--export-csv");

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --export-csv ファイル [日記のフォルダ]\n"
                          "日記のフォルダを省くと、作業フォルダに日記があればその日記、なければ\n"
                          "ユーザーの日記フォルダの日記です。\n");
}

} // namespace

namespace ExportCommand {

bool handles(const QStringList& arguments)
{
    return !arguments.isEmpty() && arguments.first() == Option;
}

bool handles(int argc, char* argv[])
{
    return argc > 1 && std::strcmp(argv[1], "--export-csv") == 0;
}

int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err)
{
    if (!handles(arguments) || arguments.size() < 2 || arguments.size() > 3 ||
        arguments[1].isEmpty() || (arguments.size() == 3 && arguments[2].isEmpty())) {
        err << usage();
        return 2;
    }
    const QString target = QDir(arguments[1]).absolutePath();
    const QString folder =
        QDir(arguments.size() == 3 ? arguments[2] : defaultFolder).absolutePath();
    DiaryStore store(folder);
    const CsvExport::Result result = CsvExport::exportRecords(store, target);
    (result.status.ok() ? out : err) << result.message << '\n';
    return result.status.ok() ? 0 : 1;
}

} // namespace ExportCommand
