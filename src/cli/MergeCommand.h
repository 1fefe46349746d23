#pragma once

#include "cli/TerminalCommand.h"

// `polarino --merge FILE [DIARY_FOLDER] [--dry-run]`: FILE is a copy of one of the diary's
// files (a sync tool's conflict copy, known by its name, see ConflictCopies; or another diary's
// データ.txt or メニュー.txt), or a whole diary folder. The records and menu items it holds that
// the diary lacks are added (see CopyMerge); a conflict copy in the diary folder then moves into
// its backup folder. --dry-run lists what would be added and changes nothing. Refused while a
// window has the diary.
class MergeCommand : public TerminalCommand
{
public:
    MergeCommand();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;
};
