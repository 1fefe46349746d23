#include "shell/AppSetup.h"
#include "shell/Clock.h"
#include "shell/CommandLine.h"
#include "shell/FrmMain.h"
#include "shell/HelpSystem.h"
#include "shell/MessageBoxDialogs.h"
#include "store/Cp932.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

// The diary is the working directory: the program is started in the folder that holds it.
// polarino --list-backups / --restore work on the backups without a window (CommandLine.h).
int main(int argc, char* argv[])
{
    // The backup commands need no window (and no display).
    if (CommandLine::handles(argc, argv)) {
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return CommandLine::run(QCoreApplication::arguments().mid(1), out, err);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("polarino"));
    AppSetup::installFonts();
    AppSetup::takeScreenScale();

    MessageBoxDialogs dialogs;
    if (!Cp932::available()) {
        dialogs.warning(
            QStringLiteral("ポラリノ"),
            QStringLiteral("文字コード CP932 (Shift_JIS) を扱えないため起動できません。"));
        return 1;
    }
    SystemClock clock;
    HelpSystem help;
    AppContext context{QDir::currentPath(), &dialogs, &clock, &help};
    FrmMain window(context);
    dialogs.setParentWidget(&window);
    QObject::connect(&window, &FrmMain::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.Form_Load();
    if (window.isEnded())
        return window.wasRefused() ? 1 : 0;
    return app.exec();
}
