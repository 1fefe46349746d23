#include "window/WindowStart.h"

#include "document/Clock.h"
#include "store/Cp932.h"
#include "store/ReminderDiaries.h"
#include "window/AppSetup.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"
#include "window/MessageBoxDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace WindowStart {

namespace {

// The user's: the list of diaries in the configuration, systemctl where systemd runs the
// system (sd_booted(3)'s test), autostart entries beside the configuration.
ReminderPlaces reminderPlaces()
{
    ReminderPlaces places;
    places.diaries = ReminderDiaries::defaultPath();
    if (QFileInfo(QStringLiteral("/run/systemd/system")).isDir())
        places.systemctl = QStringLiteral("systemctl");
    places.autostart = QDir(ReminderDiaries::configHome()).filePath(QStringLiteral("autostart"));
    // A build folder holds CMake's cache beside the program; an installed program has none.
    places.fromBuildFolder = QFileInfo::exists(
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("CMakeCache.txt")));
    return places;
}

} // namespace

int run(int& argc, char* argv[], const Setup& setup)
{
    AppSetup::StartAhead ahead(setup.likelyFolder);
    QApplication app(argc, argv); // takes Qt's own options (-platform, -style) off the list
    // The desktop entry and the AppStream metainfo are named after this id; Wayland
    // compositors find the entry's icon by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.polarino.Polarino"));
    const Request request = setup.read(QCoreApplication::arguments());
    if (request.answered)
        return *request.answered;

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
    const QString folder = request.folder(dialogs);
    if (folder.isEmpty())
        return 1;

    SystemClock clock;
    HelpSystem help;
    AppContext context{folder, &dialogs, &clock, &help, ahead.records(), reminderPlaces()};
    FrmMain window(context);
    dialogs.setParentWidget(&window);
    dialogs.setEndAction(window.quitAction());
    QObject::connect(&window, &FrmMain::ended, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    if (setup.made)
        setup.made(window);
    // The reminder's click opens the streaks window too, once start-up is over.
    if (request.streaksWindow)
        QObject::connect(&window, &FrmMain::startUpEnded, &window, &FrmMain::openStreaks);
    if (request.addWindow)
        QObject::connect(&window, &FrmMain::startUpEnded, &window, &FrmMain::readyRecordEntry);
    window.Form_Load();
    if (window.isEnded())
        return window.wasRefused() ? 1 : 0;
    return app.exec();
}

} // namespace WindowStart
