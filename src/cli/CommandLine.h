#pragma once

#include <QString>
#include <QStringList>

// The program's command line: `polarino [--user-diary | DIARY_FOLDER]`, `--help`, `--version`.
struct CommandLine
{
    enum class Action
    {
        Start,   // open the window
        Help,    // print helpText() and end
        Version, // print versionText() and end
        Error    // print error and the hint to --help, end with UsageStatus
    };

    // Exit status of a command line that cannot be obeyed (as getopt-style tools do).
    static constexpr int UsageStatus = 2;

    Action action = Action::Start;
    QString folder;         // DIARY_FOLDER as given; empty when none was given
    bool userDiary = false; // --user-diary: the user's diary folder, whatever the working directory
    bool streaksWindow = false; // --streaks-window: the streaks and goals window opens too
    QString error;

    // arguments: the program's name first, as QCoreApplication::arguments() gives them.
    static CommandLine parse(const QStringList& arguments);
    // Whether the arguments ask only for the help or the version: such a command line is answered
    // before any window system is needed, so that it works without a display.
    static bool asksForTextOnly(const QStringList& arguments);
    // What --help prints; userFolder is the user's diary folder it names.
    static QString helpText(const QString& userFolder);
    // What --version prints.
    static QString versionText();
};
