#pragma once

#include <QStringList>

class QTextStream;

// The program's command-line commands, which run without a window:
//   polarino --list-backups [DIARY_FOLDER]
//   polarino --restore BACKUP [DIARY_FOLDER]
// The diary folder defaults to the working directory.
namespace CommandLine {

// True when the arguments (without the program's name) ask for one of these commands.
bool handles(const QStringList& arguments);
bool handles(int argc, char* argv[]);

// Runs the command; returns the exit code (0 done, 1 failed, 2 wrong use).
int run(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace CommandLine
