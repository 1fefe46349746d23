#pragma once

#include <QByteArray>

// What one read saw of a file: whether it was there and its bytes. A rewrite from values that
// were read earlier compares the file as it is now with this first, so that a change made
// meanwhile by someone else (another copy of the program, an editor, a sync tool) is never
// overwritten unseen. The bytes are shared with the read, not copied; comparing them is
// exact and faster than hashing them.
struct FileStamp
{
    bool taken = false;   // false: no read has been stamped yet
    bool present = false; // the file was there
    QByteArray bytes;

    // The stamp of a file that is there with these bytes.
    static FileStamp of(const QByteArray& bytes);
    // The stamp of a file that is not there.
    static FileStamp missing();

    bool operator==(const FileStamp&) const = default;
};
