#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Dialogs;
class QWidget;

// The window's start, the program's and the start-up benchmark's alike: the read-ahead, the
// QApplication, fonts, style, Qt's Japanese texts and the screen's scale, the CP932 check, the
// diary folder, the main window and its event loop.
namespace WindowStart {

// What the command line asks of the window.
struct Request
{
    // Set when the line was answered on the terminal (help, version, a wrong line): the exit
    // status, and no window.
    std::optional<int> answered;
    // The diary folder, ready for the window; empty after telling the user why there is none.
    std::function<QString(Dialogs& dialogs)> folder;
    // The streaks and goals window opens over the main one (from the reminder's notification).
    bool streaksWindow = false;
    // The daily view opens for today with its count box ready (the desktop entry's action).
    bool addWindow = false;
};

struct Setup
{
    // The folder the window will likely open, guessed from the line before the QApplication:
    // its records are read while the QApplication connects to the display (see
    // AppSetup::StartAhead). Empty: none.
    QString likelyFolder;
    // Reads the line once the QApplication has taken Qt's own options (-platform, -style) off
    // it, the program's name first.
    std::function<Request(const QStringList& arguments)> read;
    // Told of the main window once it is made, before it loads the diary; may be empty.
    std::function<void(QWidget& window)> made;
};

// Returns the exit status: the event loop's, 1 when the window cannot open (no CP932, no
// usable folder, another window has the diary).
int run(int& argc, char* argv[], const Setup& setup);

} // namespace WindowStart
