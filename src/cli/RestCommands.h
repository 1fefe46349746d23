#pragma once

#include "cli/TerminalCommand.h"
#include "store/RestFile.h"

class DiaryStore;

// What the commands of rest days share: the optional --item ITEM (the whole diary without
// it), the check that the folder holds a diary, and the refusal while a window has the diary
// (its streaks window edits the rest days itself). They write "休み.txt" (RestFile) and tell
// what they did on out.
class RestCommandBase : public TerminalCommand
{
protected:
    RestCommandBase(QString name, QString description, QString usage);

    // Does the command on the diary locked for it; item empty: the whole diary.
    virtual int change(DiaryStore& store, const QString& value, const QString& item,
                       const CommandContext& context) const = 0;
    // The item as the menu holds it (the look-alikes typed in their CP932 forms), or empty
    // after telling why it cannot be used.
    static QString menuItem(DiaryStore& store, const QString& given, QTextStream& err);
    // "2008/03/05" or "2008/08/10..2008/08/16" read into first and last; false after telling
    // why not.
    static bool readSpan(const QString& text, QDate& first, QDate& last, QTextStream& err);
    // "（日記全体）" or "（腕立て）".
    static QString whose(const QString& item);

private:
    int execute(const Parsed& line, const CommandContext& context) const override;
};

// `polarino --rest DATE[..DATE] [--item ITEM] [DIARY_FOLDER]`: the day or the span (a holiday)
// made rest days of the whole diary or of the menu item ITEM.
class RestCommand : public RestCommandBase
{
public:
    RestCommand();

protected:
    int change(DiaryStore& store, const QString& value, const QString& item,
               const CommandContext& context) const override;
};

// `polarino --rest-clear DATE[..DATE] [--item ITEM] [DIARY_FOLDER]`: the rest days of the span
// taken back (a span around it keeps its other days).
class RestClearCommand : public RestCommandBase
{
public:
    RestClearCommand();

protected:
    int change(DiaryStore& store, const QString& value, const QString& item,
               const CommandContext& context) const override;
};

// `polarino --rest-weekly DAYS [--item ITEM] [DIARY_FOLDER]`: the weekly rest days ("土,日";
// "なし" for none) of the whole diary or of ITEM.
class RestWeeklyCommand : public RestCommandBase
{
public:
    RestWeeklyCommand();

    // "土,日", "土日", "土曜、日曜日" read as weekdays, "なし" as none; false for anything else.
    static bool parseDays(const QString& text, WeekdaySet& days);

protected:
    int change(DiaryStore& store, const QString& value, const QString& item,
               const CommandContext& context) const override;
};
