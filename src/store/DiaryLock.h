#pragma once

#include <QString>

class DiaryStore;

// One window per diary folder: a lock file beside the six files ("polarino.lock") and the
// folder itself, both held by the system's file lock for as long as the object lives. A
// program that ended in a crash holds nothing any more, so its lock is taken over at the next
// start; the file only names the last holder (process, host, time, program) for the message.
// The folder's lock (the store's write lock held for the object's life, DiaryStore::holdFolder)
// is the one that cannot be lost: a sync tool replaces or deletes the lock file as it pleases
// (Syncthing renames the other machine's version over it), and a second start then locks the
// new file but still finds the folder held. The store's own saves go on; another store or
// process waits as for one long save, and a command or window refuses to start.
// Where the lock file cannot be opened for writing (another user's, a folder, a link or a FIFO
// in its place, a read-only folder), the folder alone is held. Each start looks at both, so a
// window holding one and a start that could take the other still meet.
class DiaryLock
{
public:
    // The store is the window's (or the command's) own; it outlives the lock. `program` names
    // the command that takes it ("--merge"); empty for the window.
    explicit DiaryLock(DiaryStore& store, const QString& program = QString());
    ~DiaryLock();
    DiaryLock(const DiaryLock&) = delete;
    DiaryLock& operator=(const DiaryLock&) = delete;

    static const QString FileName; // "polarino.lock"

    enum class Result
    {
        Acquired,
        HeldElsewhere, // another window, a command or a restore has the folder
        Unavailable,   // neither the lock file nor the folder can be locked
    };
    Result tryLock();
    bool isLocked() const { return m_fd >= 0 || m_folderHeld; }
    // True when the folder itself is locked (with the lock file, or instead of it).
    bool holdsFolder() const { return m_folderHeld; }
    // True when the lock file is locked too (it could be opened for writing).
    bool usesLockFile() const { return m_fd >= 0; }
    // Why the lock file could not be used (also when the folder is locked instead).
    QString reason() const { return m_reason; }

    // Who holds the diary, after HeldElsewhere, as far as the lock file tells: a note from a
    // process of this machine that still runs is believed; a note of another machine (a sync
    // tool's copy), of a process that is gone, or none at all, tells nothing.
    enum class Holder
    {
        Window,
        Command,
        Unknown,
    };
    Holder holder() const { return m_holder; }
    // The command that holds it ("--merge"), for Holder::Command.
    QString holderProgram() const { return m_holderProgram; }
    // "この日記はポラリノのウィンドウで開かれています。" and the like: who holds the diary, in a
    // sentence for the user.
    QString holderText() const;
    // A command's refusal: who holds the diary and when to try again; `inTheWindow` tells how
    // the window does the same, for a window that holds it.
    QString busyText(const QString& inTheWindow = QString()) const;
    // The lock file's note as written for `program` (empty: the window), and what a note says.
    static QString note(const QString& program);
    static Holder readNote(const QString& note, QString& program);

private:
    Result lockFolderInstead();
    // True when a window holds the lock file's lock (read from it, never written).
    bool lockFileHeld();
    // Takes the holder from the note in the lock file.
    void readHolder(int fd);
    void readHolderFromPath();

    DiaryStore* m_store;
    QString m_path;
    QString m_program;
    int m_fd = -1;
    bool m_folderHeld = false;
    Holder m_holder = Holder::Unknown;
    QString m_holderProgram;
    QString m_reason;
};
