/*
 * Lists a diary's backups and puts one of them back, for two terminal commands. Each command only
 * declares its arguments and passes the parsed folder and streams to a plain function that opens
 * the store and does the work. Listing takes no lock, while restoring holds one from before the
 * name is checked until the result is told. The names printed by the listing are the ones the
 * restoring accepts.
 */
#include "cli/BackupCommands.h"

#include "store/Backups.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

namespace {

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --list-backups [日記のフォルダ]\n"
                          "  polarino --restore バックアップ名 [日記のフォルダ]\n"
                          "日記のフォルダを省くと、今のフォルダに日記があればそこを、なければユーザ"
                          "ーの日記フォルダを使います。\n");
}

int listBackups(const QString& folder, QTextStream& out)
{
    DiaryStore store(folder);
    const Backups backups = store.backups();
    const QVector<BackupEntry> entries = backups.list();
    // Having no backups is an ordinary answer, told on out with status 0, not an error.
    if (entries.isEmpty()) {
        out << QStringLiteral("「%1」にバックアップはありません。\n")
                   .arg(QDir::toNativeSeparators(backups.folderPath()));
        return 0;
    }
    out << QStringLiteral("「%1」のバックアップ（新しい順）:\n")
               .arg(QDir::toNativeSeparators(backups.folderPath()));
    // The first arg call fills %1 to %3 together; the size and the action then take the lowest
    // markers left, %4 and %5.
    for (const BackupEntry& e : entries)
        out << QStringLiteral("  %1  %2  %3  %4 バイト  %5\n")
                   .arg(e.name, e.made.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")), e.fileName)
                   .arg(e.size)
                   .arg(e.action.isEmpty() ? QStringLiteral("（記録なし）") : e.action);
    out << QStringLiteral("戻すには: polarino --restore バックアップ名 [日記のフォルダ]\n");
    return 0;
}

// Returns 1 with a reason on err when the diary is busy, the name is not a bare one or the
// restoring fails, and 0 once the file is back.
int restore(const QString& name, const QString& folder, QTextStream& out, QTextStream& err)
{
    // A window saving while its file is put back would undo one or the other.
    DiaryStore store(folder);
    DiaryLock lock(store, QStringLiteral("--restore"));
    // Tested before the name, so a busy diary is reported even when the name is wrong as well.
    if (lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << lock.busyText() << '\n';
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
    // Filled by restore with the path of the copy made of the replaced file; while it stays empty,
    // the line about that copy is left out.
    QString saved;
    const WriteStatus status = backups.restore(name, &saved);
    if (!status.ok()) {
        err << status.error << '\n';
        return 1;
    }
    // Looked up only for the message, to name the file that the backup belongs to; the restoring
    // is already done.
    BackupEntry entry;
    backups.find(name, entry);
    out << QStringLiteral("「%1」を %2 の内容に戻しました。\n").arg(entry.fileName, entry.name);
    if (!saved.isEmpty())
        out << QStringLiteral("戻す前の内容は %1 に保存しました。\n")
                   .arg(QDir::toNativeSeparators(saved));
    return 0;
}

} // namespace

ListBackupsCommand::ListBackupsCommand()
    : TerminalCommand(
          QStringLiteral("list-backups"),
          QStringLiteral(
              "日記のバックアップを新しい順に表示します（ウィンドウを開かずに動きます）。"),
          usage())
{
    addDiaryFolder();
}

int ListBackupsCommand::execute(const Parsed& line, const CommandContext& context) const
{
    // The folder is the first argument here, hence position 0.
    return listBackups(folder(line, 0, context), context.out);
}

RestoreCommand::RestoreCommand()
    : TerminalCommand(
          QStringLiteral("restore"),
          QStringLiteral(
              "日記のファイルをバックアップ BACKUP の内容に戻します（ウィンドウを開かずに\n"
              "動きます）。今のファイルもバックアップとして残します。日記がポラリノで\n"
              "開かれている間は使えません。"),
          usage())
{
    // BACKUP must be declared before the folder: execute reads it as arguments[0] and the folder
    // from position 1.
    addArgument(QStringLiteral("BACKUP"),
                QStringLiteral("バックアップの名前（polarino --list-backups が示す名前）"));
    addDiaryFolder();
}

int RestoreCommand::execute(const Parsed& line, const CommandContext& context) const
{
    return restore(line.arguments[0], folder(line, 1, context), context.out, context.err);
}
