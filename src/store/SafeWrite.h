#pragma once

#include "StoreResult.h"
#include "SystemCalls.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>

// Every write of a diary file is an atomic replace: the whole new content goes to a fresh
// temporary file in the target's folder (created exclusively, never through a link), which is
// flushed, synced, given the target's permissions and renamed over the target in one step. A
// symlinked file is replaced at the link's target, so the link keeps pointing at the diary,
// when the link and its target are the user's own (followOwnLink). A read-only target (no write
// permission bit) and anything that is not a regular file are refused. A failure leaves the old
// file whole and returns a message naming the file and the reason. What a diary's files held when
// last read or written is the store's (DiaryStore); these are the stateless pieces it builds on,
// each system call of a save made through SystemCalls.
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

// The atomic replace itself: the file is replaced only while it still is `expected` (compared
// right before the rename); a conflict otherwise, nothing written, and `now` (when given)
// receives what the file holds instead. Bytes another program appends to the old file in
// place between the compare and the rename are taken into the new file after the rename (by
// one more replace); on success `now` receives what the file was written to hold. The
// store's writers build on it.
WriteStatus replace(SystemCalls& calls, const QString& path, const Snapshot& expected,
                    const QByteArray& content, Snapshot* now = nullptr);

// Writes a new file that is no diary file (a backup copy) atomically; refused when something
// already has its name. Not remembered.
WriteStatus writeNewFile(SystemCalls& calls, const QString& path, const QByteArray& content);

// The same for a copy of the file at source, which holds content: always a file of its own,
// never a second name of the live one (another program may write that in place). Where the
// file system clones files (a reflink: FICLONE), the copy is a clone, which shares the blocks
// until either is written; elsewhere, or when the file no longer holds content, content is
// written as writeNewFile writes it.
WriteStatus keepAsNewFile(SystemCalls& calls, const QString& source, const QString& path,
                          const QByteArray& content);

// Writes a file that is no diary file (an export) atomically: a new file, or a replace of what
// stands under the name now (the check before the rename still refuses one another program
// changes meanwhile). Not remembered.
WriteStatus writeFile(SystemCalls& calls, const QString& path, const QByteArray& content);

// True when the folder's permission bits allow no writing (for every user alike).
bool isReadOnlyFolder(const QString& folder);

// Writes all bytes to an open device, checking every step (used with failing devices in
// tests). fileName names the file in the error text.
WriteStatus writeAll(QIODevice& device, const QByteArray& content, const QString& fileName);

// Reads a whole file: what it holds now. Missing and unreadable are told apart; only a
// regular file is read (a FIFO or a device is refused without being opened for long), and one
// beyond MaxFileSize is refused. (DiaryStore::readFile also remembers what it read.)
ReadResult<QByteArray> readCurrent(const QString& path);

// The same refusals, with maxSize for MaxFileSize, for a file read piece by piece: `file` is
// opened on it and the value is its size.
ReadResult<qint64> openCurrent(const QString& path, qint64 maxSize, QFile& file);

// True when the file holds exactly `expected` (is missing when it is), compared piece by
// piece without a copy; false also when it cannot be read.
bool holds(const QString& path, const Snapshot& expected);

// The snapshot of a read: missing or the bytes; false when the file could not be read.
bool snapshotOf(const ReadResult<QByteArray>& read, Snapshot& snapshot);

// True for a name the atomic replace gives its temporaries.
bool isTemporaryName(const QString& fileName);

// Removes the temporaries an interrupted save left in the folder (only regular files of the
// temporaries' own name form; nothing else is touched). Returns the names removed.
QStringList removeLeftovers(const QString& folder);

// Where a link leads, followed only when every link on the way and the file or folder at its
// end belong to the user the program runs as (the rule the kernel applies to links in folders
// others may write): a link someone else made, or one to someone else's file, is not written
// through. False and the reason (naming the link) otherwise. A path that is no link is its
// own end.
bool followOwnLink(const QString& path, QString& resolved, QString& reason);

// True when the path names something, a link whose target is missing included.
bool entryExists(const QString& path);

// Makes a rename in the folder durable (best effort: a folder that cannot be synced is no
// reason to fail, the file's own content is on the disk already).
void syncFolder(SystemCalls& calls, const QString& folder);

} // namespace SafeWrite
