#include "scenario/StartUp.h"

#include "window/FrmMain.h"

#include <QEventLoop>
#include <QTimer>

namespace StartUp {

void run(FrmMain& window)
{
    window.Form_Load();
    if (window.hasStartedUp() || window.isEnded())
        return;
    QEventLoop loop;
    QObject::connect(&window, &FrmMain::startUpEnded, &loop, &QEventLoop::quit);
    QObject::connect(&window, &FrmMain::ended, &loop, &QEventLoop::quit);
    // A start-up that never ends is a fault the caller sees (hasStartedUp() stays false).
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace StartUp
