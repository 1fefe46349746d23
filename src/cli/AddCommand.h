#pragma once

#include "cli/TerminalCommand.h"

class Clock;

// `polarino --add ITEM COUNT [--date yyyy/mm/dd] [--time HH:MM:SS] [--note TEXT] [--new-item]
// [DIARY_FOLDER]`: one record saved as the daily view's save makes it (RecordFile::add: in
// date order, the day's first save backed up), today and now by the clock unless given. A
// count, date, time or text that cannot be a record is refused with its reason before anything
// is written; an item the menu lacks is refused unless --new-item adds it to the menu first,
// as the editing view's 追加 does.
//
// Unlike the other writing commands it goes ahead while a window has the diary: each update
// runs under the folder's write lock and is made from the file as it is then, and the window
// never overwrites what it did not read (its saves are made so too, its edits and undo steps
// are refused once the file changed), so the window's watch shows the new record instead.
class AddCommand : public TerminalCommand
{
public:
    // clock: today and now for a record without --date or --time, and the backups' names.
    explicit AddCommand(const Clock& clock);

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;

private:
    const Clock& m_clock;
};
