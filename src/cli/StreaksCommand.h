#pragma once

#include "cli/TerminalCommand.h"

#include <QDate>

// `polarino --streaks [DIARY_FOLDER]`: one tab-separated UTF-8 line per menu item and a last
// one for the whole diary ("全体"): item, current streak, longest streak, its first and last
// day, this week's days, the weekly goal, today's total, the daily goal, then the weekly
// goal's weeks (GoalWeeks): met, missed, met/judged of the last 4, 12 and 52 weeks, the longest
// run of weeks met (an empty field where there is none). The rest days count as Streaks counts
// them. Exit status 1 when a file cannot be read.
class StreaksCommand : public TerminalCommand
{
public:
    static inline const QString WholeDiary = QStringLiteral("全体");

    // today: the day the streaks run to.
    explicit StreaksCommand(const QDate& today);

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;

private:
    QDate m_today;
};
