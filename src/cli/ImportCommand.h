#pragma once

#include "cli/TerminalCommand.h"

// `polarino --import-csv FILE [DIARY_FOLDER] [--skip-bad]`: the records of a CSV file (see
// CsvImport) read into the diary: those it holds already are skipped, items the menu lacks are
// added to it and named. Rows that cannot be records are listed with their line numbers and
// nothing is written, unless --skip-bad leaves them out. Refused while a window has the diary.
class ImportCommand : public TerminalCommand
{
public:
    ImportCommand();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;
};
