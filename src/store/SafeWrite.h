#pragma once

#include "StoreResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

// Every write of a diary file is an atomic replace: the whole new content goes to a fresh
// temporary file in the target's folder (created exclusively, never through a link), which is
// flushed, synced, given the target's permissions and renamed over the target in one step. A
// symlinked file is replaced at the link's target, so the link keeps pointing at the diary.
// A read-only target (no write permission bit) and anything that is not a regular file are
// refused. A failure leaves the old file whole and returns a message naming the file and the
// reason.
//
// The store remembers the content it last read or wrote of every file. A replace made from
// values read earlier (replaceFile) is refused when the file no longer holds that content:
// another program changed it meanwhile, and its change is not overwritten unseen.
namespace SafeWrite {

// No diary file is anywhere near this size; a larger one is refused (a link to a device or a
// runaway file would otherwise take all memory).
inline constexpr qint64 MaxFileSize = qint64(256) * 1024 * 1024;

// What a file held when it was read: missing, or its bytes.
struct Snapshot
{
    bool exists = false;
    QByteArray bytes;

    // Arrays that share their data are the same at a glance: a long diary's bytes are shared
    // by the record cache, the store's memory and the views' stamps.
    bool operator==(const Snapshot& other) const
    {
        return exists == other.exists && ((bytes.constData() == other.bytes.constData() &&
                                           bytes.size() == other.bytes.size()) ||
                                          bytes == other.bytes);
    }
};

// Rewrite of a file from values read earlier. Refused (conflict) when the file changed since
// this process last read or wrote it; the refusal takes the new content as seen, so the user,
// once told, can save again.
WriteStatus replaceFile(const QString& path, const QByteArray& content);

// Kept for callers of the former copy-and-rename: the same atomic replace as replaceFile. The
// temporary's name is no longer used (every replace makes a fresh, unique one), so a file of
// that name is never touched.
WriteStatus replaceThrough(const QString& tempPath, const QString& targetPath,
                           const QByteArray& content);

// Replaces the file only while it still is `expected` (compared right before the rename);
// a conflict otherwise, and nothing written. Remembers the new content on success.
WriteStatus replaceIf(const QString& path, const Snapshot& expected, const QByteArray& content);

// Writes a new file that is no diary file (a backup copy) atomically; refused when something
// already has its name. Not remembered.
WriteStatus writeNewFile(const QString& path, const QByteArray& content);

// The same for a copy of the file at source, which holds content: a second name of the file
// itself (a hard link) where the file system has them, so nothing is copied or synced but
// the folder. Every writer replaces a diary file by a rename and never writes it in place,
// so the old file stays as it is under its new name. Elsewhere, or when the file no longer
// holds content, content is written as writeNewFile writes it.
WriteStatus keepAsNewFile(const QString& source, const QString& path, const QByteArray& content);

// Writes a file that is no diary file (an export) atomically: a new file, or a replace of what
// stands under the name now (the check before the rename still refuses one another program
// changes meanwhile). Not remembered.
WriteStatus writeFile(const QString& path, const QByteArray& content);

// True when the folder's permission bits allow no writing (for every user alike).
bool isReadOnlyFolder(const QString& folder);

// Writes all bytes to an open device, checking every step (used with failing devices in
// tests). fileName names the file in the error text.
WriteStatus writeAll(QIODevice& device, const QByteArray& content, const QString& fileName);

// Adds one line (without its CR LF) at the end of a file, as a rewrite of the whole file so
// that a failed write never leaves half a line behind. A missing file is created; a last line
// without its CR LF gets one first. The file is read just before, so a line another program
// added meanwhile stays.
WriteStatus appendLine(const QString& path, const QByteArray& line);

// Reads a whole file and remembers it as read. Missing and unreadable are told apart; only a
// regular file is read (a FIFO or a device is refused without being opened for long), and one
// beyond MaxFileSize is refused.
ReadResult<QByteArray> readFile(const QString& path);

// The same read without remembering it: what the file holds now.
ReadResult<QByteArray> readCurrent(const QString& path);

// True when the file holds exactly `expected` (is missing when it is), compared piece by
// piece without a copy; false also when it cannot be read.
bool holds(const QString& path, const Snapshot& expected);

// The bytes this process last read or wrote of the file, when the file still holds exactly
// them: a reader right after a save takes the save's own bytes instead of a second copy.
bool lastSeen(const QString& path, QByteArray& bytes);

// The snapshot of a read: missing or the bytes; false when the file could not be read.
bool snapshotOf(const ReadResult<QByteArray>& read, Snapshot& snapshot);

// What this process last read or wrote of the file; false when it never did.
bool remembered(const QString& path, Snapshot& snapshot);
void remember(const QString& path, const Snapshot& snapshot);

// True for a name the atomic replace gives its temporaries.
bool isTemporaryName(const QString& fileName);

// Removes the temporaries an interrupted save left in the folder (only regular files of the
// temporaries' own name form; nothing else is touched). Returns the names removed.
QStringList removeLeftovers(const QString& folder);

// True when the path names something, a link whose target is missing included.
bool entryExists(const QString& path);

// While it lives, no other writer of this program (in this or another process) updates a file
// of the folder: the read, the check and the rename of one update happen together.
class FolderWriteLock
{
public:
    explicit FolderWriteLock(const QString& folder);
    ~FolderWriteLock();
    FolderWriteLock(const FolderWriteLock&) = delete;
    FolderWriteLock& operator=(const FolderWriteLock&) = delete;

    // False when another writer held the folder for too long.
    bool ok() const { return m_ok; }

private:
    QString m_key;
    int m_fd = -1;
    bool m_ok = true;
};

} // namespace SafeWrite
