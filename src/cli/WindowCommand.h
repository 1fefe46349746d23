#pragma once

#include "cli/Command.h"

#include <functional>

// The plain start, `polarino [--user-diary | DIARY_FOLDER] [--streaks-window] [--add-window]`:
// the window over the diary folder the line chooses (DiaryLocation). Its help is the
// program's, `polarino --help`, which names every command; --version is its own too. src/cli
// knows no window: the window itself is started by the function main() gives (WindowStart).
class WindowCommand : public Command
{
public:
    enum class Action
    {
        Start,   // open the window
        Help,    // print the program's help and end
        Version, // print versionText() and end
        Error    // print error and the hint to --help, end with UsageStatus
    };

    // What the line asks of the window.
    struct Line
    {
        Action action = Action::Start;
        QString folder;         // DIARY_FOLDER as given; empty when none was given
        bool userDiary = false; // --user-diary: the user's diary folder, whatever the working dir
        bool streaksWindow = false; // --streaks-window: the streaks and goals window opens too
        bool addWindow = false;     // --add-window: the daily view's count box ready for today
        QString error;
    };

    // Starts the window from main's argc and argv, whose QApplication takes Qt's own options
    // (-platform, -style) off them; the line left is read again with command.parse().
    // likelyFolder: the folder the window will likely open, for the read-ahead; empty: none.
    using StartWindow = std::function<int(int& argc, char* argv[], const WindowCommand& command,
                                          const QString& likelyFolder)>;

    explicit WindowCommand(StartWindow startWindow = {});

    // arguments: the program's name first, as QCoreApplication::arguments() gives them.
    Line parse(const QStringList& arguments) const;
    // Whether the arguments ask only for the help or the version: such a line is answered
    // before any window system is needed, so that it works without a display.
    bool asksForTextOnly(const QStringList& arguments) const;
    // Answers a line that is not a start on the terminal (help, version, error); the status.
    int answer(const Line& line, QTextStream& out, QTextStream& err) const;

    QString syntax() const override;
    QString helpText() const override;
    // The program's help; userFolder is the user's diary folder it names.
    QString programHelp(const QString& userFolder) const;
    static QString versionText();

    // Help and version under a QCoreApplication; else the window.
    int start(int& argc, char* argv[]) const override;

private:
    StartWindow m_startWindow;
};
