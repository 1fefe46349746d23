// The program as src/app/main.cpp starts it, reporting its first painted window: polarino-bench
// starts it on a display and times it from exec to that line. Not the program itself, which has
// no such switch.
#include "document/Clock.h"
#include "startup/FirstPaint.h"
#include "window/AppSetup.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"
#include "window/MessageBoxDialogs.h"

#include <QApplication>
#include <QDir>
#include <QEvent>

int main(int argc, char* argv[])
{
    AppSetup::returnFreedMemory();
    AppSetup::StartAhead ahead(QDir::currentPath());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("polarino"));
    ahead.waitForFonts();
    AppSetup::installFonts();
    AppSetup::installStyle();
    AppSetup::installTranslations();
    AppSetup::takeScreenScale();
    MessageBoxDialogs dialogs;
    SystemClock clock;
    HelpSystem help;
    AppContext context{QDir::currentPath(), &dialogs, &clock, &help, ahead.records()};
    FrmMain window(context);
    dialogs.setParentWidget(&window);
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.Form_Load();
    return app.exec();
}
