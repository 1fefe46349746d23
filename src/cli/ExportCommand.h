#pragma once

#include <QStringList>

class QTextStream;

// The export of the command line, which runs without a window:
//   polarino --export-csv FILE [DIARY_FOLDER]
// writes the diary's records to FILE as CSV (see CsvExport). Without DIARY_FOLDER it works on
// the folder the program would open.
namespace ExportCommand {

// True when the arguments (without the program's name) ask for the export.
bool handles(const QStringList& arguments);
bool handles(int argc, char* argv[]);

// Runs it; returns the exit code (0 done, 1 failed, 2 wrong use). The message goes to out on
// success, to err on failure.
int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err);

} // namespace ExportCommand
