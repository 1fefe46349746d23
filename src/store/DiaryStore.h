#pragma once

#include "DiaryFolder.h"
#include "SafeWrite.h"
#include "StoreResult.h"
#include "SystemCalls.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QVector>

#include <functional>
#include <utility>

class Backups;
class MemoFile;
class MenuFile;
class PrivateFiles;
class RecordFile;
class SettingsFile;

// One diary folder as this process sees it: every read and write of its files goes through
// here. It remembers what it last read or wrote of each file (a rewrite made from values read
// earlier is refused when the file no longer holds them), holds the folder's write lock while
// one update reads, checks and renames, names its backups by its own clock and makes its
// system calls through a seam tests can watch. Nothing of it is shared between two stores:
// two diaries in one process never meet.
class DiaryStore
{
public:
    explicit DiaryStore(const QString& folderPath);
    ~DiaryStore();
    DiaryStore(const DiaryStore&) = delete;
    DiaryStore& operator=(const DiaryStore&) = delete;

    const DiaryFolder& folder() const { return m_folder; }
    const QString& path() const { return m_folder.path(); }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

    // The diary's files.
    RecordFile records();
    MenuFile menu();
    MemoFile memo();
    PrivateFiles privateFiles();
    SettingsFile settings();
    Backups backups();

    // The time backups are named by: the program hands the store the clock its dialogs and
    // views use (tests a scripted one). Without one the system clock is used.
    void setClock(std::function<QDateTime()> now);
    QDateTime now() const;
    // The action the writes now under way are for ("記録の削除"), recorded with each backup
    // they make; empty when none is named.
    void setCurrentAction(const QString& action) { m_action = action; }
    const QString& currentAction() const { return m_action; }

    // The system calls of a save; nullptr puts the real ones back. Not owned.
    void setSystemCalls(SystemCalls* calls);
    SystemCalls& systemCalls() const { return *m_calls; }

    // Told of every replace this store makes of a file, with what the file held before and
    // what it holds now (the undo history follows the steps so, the diary document the files
    // it changed), in the order they were added. add returns the id that removes it.
    using ReplaceObserver = std::function<void(
        const QString& path, const SafeWrite::Snapshot& before, const QByteArray& after)>;
    int addReplaceObserver(ReplaceObserver observer);
    void removeReplaceObserver(int id);

    // Reads a whole file and remembers it as read (see SafeWrite::readCurrent for the rules).
    ReadResult<QByteArray> readFile(const QString& path);
    // The bytes this store last read or wrote of the file, when the file still holds exactly
    // them: a reader right after a save takes the save's own bytes instead of a second copy.
    bool lastSeen(const QString& path, QByteArray& bytes) const;
    // What the file holds now: lastSeen's bytes while the file still holds them, else the file
    // read (SafeWrite::readCurrent, not remembered).
    ReadResult<QByteArray> readNow(const QString& path) const;
    // What this store last read or wrote of the file; false when it never did.
    bool remembered(const QString& path, SafeWrite::Snapshot& snapshot) const;
    void remember(const QString& path, const SafeWrite::Snapshot& snapshot);
    // True when this store last saw the file there and `current` says it is gone (deleted, or
    // the folder made anew): a save then writes nothing and tells so. Told once: the file is
    // remembered as missing, so that the user's next save creates it.
    bool vanished(const QString& path, const SafeWrite::Snapshot& current);

    // Rewrite of a file from values read earlier. Refused (conflict) when the file changed
    // since this store last read or wrote it; the refusal takes the new content as seen, so
    // the user, once told, can save again.
    WriteStatus replaceFile(const QString& path, const QByteArray& content);
    // Replaces the file only while it still is `expected` (compared right before the rename);
    // a conflict otherwise, and nothing written. Remembers the new content on success.
    WriteStatus replaceIf(const QString& path, const SafeWrite::Snapshot& expected,
                          const QByteArray& content);

    // The folder's write lock, held from holdFolder() until releaseFolder(): the window's lock
    // where no lock file can be made (DiaryLock). This store's writers go on as ever; every
    // other store and process waits as for one long update. Never waits itself.
    enum class Hold
    {
        Held,
        HeldElsewhere, // another store or process has the folder
        Impossible,    // the folder cannot be opened or locked (a file system without locks)
    };
    Hold holdFolder();
    void releaseFolder();

    // While it lives, no other writer of this program (this store, another store on the same
    // folder, another process) updates a file of the folder: the read, the check and the
    // rename of one update happen together. A writer inside another one of the same store
    // does not wait for itself.
    class WriteLock
    {
    public:
        explicit WriteLock(DiaryStore& store);
        ~WriteLock();
        WriteLock(const WriteLock&) = delete;
        WriteLock& operator=(const WriteLock&) = delete;

        // False when another writer held the folder for too long.
        bool ok() const { return m_ok; }

    private:
        DiaryStore& m_store;
        bool m_ok = true;
    };

private:
    QString memoryKey(const QString& path) const;

    DiaryFolder m_folder;
    SystemCalls m_realCalls;
    SystemCalls* m_calls = &m_realCalls;
    std::function<QDateTime()> m_clock;
    QVector<std::pair<int, ReplaceObserver>> m_observers;
    int m_nextObserver = 0;
    QString m_action;

    mutable QMutex m_mutex;
    QHash<QString, SafeWrite::Snapshot> m_memory;
    int m_lockDepth = 0;
    int m_lockFd = -1;
    bool m_folderHeld = false;
};
