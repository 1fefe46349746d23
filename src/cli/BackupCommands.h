#pragma once

#include "cli/TerminalCommand.h"

// `polarino --list-backups [DIARY_FOLDER]`: the diary's backups, newest first.
class ListBackupsCommand : public TerminalCommand
{
public:
    ListBackupsCommand();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;
};

// `polarino --restore BACKUP [DIARY_FOLDER]`: a diary file put back from its backup BACKUP (a
// name of the list), the file it replaces kept as a backup. Refused while a window has the
// diary.
class RestoreCommand : public TerminalCommand
{
public:
    RestoreCommand();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;
};
