// On screens smaller than the window (or scaled to be) the whole window, title bar included,
// lies in the screen's free area and the save button shows, and so do the program's own
// windows opened over it; on a large screen the layout keeps its size. The window shrunk to
// fit still shows whole every text it shows whole at its own size. Each screen is a run of
// this program on the offscreen platform set to that screen.
#include "support/CutTexts.h"
#include "support/DiaryFixture.h"

#include "window/AppSetup.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>

namespace {

const char ChildOption[] = "--show-window";
const char MeasureOption[] = "--measure-texts";

QString rectText(const QRect& r)
{
    return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// In the run for one screen: starts the window as the program does and prints the screen's
// free area, the window's frame (with room for a title bar where the platform draws none), the
// save button's area on the screen and whether all of it is drawn (scrolled to, where the client
// area scrolls), the window's width, the program's own windows, and whether the client area
// scrolls with its size.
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
    auto* scroll = w.findChild<QScrollArea*>();
    if (scroll) {
        scroll->ensureWidgetVisible(save, 0, 0);
        QTest::qWait(20);
    }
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
    if (scroll)
        out << "scrolls " << scroll->widget()->width() << ' ' << scroll->widget()->height() << '\n';
    else
        out << "fixed\n";
    return 0;
}

// In the run for one screen: a diary with days on both sides of the 10th, names longer than
// the tally's headers and counts of several digits, each view shown in turn and every cut text
// of its calendars, combo boxes and grids printed (CutTexts), after the frame's name; "seen"
// lines name what was measured.
int measureTexts(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppSetup::installFonts();
    AppSetup::installStyle();
    AppSetup::installTranslations();
    AppSetup::takeScreenScale();
    DiaryFixture d;
    const QStringList menu = {QStringLiteral("腕立て伏せ"), QStringLiteral("ダンベルカール"),
                              QStringLiteral("プランク(秒)"), QStringLiteral("ジョギング(km)")};
    QStringList records;
    const char* dates[] = {"2007/11/28", "2007/12/09", "2007/12/10", "2008/01/15",
                           "2008/01/31", "2008/02/22", "2008/02/29", "2008/03/01"};
    int n = 0;
    for (const char* date : dates)
        for (const QString& item : menu)
            records << DiaryFixture::record(QString::fromLatin1(date), QStringLiteral("21:30:45"),
                                            item, QString::number(125 + 37 * n++));
    d.writeDiary(menu, records);
    FrmMain& w = d.start();
    QTest::qWait(50);
    QTextStream out(stdout);
    for (int i = 1; i <= 8; ++i) {
        auto* show = w.findChild<QAction*>(QStringLiteral("actView(%1)").arg(i));
        if (!show)
            return 1;
        show->trigger();
        QTest::qWait(20);
        const QFrame* frame = w.visibleFrame();
        if (!frame)
            return 1;
        QStringList lines;
        const auto seen = [&](const char* kind, const QObject& control) {
            lines << QStringLiteral("seen\t%1\t%2").arg(QLatin1String(kind), control.objectName());
        };
        for (const QCalendarWidget* calendar : frame->findChildren<QCalendarWidget*>()) {
            seen("calendar", *calendar);
            lines << CutTexts::calendar(*calendar);
        }
        for (const QComboBox* box : frame->findChildren<QComboBox*>()) {
            seen("combo", *box);
            lines << CutTexts::comboBox(*box, "combo");
        }
        for (const Grid* grid : frame->findChildren<Grid*>()) {
            if (!grid->isVisible())
                continue;
            seen("grid", *grid);
            lines << CutTexts::grid(*grid);
        }
        for (const QString& line : lines)
            out << frame->objectName() << '\t' << line << '\n';
    }
    return 0;
}

// The lines a run of this program at the screen prints with the option.
QStringList runAt(const QSize& screen, const QString& scale, const char* option)
{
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
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QJsonDocument(QJsonObject{{"screens", QJsonArray{s}}}).toJson());
    }
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(option)});
    if (!child.waitForFinished(60000) || child.exitCode() != 0) {
        qWarning("%s", child.readAllStandardError().constData());
        return {};
    }
    QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestScreenFit : public QObject
{
    Q_OBJECT
private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void textsStayWhole_data();
    void textsStayWhole();

private:
    // The cut texts at the window's own size (1280x720), the ones a smaller window may share.
    QStringList m_ownSize;
};

void TestScreenFit::windowFitsTheScreen_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<bool>("scaledDown");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1920x1080 at 2") << QSize(1920, 1080) << "2" << true << false;
    QTest::newRow("1366x768 at 1.5") << QSize(1366, 768) << "1.5" << true << false;
    QTest::newRow("1280x720") << QSize(1280, 720) << "1" << false << false;
    QTest::newRow("1024x600") << QSize(1024, 600) << "1" << true << false;
    QTest::newRow("3840x2160 at 2") << QSize(3840, 2160) << "2" << false << false;
    // Too small for the window at its smallest scale (683 x 384).
    QTest::newRow("1366x768 at 2") << QSize(1366, 768) << "2" << true << true;
}

void TestScreenFit::windowFitsTheScreen()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    QFETCH(bool, scaledDown);
    QFETCH(bool, scrolls);
    const QStringList lines = runAt(screen, scale, ChildOption);
    QVERIFY2(lines.size() >= 5, qPrintable(lines.join('\n')));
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
    // Where the window does not fit at the smallest scale, it keeps that scale and its client
    // area scrolls; elsewhere the client area shows whole.
    QVERIFY2(lines.size() >= 9, qPrintable(lines.join('\n')));
    QCOMPARE(lines[8].startsWith(QLatin1String("scrolls")), scrolls);
    if (scrolls)
        QCOMPARE(lines[8], QStringLiteral("scrolls %1 %2")
                               .arg(qRound(792 * AppSetup::MinScale))
                               .arg(qRound(565 * AppSetup::MinScale)));
}

void TestScreenFit::textsStayWhole_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QString>("scale");
    QTest::newRow("1920x1080 at 2") << QSize(1920, 1080) << "2";
    QTest::newRow("1366x768 at 1.5") << QSize(1366, 768) << "1.5";
    QTest::newRow("1280x720") << QSize(1280, 720) << "1";
    // Where the client area scrolls.
    QTest::newRow("1366x768 at 2") << QSize(1366, 768) << "2";
}

void TestScreenFit::textsStayWhole()
{
    QFETCH(QSize, screen);
    QFETCH(QString, scale);
    if (m_ownSize.isEmpty())
        m_ownSize = runAt(QSize(1280, 720), QStringLiteral("1"), MeasureOption);
    const QStringList lines = runAt(screen, scale, MeasureOption);
    // What is measured: the main view's calendar, the filter's date boxes, the tally's grids.
    for (const char* seen :
         {"fraMain\tseen\tcalendar\tmtvmain", "fraTaijyu\tseen\tcombo\tcboStdate",
          "fraTaijyu\tseen\tcombo\tcboEddate", "fraSyuukei\tseen\tgrid\tmsgKakei1",
          "fraSyuukei\tseen\tgrid\tmsgKakei2"})
        QVERIFY2(lines.contains(QString::fromUtf8(seen)), seen);
    // A text by its view, control, cell and text: its widths differ from screen to screen.
    const auto key = [](const QString& line) { return line.section('\t', 0, 4); };
    QSet<QString> ownCut;
    QHash<QString, double> ownRows;
    for (const QString& line : m_ownSize) {
        const QStringList f = line.split('\t');
        if (f.value(1) == QLatin1String("rows"))
            ownRows.insert(f[0] + f[2], f[5].toDouble());
        else
            ownCut.insert(key(line));
    }
    QStringList cut;
    for (const QString& line : lines) {
        const QStringList f = line.split('\t');
        const QString& kind = f.value(1);
        if (kind == QLatin1String("seen"))
            continue;
        if (kind == QLatin1String("rows")) {
            // As many whole rows in view as at the window's own size.
            if (f[5].toDouble() < ownRows.value(f[0] + f[2]))
                cut << line;
            continue;
        }
        // A day, a date box and the tally's headers whole always; any other text as whole as
        // at the window's own size.
        const bool always =
            kind == QLatin1String("calendar") || kind == QLatin1String("combo") ||
            (f[0] == QLatin1String("fraSyuukei") && kind == QLatin1String("header"));
        if (always || !ownCut.contains(key(line)))
            cut << line;
    }
    for (const QString& line : cut)
        qWarning("cut: %s", qPrintable(line));
    QVERIFY2(cut.isEmpty(), qPrintable(QStringLiteral("%1 texts cut").arg(cut.size())));
}

int main(int argc, char* argv[])
{
    if (argc > 1 && qstrcmp(argv[1], ChildOption) == 0)
        return showWindow(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], MeasureOption) == 0)
        return measureTexts(argc, argv);
    QApplication app(argc, argv);
    TestScreenFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenfit.moc"
