#pragma once

#include <QString>

// Outcome of a write: empty error means success. The error text names the file and the
// system's reason, ready to be shown to the user.
struct [[nodiscard]] WriteStatus
{
    QString error;
    // The file was changed by someone else after it was read; nothing was written.
    bool conflict = false;
    // The backup this write made of the old content first (its path), or empty.
    QString backupPath;
    // Why the file itself could not be written, without its name: the system's words
    // ("Input/output error") or short ones of ours, for a caller that tells the failure in a
    // sentence of its own. Empty when the error is more than that (a conflict, a read, a backup).
    QString reason;

    bool ok() const { return error.isEmpty(); }
    static WriteStatus success() { return {}; }
    static WriteStatus failure(const QString& text)
    {
        WriteStatus status;
        status.error = text;
        return status;
    }
    static WriteStatus failure(const QString& text, const QString& reason)
    {
        WriteStatus status = failure(text);
        status.reason = reason;
        return status;
    }
    static WriteStatus conflicted(const QString& text)
    {
        WriteStatus status = failure(text);
        status.conflict = true;
        return status;
    }
};

enum class ReadStatus
{
    Ok,
    Missing,    // the file is not there (start-up may create or seed it)
    Unreadable, // the file is there but could not be opened or read
};

// Outcome of a read: the value is meaningful only when status is Ok.
template <class T> struct [[nodiscard]] ReadResult
{
    T value{};
    ReadStatus status = ReadStatus::Ok;
    QString error;
    // Something the user should know although the read succeeded (bytes that are not CP932,
    // a file that looks like another encoding), or empty.
    QString notice;

    bool ok() const { return status == ReadStatus::Ok; }
};
