#include "cli/CommandTable.h"
#include "cli/DiaryLocation.h"
#include "cli/WindowCommand.h"
#include "window/AppSetup.h"
#include "window/WindowStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>
#include <cstdio>

namespace {

// The window's start, its line read again from what the QApplication leaves of it.
int startWindow(int& argc, char* argv[], const WindowCommand& command, const QString& likelyFolder)
{
    WindowStart::Setup setup;
    setup.likelyFolder = likelyFolder;
    setup.read = [&command](const QStringList& arguments) {
        const WindowCommand::Line line = command.parse(arguments);
        WindowStart::Request request;
        if (line.action != WindowCommand::Action::Start) {
            QTextStream out(stdout);
            QTextStream err(stderr);
            request.answered = command.answer(line, out, err);
            return request;
        }
        request.streaksWindow = line.streaksWindow;
        request.addWindow = line.addWindow;
        request.folder = [line](Dialogs& dialogs) {
            QTextStream err(stderr);
            return DiaryLocation::open(line.folder, line.userDiary, QDir::currentPath(), dialogs,
                                       err);
        };
        return request;
    };
    return WindowStart::run(argc, argv, setup);
}

} // namespace

// The commands of CommandTable answer on the terminal without a window system, so they work
// without a display too; every other line is the window's (WindowCommand, whose help is the
// program's).
int main(int argc, char* argv[])
{
    AppSetup::returnFreedMemory();
    QCoreApplication::setApplicationName(QStringLiteral("polarino"));
    QCoreApplication::setApplicationVersion(QStringLiteral(POLARINO_VERSION));
    CommandTable table = CommandTable::terminalCommands();
    table.add(std::make_unique<WindowCommand>(&startWindow));
    return table.start(argc, argv);
}
