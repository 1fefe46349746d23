// The help tour switch, the help window and the two ways the program ends.
#include "support/DiaryFixture.h"

#include "ui/GraphicalButton.h"
#include "ui/GraphicalCheck.h"

#include <QDesktopServices>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The flag goes into the settings file before start(), because the tests read the box or click it
// right afterwards. A helpTour of 1 gives the single line "ヘルプツアー",1.
void writeDiary(DiaryFixture& d, int helpTour)
{
    d.writeDiary({"腹筋"}, {});
    d.write(DiaryFiles::Settings, {QString("\"ヘルプツアー\",%1").arg(helpTour)});
}

} // namespace

// Each test has a fixture of its own, puts the flag on disk, starts the window and works its real
// controls. What came of it is read from the fixture's dialog log, its list of help requests and
// the settings file, not from the window alone.
class TestHelpAndExit : public QObject
{
    Q_OBJECT
private slots:
    void storedFlagSetsTheBoxSilently_data();
    void storedFlagSetsTheBoxSilently();
    void switchingStoresAndIsRestored();
    void helpButtonAsksForHelpEachTime();
    void exitButtonClosesHelpAndEnds();
    void titleBarCloseEndsWithoutClosingHelp();
    void onlyTheFoldersOwnHelpFileGoesToTheDesktop_data();
    void onlyTheFoldersOwnHelpFileGoesToTheDesktop();
};

// Catches what the program hands to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by its name as a string, so it has to stay a slot that takes one
    // QUrl.
    void open(const QUrl& url) { urls.append(url); }
};

void TestHelpAndExit::storedFlagSetsTheBoxSilently_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("checked");
    QTest::newRow("0 is off") << 0 << false;
    QTest::newRow("1 is on") << 1 << true;
    // Only 0 counts as off; the negative number rules out a test for exactly 1 or for greater than
    // 0.
    QTest::newRow("any other value is on") << -2 << true;
}

void TestHelpAndExit::storedFlagSetsTheBoxSilently()
{
    QFETCH(int, stored);
    QFETCH(bool, checked);
    DiaryFixture d;
    writeDiary(d, stored);
    FrmMain& w = d.start();
    QCOMPARE(ctl<GraphicalCheck>(w, "chkHelp")->isChecked(), checked);
    // Silently means that no ＯＮ or ＯＦＦ message comes of setting the box; with the flag on, the one
    // message is the tour's own, titled ヘルプツアー.
    QCOMPARE(d.messageTitles(), checked ? QStringList{"ヘルプツアー"} : QStringList{});
}

void TestHelpAndExit::switchingStoresAndIsRestored()
{
    DiaryFixture d;
    writeDiary(d, 0);
    {
        FrmMain& w = d.start();
        QTest::mouseClick(ctl<GraphicalCheck>(w, "chkHelp"), Qt::LeftButton);
        QCOMPARE(d.dialogs.log().last().title, QString("ヘルプツアーＯＮ"));
        QCOMPARE(d.dialogs.log().last().text, QString("ヘルプツアー機能をオンにします。"));
        QCOMPARE(d.readLines(DiaryFiles::Settings), QStringList{"\"ヘルプツアー\",1"});
        QCOMPARE(w.session().HelpTourOn, 1);
        QTest::mouseClick(ctl<GraphicalCheck>(w, "chkHelp"), Qt::LeftButton);
        QCOMPARE(d.dialogs.log().last().title, QString("ヘルプツアーＯＦＦ"));
        QCOMPARE(d.dialogs.log().last().text, QString("ヘルプツアー機能をオフにします。"));
        QCOMPARE(d.readLines(DiaryFiles::Settings), QStringList{"\"ヘルプツアー\",0"});
        // From 0 the clicks give 1, 0 and 1; the third leaves the flag on for the restart below.
        QTest::mouseClick(ctl<GraphicalCheck>(w, "chkHelp"), Qt::LeftButton);
        // Switching on does not show the current view's text.
        QCOMPARE(d.messageTitles(),
                 (QStringList{"ヘルプツアーＯＮ", "ヘルプツアーＯＦＦ", "ヘルプツアーＯＮ"}));
    }
    // Without this the three messages of the first run would still stand before the restart's one.
    d.dialogs.clearLog();
    FrmMain& again = d.start();
    QVERIFY(ctl<GraphicalCheck>(again, "chkHelp")->isChecked());
    QCOMPARE(d.messageTitles(), QStringList{"ヘルプツアー"});
}

void TestHelpAndExit::helpButtonAsksForHelpEachTime()
{
    DiaryFixture d;
    writeDiary(d, 0);
    FrmMain& w = d.start();
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdHelp"), Qt::LeftButton);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdHelp"), Qt::LeftButton);
    QCOMPARE(d.help.requests(), (QStringList{"display", "display"}));
    QVERIFY(d.help.isOpen());
    QVERIFY(!w.isEnded());
}

void TestHelpAndExit::exitButtonClosesHelpAndEnds()
{
    DiaryFixture d;
    writeDiary(d, 0);
    FrmMain& w = d.start();
    // Made before the clicks, since a spy counts only what is emitted after it was connected.
    QSignalSpy ended(&w, &FrmMain::ended);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdHelp"), Qt::LeftButton);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdOwari"), Qt::LeftButton);
    QCOMPARE(d.help.requests(), (QStringList{"display", "closeall"}));
    QVERIFY(!d.help.isOpen());
    QVERIFY(w.isEnded());
    QCOMPARE(ended.count(), 1);
    QVERIFY(!w.isVisible());
}

void TestHelpAndExit::titleBarCloseEndsWithoutClosingHelp()
{
    DiaryFixture d;
    writeDiary(d, 0);
    FrmMain& w = d.start();
    QSignalSpy ended(&w, &FrmMain::ended);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdHelp"), Qt::LeftButton);
    // close() delivers the close event before it returns, so the end can be checked without
    // waiting.
    w.close();
    QVERIFY(w.isEnded());
    QCOMPARE(ended.count(), 1);
    QCOMPARE(d.help.requests(), QStringList{"display"});
}

void TestHelpAndExit::onlyTheFoldersOwnHelpFileGoesToTheDesktop_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("handedOn");
    QTest::newRow("regular file") << "file" << true;
    QTest::newRow("link to a help file elsewhere") << "link" << false;
    QTest::newRow("FIFO") << "fifo" << false;
    QTest::newRow("none") << "none" << false;
}

void TestHelpAndExit::onlyTheFoldersOwnHelpFileGoesToTheDesktop()
{
    QFETCH(QString, kind);
    QFETCH(bool, handedOn);
    DiaryFixture d;
    writeDiary(d, 0);
    const QString chm = d.filePath("PolarinoHelp.chm");
    // Declared here and not in the branch below, because its folder is removed with it: the link
    // must still lead to a real file when the button is clicked.
    QTemporaryDir elsewhere; // the link's target: a stand-in of the test's own
    if (kind == "file") {
        d.writeBytes("PolarinoHelp.chm", "ITSF");
    } else if (kind == "link") {
        QFile standIn(elsewhere.filePath("PolarinoHelp.chm"));
        QVERIFY(standIn.open(QIODevice::WriteOnly) && standIn.write("ITSF") == 4);
        standIn.close();
        QVERIFY(QFile::link(standIn.fileName(), chm));
    }
    // Opening a FIFO for reading blocks while it has no writer, so a program that tried it would
    // hang here. The row "none" passes all the branches by and leaves no file.
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(chm).constData(), 0644), 0);
    UrlCatcher catcher;
    // The handler holds for the whole process. It is taken off right after the click and before
    // the comparisons, because a failing one returns from the test at once and the catcher is a
    // local.
    QDesktopServices::setUrlHandler("file", &catcher, "open");
    FrmMain& w = d.start();
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdHelp"), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler("file");
    QCOMPARE(catcher.urls.size(), handedOn ? 1 : 0);
    if (handedOn)
        QCOMPARE(catcher.urls[0], QUrl::fromLocalFile(chm));
    else
        QVERIFY(d.help.isOpen()); // the program's own help document instead
}

QTEST_MAIN(TestHelpAndExit)
#include "tst_helpandexit.moc"
