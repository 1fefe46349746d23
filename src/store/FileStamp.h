#pragma once

#include <QByteArray>

// What one read saw of a file: whether it was there and a strong hash of its bytes. A rewrite
// from values that were read earlier compares the file's stamp with this one first, so that a
// change made meanwhile by someone else (another copy of the program, an editor, a sync tool)
// is never overwritten unseen.
struct FileStamp
{
    bool taken = false;   // false: no read has been stamped yet
    bool present = false; // the file was there
    QByteArray digest;    // SHA-256 of its bytes

    // The stamp of a file that is there with these bytes.
    static FileStamp of(const QByteArray& bytes);
    // The stamp of a file that is not there.
    static FileStamp missing();

    bool operator==(const FileStamp&) const = default;
};
