#pragma once

#include "cli/TerminalCommand.h"

// `polarino --export-csv FILE [DIARY_FOLDER] [--for-spreadsheet]`: the diary's records written
// to FILE as CSV (see CsvExport), for spreadsheets with the texts that would start a formula
// guarded. The message goes to out on success, to err on failure.
class ExportCommand : public TerminalCommand
{
public:
    ExportCommand();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;
};
