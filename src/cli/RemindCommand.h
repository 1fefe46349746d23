#pragma once

#include "cli/TerminalCommand.h"

#include <QDateTime>

#include <functional>

// `polarino --remind [DIARY_FOLDER]`, the daily reminder's check, run by the systemd user timer
// the package installs: reads the reminder's settings beside the goals (ReminderFile) and, when
// its rule holds (ReminderCheck), shows a desktop notification through
// org.freedesktop.Notifications on the session bus, once a day. Clicking it opens the window
// on the streaks and goals. It ends when the notification is closed, clicked or after waitMs;
// at once when nothing is to be told. Exit status 1 for a failure (a file unreadable, no
// notification service). Needs a QCoreApplication.
class RemindCommand : public TerminalCommand
{
public:
    struct Services
    {
        QDateTime now;
        // Where the day of the last notification of each diary is kept (an INI file outside
        // the diary folder).
        QString statePath;
        // Opens the window of the diary folder on the streaks and goals.
        std::function<bool(const QString& folder)> open;
        int waitMs = 60 * 60 * 1000;
    };

    explicit RemindCommand(Services services);

    // The state file under $XDG_STATE_HOME (or ~/.local/state).
    static QString defaultStatePath();
    // The system's: its clock, the default state file, a click starting the program's window
    // on its own.
    static Services systemServices();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;

private:
    Services m_services;
};
