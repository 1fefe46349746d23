// The program as src/main.cpp starts its window (WindowStart), reporting its first painted
// window: polarino-bench starts it on a display and times it from exec to that line. Not the
// program itself, which has no such switch.
#include "startup/FirstPaint.h"
#include "window/AppSetup.h"
#include "window/WindowStart.h"

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

int main(int argc, char* argv[])
{
    AppSetup::returnFreedMemory();
    QCoreApplication::setApplicationName(QStringLiteral("polarino"));
    // polarino-bench starts it in the generated diary.
    const QString folder = QDir::currentPath();
    FirstPaint firstPaint;
    WindowStart::Setup setup;
    setup.likelyFolder = folder;
    setup.read = [folder](const QStringList&) {
        WindowStart::Request request;
        request.folder = [folder](Dialogs&) { return folder; };
        return request;
    };
    setup.made = [&firstPaint](QWidget& window) { window.installEventFilter(&firstPaint); };
    return WindowStart::run(argc, argv, setup);
}
