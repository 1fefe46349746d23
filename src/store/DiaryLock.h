#pragma once

#include <QString>

// One window per diary folder: a lock file beside the six files ("polarino.lock"), held by
// the system's file lock for as long as the object lives. A program that ended in a crash
// holds nothing any more, so its lock is taken over at the next start; the file only names
// the last holder (process, host, time) for the message.
class DiaryLock
{
public:
    explicit DiaryLock(const QString& folder);
    ~DiaryLock();
    DiaryLock(const DiaryLock&) = delete;
    DiaryLock& operator=(const DiaryLock&) = delete;

    static const QString FileName; // "polarino.lock"

    enum class Result
    {
        Acquired,
        HeldElsewhere, // another window (or a restore) has the folder
        Unavailable,   // no lock file can be made there (a read-only folder)
    };
    Result tryLock();
    bool isLocked() const { return m_fd >= 0; }
    // What the lock file says about its holder: "pid 1234 on host, since ...".
    QString holder() const { return m_holder; }
    // Why the lock could not be made, for Unavailable.
    QString reason() const { return m_reason; }

private:
    QString m_path;
    int m_fd = -1;
    QString m_holder;
    QString m_reason;
};
