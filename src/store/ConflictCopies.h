#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// The copies a file-sync tool leaves beside a diary file when two machines changed it before
// they heard of each other. Each tool names its copy after the file, with a tag of its own
// before the extension:
//   Syncthing                 データ.sync-conflict-20261220-101010-ABCDEFG.txt
//   Nextcloud, ownCloud 2.5+  データ (conflicted copy 2026-12-20 101010).txt
//                             データ (conflicted copy user 2026-12-20 101010).txt
//   ownCloud before 2.5       データ_conflict-20261220-101010.txt
//   Dropbox                   データ (ホスト名's conflicted copy 2026-12-20).txt
//                             データ (ホスト名's conflicted copy 2026-12-20 (1)).txt
//                             データ (ホスト名 の競合コピー 2026-12-20).txt
// Names are matched without regard to letter case, as the diary's files are ("メモ.TXT").
namespace ConflictCopies {

struct Copy
{
    QString name;     // the copy's file name
    QString fileName; // the diary file it is a copy of ("データ.txt")
    QString tool;     // "Syncthing", "Nextcloud/ownCloud", "Dropbox"
    QDateTime made;   // the time the tool put in the name (Dropbox's: the day), or invalid
};

// The diary files a copy is looked for of.
QStringList diaryFiles();

// The diary file `name` is a conflict copy of; false for any other name.
bool match(const QString& name, Copy& copy);

// The same for a copy of any file (the backup folder's own index, say).
bool matchOf(const QString& name, const QString& fileName, Copy& copy);

// The conflict copies in a folder (not below it), by name.
QVector<Copy> find(const QString& folder);

} // namespace ConflictCopies
