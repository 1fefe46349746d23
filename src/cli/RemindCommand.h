#pragma once

#include <QDateTime>
#include <QStringList>

#include <functional>

class QTextStream;

// The daily reminder's check, run by the systemd user timer the package installs:
//   polarino --remind [DIARY_FOLDER]
// reads the reminder's settings beside the goals (ReminderFile) and, when its rule holds
// (ReminderCheck), shows a desktop notification through org.freedesktop.Notifications on the
// session bus, once a day. Clicking it opens the window on the streaks and goals. It ends when
// the notification is closed, clicked or after waitMs; at once when nothing is to be told.
namespace RemindCommand {

struct Services
{
    QDateTime now;
    // Where the day of the last notification of each diary is kept (an INI file outside the
    // diary folder).
    QString statePath;
    // Opens the window of the diary folder on the streaks and goals.
    std::function<bool(const QString& folder)> open;
    int waitMs = 60 * 60 * 1000;
};

bool handles(const QStringList& arguments); // without the program's name
bool handles(int argc, char* argv[]);

// The state file under $XDG_STATE_HOME (or ~/.local/state).
QString defaultStatePath();

// Returns the exit code: 0 done (told or nothing to tell), 1 a failure (a file unreadable,
// no notification service), 2 wrong use. Needs a QCoreApplication.
int run(const QStringList& arguments, const QString& defaultFolder, const Services& services,
        QTextStream& out, QTextStream& err);

} // namespace RemindCommand
