#pragma once

#include "StoreResult.h"
#include "SystemCalls.h"

#include <QString>
#include <QStringList>

// Syncthing sends every file of its folder to the other machines unless the folder's
// ".stignore" names it. The lock file must not travel: the other machine's copy would be
// renamed over the one a window holds here. Nor the temporaries of a save, which another
// machine would take for files of its own. So in a Syncthing folder (one with ".stfolder" in
// it, the diary's own folder or one above it) the root's ".stignore" gets the two lines once,
// after the user's own, under a comment that marks them as this program's: a line the user
// removed later is not put back while the comment stays.
namespace SyncIgnore {

// "polarino.lock", ".polarino-*.tmp"
QStringList lines();
// The comment above the lines this program adds.
QString mark();

// The Syncthing folder the diary folder is in (the nearest folder upwards holding
// ".stfolder"), or empty.
QString syncthingRoot(const QString& diaryFolder);

struct Outcome
{
    QString ignoreFile; // the ".stignore" looked at, empty outside a Syncthing folder
    QStringList added;  // the lines written into it now; empty when it had them
    WriteStatus status; // a failed write (the file as it was)
};

// Adds what the root's ".stignore" lacks of lines(), keeping every byte of the user's lines
// (an atomic replace, refused when the file changes meanwhile).
Outcome ensure(SystemCalls& calls, const QString& diaryFolder);

} // namespace SyncIgnore
