#pragma once

#include <QStringList>

class QTextStream;

// The program's command-line commands, which run without a window:
//   polarino --list-backups [DIARY_FOLDER]
//   polarino --restore BACKUP [DIARY_FOLDER]
// Without DIARY_FOLDER they work on the folder the program would open.
namespace BackupCommands {

// True when the arguments (without the program's name) ask for one of these commands.
bool handles(const QStringList& arguments);
bool handles(int argc, char* argv[]);

// Runs the command; returns the exit code (0 done, 1 failed, 2 wrong use).
int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err);

} // namespace BackupCommands
