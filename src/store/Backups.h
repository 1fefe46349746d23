#pragma once

#include "StoreResult.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

// One copy in the backup folder: "20261220-081530_データ.txt", or with a sequence number when
// several were made in one second: "20261220-081530-2_データ.txt".
struct BackupEntry
{
    QString name;     // the backup's file name in the backup folder
    QString fileName; // the diary file it is a copy of ("データ.txt")
    QDateTime made;   // from its name
    int sequence = 1; // 1, 2, ... within one second
    qint64 size = 0;
    bool kept = false; // kept until the user removes it: rotation leaves it
    QString action; // what made it ("記録の削除", "復元"); empty for a copy made before the
                    // index recorded it
    // A sync tool's conflict copy of the file, moved here once merged
    // ("データ.sync-conflict-20261220-101010-ABCDEFG.txt", "-2" before the extension for a second
    // of that name): listed, put back and removed like the copies made here, made at the time
    // the tool put in its name (else when it was written).
    bool conflictCopy = false;
};

// The copies of "データ.txt" and "メニュー.txt" kept in "バックアップ/" beside the six files.
// The store's writers make one before every rewrite that changes or removes content of these
// files and at the first save of each day, so no mistaken click is final. Of each file stay
// the newest Newest copies whatever their age, the newest copy of each of the last Days days
// and of each of the last Months months (by the store's clock), and the copies kept until the
// user removes them (the one before a new start, a delete-all or a restore); the others are
// removed. A copy that holds the same bytes as the file's newest copy is not made again. A
// copy is written atomically like every other file, as a file of its own.
// The order the copies were made in is the index's (IndexName, in the backup folder: one line
// per copy, oldest first, "name", "name<TAB>kept" or "name<TAB>kept-or-empty<TAB>action"), not
// their names, which come from a clock that may have been set wrong; copies the index does not
// name are older than those it names. The action is the store's (DiaryStore::currentAction)
// while the copy is made. Where a sync tool kept a conflict copy of the index (both machines
// made copies while apart), its lines are read with the index's, each copy's labels kept, and
// the index written once with all of them the next time it is written; the conflict copy then
// goes.
class DiaryStore;

class Backups
{
public:
    explicit Backups(DiaryStore& store);

    static const QString FolderName; // "バックアップ"
    static const QString IndexName;  // "polarino-backups.txt", the order the copies were made in
    static constexpr int Newest = 10;
    static constexpr int Days = 14;
    static constexpr int Months = 12;
    // The action of a copy made while the store names none (at the start, by a command).
    static const QString NoAction; // "起動時"
    // The action of the copy a restore keeps of the file it replaces, when none is named.
    static const QString RestoreAction; // "復元"

    enum class Keep
    {
        ByRotation,   // removed by the rule above
        UntilRemoved, // the copy before a new start, a delete-all, a restore, a merge, an import
    };

    QString folderPath() const;

    // Copies `content` (what fileName holds now) into the backup folder and removes the copies
    // of that file the rule above no longer keeps. `made` receives the copy's path (that of the
    // newest copy when it already holds these bytes: marked kept when `keep` asks for it). Given
    // the file's path as source, the copy is the old file itself under a second name where the file
    // system allows (see SafeWrite::keepAsNewFile).
    WriteStatus save(const QString& fileName, const QByteArray& content, QString* made = nullptr,
                     const QString& source = QString(), Keep keep = Keep::ByRotation) const;
    // True when a copy of fileName was made today (by the store's clock, DiaryStore::now).
    bool hasOneOfToday(const QString& fileName) const;

    // Every copy, the newest made first.
    QVector<BackupEntry> list() const;
    // The copy of that bare name; false when there is none.
    bool find(const QString& name, BackupEntry& entry) const;
    // A copy's bytes; a sync tool's copy in UTF-8 read as the diary's own encoding
    // (SourceText), so that its records compare and go back as the diary's.
    ReadResult<QByteArray> read(const QString& name) const;

    // Writes the lines of the index's conflict copies into the index and removes the copies
    // (nothing when there are none).
    WriteStatus mergeIndexCopies() const;
    // A conflict copy just moved into the folder (by its bare name) is named in the index as
    // made now, under `action`, so that it counts as the newest copy of its file.
    WriteStatus adopt(const QString& name, const QString& action) const;

    // Puts a copy back in place of its file, atomically; what the file holds now is saved as a
    // copy first, kept until removed (savedCurrent receives its path, empty when there was
    // nothing to keep). Only a copy's bare name is taken, no path.
    WriteStatus restore(const QString& backupName, QString* savedCurrent = nullptr) const;

    // The parts of a backup's name; false for any other name.
    static bool parseName(const QString& name, BackupEntry& entry);

private:
    QString indexPath() const;
    // The index's conflict copies, by path.
    QStringList indexCopies() const;

    DiaryStore* m_store;
};
