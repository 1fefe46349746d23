#pragma once

#include "cli/TerminalCommand.h"

#include <QDateTime>

#include <functional>

// `polarino --remind [DIARY_FOLDER]`, the daily reminder's check, run by the systemd user timer
// the package installs. Without a folder it checks every diary the reminder was turned on for
// (ReminderDiaries: a folder that is gone is dropped and told), with one just that diary. For
// each it reads the reminder's settings beside the goals (ReminderFile) and answers at once,
// before any record is read, when the reminder is off, today is not one of its weekdays, its
// time has not come or it spoke today already; else, when its rule holds (ReminderCheck), it
// shows a desktop notification through org.freedesktop.Notifications, once a day. Clicking
// one opens the window on the streaks and goals. It ends when every notification shown is
// closed or clicked, or after waitMs; at once when nothing is to be told, and within answerMs
// of a call the notification service does not answer. Exit status 1 for a failure (a file
// unreadable, no notification service). Needs a QCoreApplication.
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
        // The diaries checked when the line names none (ReminderDiaries' file); while it was
        // never written, the default folder is.
        QString diariesPath;
        // How long a call to the notification service may take.
        int answerMs = 2000;
    };

    explicit RemindCommand(Services services);

    // The state file under $XDG_STATE_HOME (or ~/.local/state).
    static QString defaultStatePath();
    // The system's: its clock, the default state file and list of diaries, a click starting
    // the program's window on its own.
    static Services systemServices();

protected:
    int execute(const Parsed& line, const CommandContext& context) const override;

private:
    struct Notice;
    // The folders to check: the one given, else the remembered ones; false when they cannot
    // be known.
    bool foldersToCheck(const Parsed& line, const CommandContext& context,
                        QStringList& folders) const;
    // One diary's check up to its decision; a notification to show goes to notices. Returns
    // false when a file could not be read.
    bool check(const QString& folder, const QString& prefix, const CommandContext& context,
               QList<Notice>& notices) const;
    // Shows the notices (nameDiaries: each naming its diary, one of several checked) and waits
    // for the user's answers; false when one could not be shown.
    bool tell(const QList<Notice>& notices, bool nameDiaries, const CommandContext& context) const;

    Services m_services;
};
