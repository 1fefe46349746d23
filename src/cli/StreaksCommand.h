#pragma once

#include <QDate>
#include <QStringList>

class QTextStream;

// The streaks and goals of the command line, without a window:
//   polarino --streaks [DIARY_FOLDER]
// prints one tab-separated UTF-8 line per menu item and a last one for the whole diary
// ("全体"): item, current streak, longest streak, its first and last day, this week's days,
// the weekly goal, today's total, the daily goal (an empty field where there is none).
namespace StreaksCommand {

inline const QString WholeDiary = QStringLiteral("全体");

bool handles(const QStringList& arguments); // without the program's name
bool handles(int argc, char* argv[]);

// Returns the exit code (0 done, 1 a file could not be read, 2 wrong use).
int run(const QStringList& arguments, const QString& defaultFolder, const QDate& today,
        QTextStream& out, QTextStream& err);

} // namespace StreaksCommand
