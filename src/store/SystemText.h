#pragma once

#include <QString>

class QFileDevice;

// What the system said, in the words the program's messages use: each common errno value has
// a Japanese reason of ours ("ディスクの空きがありません"); any other is named as a system
// error with the system's own text after it in parentheses. Every message that tells why a
// file or folder could not be used goes through here.
namespace SystemText {

// The reason for an errno value.
QString reason(int error);

// The reason a QFile (or QTemporaryFile, QSaveFile) failed; `error` is errno as it stood
// right after the failing call (Qt keeps the system's code only in its text). Without one the
// kind of failure Qt names is told.
QString reason(const QFileDevice& file, int error);

} // namespace SystemText
