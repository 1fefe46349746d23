#include "cli/BackupCommands.h"

#include "store/Backups.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

#include <cstring>

namespace {

const QString ListOption = QStringLiteral("--list-backups");
const QString RestoreOption = QStringLiteral("--restore");

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --list-backups [日記のフォルダ]\n"
                          "  polarino --restore バックアップ名 [日記のフォルダ]\n"
                          "日記のフォルダを省くと、今のフォルダに日記があればそこを、なければユーザ"
                          "ーの日記フォルダを使います。\n");
}

QString folderOf(const QStringList& arguments, qsizetype index, const QString& defaultFolder)
{
    return QDir(index < arguments.size() ? arguments[index] : defaultFolder).absolutePath();
}

int listBackups(const QString& folder, QTextStream& out)
{
    DiaryStore store(folder);
    const Backups backups = store.backups();
    const QVector<BackupEntry> entries = backups.list();
    if (entries.isEmpty()) {
        out << QStringLiteral("「%1」にバックアップはありません。\n")
                   .arg(QDir::toNativeSeparators(backups.folderPath()));
        return 0;
    }
    out << QStringLiteral("「%1」のバックアップ（新しい順）:\n")
               .arg(QDir::toNativeSeparators(backups.folderPath()));
    for (const BackupEntry& e : entries)
        out << QStringLiteral("  %1  %2  %3  %4 バイト  %5\n")
                   .arg(e.name, e.made.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), e.fileName)
                   .arg(e.size)
                   .arg(e.action.isEmpty() ? QStringLiteral("（記録なし）") : e.action);
    out << QStringLiteral("戻すには: polarino --restore バックアップ名 [日記のフォルダ]\n");
    return 0;
}

int restore(const QString& name, const QString& folder, QTextStream& out, QTextStream& err)
{
    // A window saving while its file is put back would undo one or the other.
    DiaryStore store(folder);
    DiaryLock lock(store);
    if (lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << QStringLiteral("この日記はポラリノで開かれています。ポラリノを終了してから、もう一度"
                              "実行してください。\n");
        return 1;
    }
    // A copy is named by its bare name: a path would look like a copy elsewhere while the
    // diary's own copy of that name was put back.
    if (name.contains(QLatin1Char('/')) || name != QFileInfo(name).fileName()) {
        err << QStringLiteral("「%1」はバックアップの名前ではありません。フォルダを付けずに、"
                              "polarino --list-backups が示す名前だけを指定してください。\n")
                   .arg(name);
        return 1;
    }
    const Backups backups = store.backups();
    QString saved;
    const WriteStatus status = backups.restore(name, &saved);
    if (!status.ok()) {
        err << status.error << '\n';
        return 1;
    }
    BackupEntry entry;
    Backups::parseName(name, entry);
    out << QStringLiteral("「%1」を %2 の内容に戻しました。\n").arg(entry.fileName, entry.name);
    if (!saved.isEmpty())
        out << QStringLiteral("戻す前の内容は %1 に保存しました。\n")
                   .arg(QDir::toNativeSeparators(saved));
    return 0;
}

} // namespace

namespace BackupCommands {

bool handles(const QStringList& arguments)
{
    return !arguments.isEmpty() &&
           (arguments.first() == ListOption || arguments.first() == RestoreOption);
}

bool handles(int argc, char* argv[])
{
    return argc > 1 &&
           (std::strcmp(argv[1], "--list-backups") == 0 || std::strcmp(argv[1], "--restore") == 0);
}

int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err)
{
    if (!handles(arguments)) {
        err << usage();
        return 2;
    }
    if (arguments.first() == ListOption) {
        if (arguments.size() > 2) {
            err << usage();
            return 2;
        }
        return listBackups(folderOf(arguments, 1, defaultFolder), out);
    }
    if (arguments.size() < 2 || arguments.size() > 3) {
        err << usage();
        return 2;
    }
    return restore(arguments[1], folderOf(arguments, 2, defaultFolder), out, err);
}

} // namespace BackupCommands
