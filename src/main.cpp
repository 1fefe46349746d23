#include "cli/BackupCommands.h"
#include "cli/CommandLine.h"
#include "cli/DiaryLocation.h"
#include "cli/ExportCommand.h"
#include "cli/ImportCommand.h"
#include "cli/MergeCommand.h"
#include "cli/RemindCommand.h"
#include "cli/StreaksCommand.h"
#include "document/Clock.h"
#include "store/Cp932.h"
#include "window/AppSetup.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"
#include "window/MessageBoxDialogs.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTextStream>
#include <cstdio>

namespace {

QStringList argumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Help, version and a wrong command line are answered on the terminal and end the program.
int answerOnTerminal(const CommandLine& line)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    switch (line.action) {
    case CommandLine::Action::Help:
        out << CommandLine::helpText(DiaryLocation::userFolder());
        return 0;
    case CommandLine::Action::Version:
        out << CommandLine::versionText();
        return 0;
    case CommandLine::Action::Error:
        err << "polarino: " << line.error << '\n' << "polarino --help で使い方を表示します。\n";
        return CommandLine::UsageStatus;
    case CommandLine::Action::Start:
        break;
    }
    return 0;
}

// The folder the window will likely open, guessed before the QApplication takes Qt's own
// options off the command line (see AppSetup::StartAhead); empty when the line is not a plain
// start.
QString likelyFolder(int argc, char* argv[])
{
    const CommandLine line = CommandLine::parse(argumentList(argc, argv));
    if (line.action != CommandLine::Action::Start)
        return QString();
    return DiaryLocation::choose(line, QDir::currentPath(), DiaryLocation::userFolder());
}

} // namespace

// The diary folder comes from the command line (see CommandLine::helpText): the folder given,
// the working directory when it holds a diary, else the user's diary folder.
int main(int argc, char* argv[])
{
    AppSetup::returnFreedMemory();
    QCoreApplication::setApplicationName(QStringLiteral("polarino"));
    QCoreApplication::setApplicationVersion(QStringLiteral(POLARINO_VERSION));
    // The backup commands, the export, the merge, the import, the streaks, the reminder's
    // check, help and version need no window system: answered before one is asked for, they
    // work without a display too.
    if (BackupCommands::handles(argc, argv) || ExportCommand::handles(argc, argv) ||
        MergeCommand::handles(argc, argv) || ImportCommand::handles(argc, argv) ||
        StreaksCommand::handles(argc, argv) || RemindCommand::handles(argc, argv)) {
        QCoreApplication app(argc, argv);
        const QString cwd = QDir::currentPath();
        const QString folder = DiaryLocation::holdsDiary(cwd) ? cwd : DiaryLocation::userFolder();
        const QStringList arguments = QCoreApplication::arguments().mid(1);
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (RemindCommand::handles(arguments)) {
            // A click on the notification starts the window on its own.
            const QString program = QCoreApplication::applicationFilePath();
            const RemindCommand::Services services{
                QDateTime(SystemClock().today(), SystemClock().now()),
                RemindCommand::defaultStatePath(), [program](const QString& diary) {
                    return QProcess::startDetached(program,
                                                   {QStringLiteral("--streaks-window"), diary});
                }};
            return RemindCommand::run(arguments, folder, services, out, err);
        }
        if (StreaksCommand::handles(arguments))
            return StreaksCommand::run(arguments, folder, SystemClock().today(), out, err);
        if (MergeCommand::handles(arguments))
            return MergeCommand::run(arguments, folder, out, err);
        if (ImportCommand::handles(arguments))
            return ImportCommand::run(arguments, folder, out, err);
        return ExportCommand::handles(arguments) ? ExportCommand::run(arguments, folder, out, err)
                                                 : BackupCommands::run(arguments, folder, out, err);
    }
    if (CommandLine::asksForTextOnly(argumentList(argc, argv))) {
        QCoreApplication app(argc, argv);
        return answerOnTerminal(CommandLine::parse(QCoreApplication::arguments()));
    }

    AppSetup::StartAhead ahead(likelyFolder(argc, argv));
    QApplication app(argc, argv); // takes Qt's own options (-platform, -style) off the list
    // The desktop entry and the AppStream metainfo are named after this id; Wayland
    // compositors find the entry's icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.polarino.Polarino"));
    const CommandLine line = CommandLine::parse(QCoreApplication::arguments());
    if (line.action != CommandLine::Action::Start)
        return answerOnTerminal(line);

    ahead.waitForFonts();
    AppSetup::installFonts();
    AppSetup::installStyle();
    AppSetup::installTranslations();
    AppSetup::takeScreenScale();

    MessageBoxDialogs dialogs;
    if (!Cp932::available()) {
        dialogs.warning(
            QStringLiteral("ポラリノ"),
            QStringLiteral("文字コード CP932 (Shift_JIS) を扱えないため起動できません。"));
        return 1;
    }
    QTextStream err(stderr);
    const QString folder = DiaryLocation::open(line, QDir::currentPath(), dialogs, err);
    if (folder.isEmpty())
        return 1;

    SystemClock clock;
    HelpSystem help;
    AppContext context{folder, &dialogs, &clock, &help, ahead.records()};
    FrmMain window(context);
    dialogs.setParentWidget(&window);
    QObject::connect(&window, &FrmMain::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // The reminder's click opens the streaks window too, once start-up is over.
    if (line.streaksWindow)
        QObject::connect(&window, &FrmMain::startUpEnded, &window, &FrmMain::openStreaks);
    window.Form_Load();
    if (window.isEnded())
        return window.wasRefused() ? 1 : 0;
    return app.exec();
}
