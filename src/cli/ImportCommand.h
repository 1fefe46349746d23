#pragma once

#include <QStringList>

class QTextStream;

// The CSV import of the command line, which runs without a window:
//   polarino --import-csv FILE [DIARY_FOLDER] [--skip-bad]
// reads the records of a CSV file (see CsvImport) into the diary: those it holds already are
// skipped, items the menu lacks are added to it and named. Rows that cannot be records are
// listed with their line numbers and nothing is written, unless --skip-bad leaves them out.
// Refused while a window has the diary. Without DIARY_FOLDER it works on the folder the
// program would open.
namespace ImportCommand {

bool handles(const QStringList& arguments);
bool handles(int argc, char* argv[]);

// Returns the exit code (0 done, 1 failed, 2 wrong use).
int run(const QStringList& arguments, const QString& defaultFolder, QTextStream& out,
        QTextStream& err);

} // namespace ImportCommand
