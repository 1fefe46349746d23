#pragma once

#include <QStringList>

class QTextStream;

// The merge of the command line, which runs without a window:
//   polarino --merge FILE [DIARY_FOLDER] [--dry-run]
// FILE is a copy of one of the diary's files (a sync tool's conflict copy, known by its name,
// see ConflictCopies; or another diary's データ.txt or メニュー.txt), or a whole diary folder.
// The records and menu items it holds that the diary lacks are added (see CopyMerge); a
// conflict copy in the diary folder then moves into its backup folder. --dry-run lists what
// would be added and changes nothing. Refused while a window has the diary. Without
// DIARY_FOLDER it works on the folder the program would open.
namespace MergeCommand {

bool handles(const QStringList& arguments);
bool handles(int argc, char* argv[]);

// Returns the exit code (0 done, 1 failed, 2 wrong use).
int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err);

} // namespace MergeCommand
