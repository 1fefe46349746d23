// On screens smaller than the window (or scaled to be) the whole window, title bar included,
// lies in the screen's free area and the save button shows, and so do the program's own
// windows opened over it; on a large screen the layout keeps its size. Each screen is a run of this
// program on the offscreen platform set to that screen.
#include "support/DiaryFixture.h"

#include "window/AppSetup.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>

namespace {

const char ChildOption[] = "--show-window";

QString rectText(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// In the run for one screen: starts the window as the program does and prints the screen's
// free area, the window's frame (with room for a title bar where the platform draws none), the
// save button's area on the screen and whether all of it is drawn.
int showWindow(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppSetup::installFonts();
    AppSetup::installStyle();
    AppSetup::installTranslations();
    AppSetup::takeScreenScale();
    DiaryFixture d;
    d.writeDiary({QStringLiteral("腹筋")}, {});
    FrmMain& w = d.start();
    QTest::qWait(50);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    QRect frame = w.frameGeometry();
    if (frame.top() == w.geometry().top())
        frame.setTop(frame.top() - AppSetup::TitleBarHeight);
    auto* save = w.findChild<QWidget*>(QStringLiteral("cmdTaiHozon"));
    const QRect button(save->mapToGlobal(QPoint(0, 0)), save->size());
    const bool whole = save->visibleRegion().boundingRect() == save->rect();
    QTextStream out(stdout);
    out << rectText(room) << '\n'
        << rectText(frame) << '\n'
        << rectText(button) << '\n'
        << (whole ? "whole" : "cut") << '\n'
        << w.width() << '\n';
    // The program's own windows, each opened over the main one.
    w.openStreaks();
    w.openRestore();
    w.openReminder();
    QTest::qWait(50);
    for (const char* name : {"frmStreaks", "frmRestore", "frmReminder"}) {
        const QWidget* window = w.findChild<QWidget*>(QString::fromLatin1(name));
        QRect own = window ? window->frameGeometry() : QRect();
        if (window && own.top() == window->geometry().top())
            own.setTop(own.top() - AppSetup::TitleBarHeight);
        out << name << ' ' << rectText(own) << '\n';
    }
    return 0;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
};

void TestScreenFit::windowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("scaledDown");
    QTest::newRow("1920x1080 at 2") << QSize(1920, 1080) << "2" << true;
    QTest::newRow("1366x768 at 1.5") << QSize(1366, 768) << "1.5" << true;
    QTest::newRow("1280x720") << QSize(1280, 720) << "1" << false;
    QTest::newRow("1024x600") << QSize(1024, 600) << "1" << true;
    QTest::newRow("3840x2160 at 2") << QSize(3840, 2160) << "2" << false;
}

void TestScreenFit::windowFitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QFETCH(bool, scaledDown);
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    {
        QJsonObject s{{"name", "screen"},
                      {"x", 0},
                      {"y", 0},
                      {"width", screen.width()},
                      {"height", screen.height()},
                      {"logicalDpi", 96},
                      {"logicalBaseDpi", 96},
                      {"dpr", 1}};
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{s}}}).toJson());
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(ChildOption)});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    QVERIFY2(lines.size() >= 5, qPrintable(child.readAllStandardError()));
    const auto rect = [](const QString& line) {
        const QStringList n = line.split(' ');
        return QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt());
    };
    const QRect room = rect(lines[0]);
    const QRect frame = rect(lines[1]);
    const QRect button = rect(lines[2]);
    QVERIFY2(room.contains(frame), qPrintable(lines[1] + " in " + lines[0]));
    QVERIFY2(frame.contains(button), qPrintable(lines[2] + " in " + lines[1]));
    QCOMPARE(lines[3], QStringLiteral("whole"));
    // The layout's 792 pixels, or fewer where it was scaled down to fit.
    QCOMPARE(lines[4].toInt() < 792, scaledDown);
    // The streaks, restore and reminder windows lie in the free area too.
    QVERIFY2(lines.size() >= 8, qPrintable(lines.join('\n')));
    for (int i = 5; i < 8; ++i) {
        const QString name = lines[i].section(' ', 0, 0);
        QVERIFY2(room.contains(rect(lines[i].section(' ', 1))),
                 qPrintable(lines[i] + " in " + lines[0]));
        QVERIFY(!name.isEmpty());
    }
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], ChildOption) == 0)
        return showWindow(argc, argv);
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
