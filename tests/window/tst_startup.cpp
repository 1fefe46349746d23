// Start-up, the window title, the sample diary, missing and damaged files, switching views.
#include "scenario/StartUp.h"
#include "support/DiaryFixture.h"

#include "document/View.h"
#include "store/ItemRename.h"
#include "ui/Chart.h"
#include "ui/GraphicalButton.h"
#include "ui/GraphicalCheck.h"
#include "ui/Grid.h"
#include "ui/MonthCalendar.h"
#include "ui/Picture.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Writes the six files a test diary starts from. With every default kept, the diary starts in
// sample mode; another name, theme, first date or zero comment ends that mode. helpTour is 1 for
// the tour on and 0 for off, and tests pass 0 to keep the tour's box out of the message log.
void writeSample(DiaryFixture& d, const QString& userName = "ソラネ",
                 const QString& theme = "筋トレ編", const QString& firstDate = "2004/10/23",
                 int helpTour = 1, const QString& zeroComment = "今日も一日ハッスルマッスル！")
{
    d.write(DiaryFiles::Menu, {"腕立て伏せ", "腹筋"});
    // Only the first record moves with firstDate. The second stays on 2004/10/27, the day that
    // sample mode displays, so passing "2004/10/27" puts two records on that day.
    d.write(DiaryFiles::Data, {DiaryFixture::record(firstDate, "07:00:00", "腹筋", "10"),
                               DiaryFixture::record("2004/10/27", "07:00:00", "腕立て伏せ", "20")});
    d.write(DiaryFiles::Private, {QString("\"氏名\",\"%1\"").arg(userName)});
    // An empty theme still writes its line, with "" as the value. That is a different case from a
    // theme file that is missing or cannot be read, which other tests set up themselves.
    d.write(DiaryFiles::Theme, {QString("\"テーマ\",\"%1\"").arg(theme),
                                QString("\"ゼロ回時\",\"%1\"").arg(zeroComment)});
    d.write(DiaryFiles::Memo, {"一行目", "二行目"});
    d.write(DiaryFiles::Settings, {QString("\"ヘルプツアー\",%1").arg(helpTour)});
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot of the same name. Each test makes its own DiaryFixture, so none depends on
// what another one left behind.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void windowTitle_data();
    void windowTitle();
    void fixedSizeWindowShowsDailyView();
    void sampleDiaryOpensOnSampleDay();
    void anyChangedSampleValueOpensOnToday_data();
    void anyChangedSampleValueOpensOnToday();
    void helpTourOffShowsNothing();
    void emptyFolderGetsTheSampleDiary();
    void someMissingFilesAreCreatedAndTold();
    void linesThatAreNotRecordsAreToldOnce();
    void manyLinesThatAreNotRecordsAreCounted();
    void unreadableFilesAreToldOnceTheWindowShows();
    void unreadableSettingsKeepTheHelpTourOn();
    void viewButtonsSwitchOnlyOnce();
    void itemListsAndMemoFilled();
    void secondWindowOnTheDiaryIsRefused_data();
    void secondWindowOnTheDiaryIsRefused();
    void lockOfACrashedWindowIsTakenOver();
    void syncthingIsToldToLeaveTheLockOnceAndSaysSo();
    void aLockFileReplacedBySyncLetsNoSecondStartIn_data();
    void aLockFileReplacedBySyncLetsNoSecondStartIn();
    void leftoversOfACrashAreRemoved();
    void interruptedRenameIsFinishedAndTold();
    void menuTooLargeIsToldAndLeftAsItIs();
    void hostileDataFileDoesNotStopTheStart_data();
    void hostileDataFileDoesNotStopTheStart();
    void longBadLineIsShortened();
    void otherEncodingIsNamed_data();
    void otherEncodingIsNamed();
    void readOnlyFolderTellsOnlyWhatWasCreated();
    void everyViewIsBuiltByTheEndOfStartUp();
    void theDailyViewIsPaintedBeforeTheOthersAreBuilt();
};

// The four rows cover name and theme, each present or empty. The leading space stays in all of
// them; の appears only with a name and ～ only with a theme, so an empty value takes its joining
// sign away with it.
void TestStartup::windowTitle_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("title");
    QTest::newRow("both") << "ソラネ"
                          << "筋トレ編"
                          << " ソラネ の ポラリノ ～ 筋トレ編";
    QTest::newRow("no theme") << "ソラネ"
                              << ""
                              << " ソラネ の ポラリノ";
    QTest::newRow("no name") << ""
                             << "筋トレ編"
                             << " ポラリノ ～ 筋トレ編";
    QTest::newRow("neither") << ""
                             << ""
                             << " ポラリノ";
}

void TestStartup::windowTitle()
{
    QFETCH(QString, user);
    QFETCH(QString, theme);
    QFETCH(QString, title);
    DiaryFixture d;
    writeSample(d, user, theme, "2004/10/23", 0);
    QCOMPARE(d.start().windowTitle(), title);
}

// Pins the geometry from the menu bar down to the status line. Only 792 and 565 are fixed numbers;
// the heights of the menu bar and the status line are read from the widgets, because they can
// differ with font and style.
void TestStartup::fixedSizeWindowShowsDailyView()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    // The layout's client area below the menu bar, and above the status line.
    const auto* client = ctl<QWidget>(w, "clientArea");
    QCOMPARE(client->size(), QSize(792, 565));
    QCOMPARE(client->mapTo(&w, QPoint(0, 0)), QPoint(0, ctl<QWidget>(w, "mnuBar")->height()));
    // The status line below it, as wide.
    const auto* status = ctl<QWidget>(w, "lblRunStatus");
    // The client area starts at the menu bar's lower edge, so the status line must start 565
    // pixels further down. The window's height is then the sum of the three parts, with no gap
    // between them.
    QCOMPARE(status->geometry(), QRect(0, client->y() + 565, 792, status->height()));
    QCOMPARE(w.size(), QSize(792, 565 + client->y() + status->height()));
    // Equal minimum and maximum sizes are what keep the user from resizing the window; the missing
    // maximize button closes the other way to do it.
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.visibleFrame(), ctl<QFrame>(w, "fraMain"));
    QCOMPARE(QApplication::focusWidget(), ctl<GraphicalButton>(w, "cmdMain"));
    // The name "A" and the empty theme are not the sample's values, so the diary opens on the
    // clock's day. That is 2008/03/01 for a fixture whose clock was not set.
    QCOMPARE(w.session().DisplayDate, QDate(2008, 3, 1));
    QVERIFY(!child<GraphicalButton>(w, "cmdUp")->isEnabled());
}

// All defaults of writeSample, so sample mode must hold. The display date, the calendar's
// selection and the first row of the day list must agree on 2004/10/27, though the fixture's clock
// says 2008/03/01.
void TestStartup::sampleDiaryOpensOnSampleDay()
{
    DiaryFixture d;
    writeSample(d);
    FrmMain& w = d.start();
    QVERIFY(w.session().SampleMode);
    QCOMPARE(w.session().DisplayDate, QDate(2004, 10, 27));
    QCOMPARE(child<MonthCalendar>(w, "mtvmain")->selectedDate(), QDate(2004, 10, 27));
    // Row 0 is the header, so row 1 is the day's first record, and column 2 holds the item's name.
    QCOMPARE(child<Grid>(w, "msgDayList")->cellText(1, 2), QString("腕立て伏せ"));
    // The order counts: the log is read by index below, with the sample message at 0 and the help
    // tour at 1.
    QCOMPARE(d.messageTitles(), (QStringList{"サンプル表示", "ヘルプツアー"}));
    QCOMPARE(d.dialogs.log()[0].text,
             QString("サンプルとして2004年10月27日のデータを表示させています。"));
    const QString help = d.dialogs.log()[1].text;
    // The long text is checked at its start, at two joints in the middle and at its end. The blank
    // lines and the spaces before some line breaks are part of the expected text.
    QVERIFY(help.startsWith(
        "ポラリノに興味をもっていただきありがとうございます。(^o^)／\r\n\r\n"
        "このソフトは簡単入力、楽しい表示で三日坊主とさよならする継続支援ソフトです。\r\n"));
    QVERIFY(help.contains("多彩な表示内容で行動意識の継続を促します。 \r\n\r\n※サンプルでは"));
    QVERIFY(help.contains("使えると思います。 \r\n\r\n\r\n<入力方法>\r\n①「メニュー」"));
    QVERIFY(
        help.endsWith("３種類以上で「笑い」です。\r\n\r\nその他、色の変化でも把握できます。\r\n"));
    QCOMPARE(d.dialogs.log()[1].icon, QString("information"));
}

// Each row changes exactly one of the four values and leaves the other three as the sample has
// them, so a row fails if its value is not looked at. The changes are small on purpose of the
// comparison: one character more or less, or one day earlier, must be enough.
void TestStartup::anyChangedSampleValueOpensOnToday_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("firstDate");
    QTest::addColumn<QString>("zeroComment");
    const QString zero = "今日も一日ハッスルマッスル！";
    QTest::newRow("user") << "ソラネ2"
                          << "筋トレ編"
                          << "2004/10/23" << zero;
    QTest::newRow("theme") << "ソラネ"
                           << "筋トレ"
                           << "2004/10/23" << zero;
    QTest::newRow("first record") << "ソラネ"
                                  << "筋トレ編"
                                  << "2004/10/22" << zero;
    QTest::newRow("zero comment") << "ソラネ"
                                  << "筋トレ編"
                                  << "2004/10/23"
                                  << "今日も一日ハッスルマッスル";
}

void TestStartup::anyChangedSampleValueOpensOnToday()
{
    QFETCH(QString, user);
    QFETCH(QString, theme);
    QFETCH(QString, firstDate);
    QFETCH(QString, zeroComment);
    DiaryFixture d;
    writeSample(d, user, theme, firstDate, 1, zeroComment);
    FrmMain& w = d.start();
    QVERIFY(!w.session().SampleMode);
    QCOMPARE(w.session().DisplayDate, QDate(2008, 3, 1));
    // The help tour is on, so its box is still expected. What must be gone is the sample message
    // before it.
    QCOMPARE(d.messageTitles(), QStringList{"ヘルプツアー"});
}

// The empty theme keeps the diary out of sample mode and the 0 turns the tour off, so neither
// start-up box has a reason to appear.
void TestStartup::helpTourOffShowsNothing()
{
    DiaryFixture d;
    writeSample(d, "ソラネ", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    QVERIFY(d.dialogs.log().isEmpty());
    QVERIFY(!ctl<GraphicalCheck>(w, "chkHelp")->isChecked());
    // With the tour on, the first switch to this view shows a box, as viewButtonsSwitchOnlyOnce
    // checks. Here the same click, and the way back, must add nothing to the log.
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdRentai"), Qt::LeftButton);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdMain"), Qt::LeftButton);
    QVERIFY(d.dialogs.log().isEmpty());
}

void TestStartup::emptyFolderGetsTheSampleDiary()
{
    DiaryFixture d;
    // A day far from the sample's, so that the display date below can only come from sample mode
    // and not from the clock.
    d.clock.setToday(QDate(2026, 12, 20));
    FrmMain& w = d.start();
    for (const QString& name : DiaryFiles::all())
        QVERIFY2(QFile::exists(d.filePath(name)), qPrintable(name));
    QVERIFY(w.session().SampleMode);
    QCOMPARE(w.windowTitle(), QString(" ソラネ の ポラリノ ～ 筋トレ編"));
    QCOMPARE(w.session().DisplayDate, QDate(2004, 10, 27));
    // Three kinds of items or more on the sample day: the laughing face.
    QVERIFY(child<Picture>(w, "imgwara")->isVisible());
    // No "ファイル作成" box is expected when every file was missing. That message belongs to a folder
    // where only some were, as the next test shows.
    QCOMPARE(d.messageTitles(), (QStringList{"サンプル表示", "ヘルプツアー"}));
}

// Three of the six files are removed after being written with values that differ from what gets
// created: a theme and a tour that is off. The title without a theme and the help tour's box
// therefore prove that new files were made and read.
void TestStartup::someMissingFilesAreCreatedAndTold()
{
    DiaryFixture d;
    writeSample(d, "ソラネ", "テーマ", "2004/10/23", 0);
    QFile::remove(d.filePath(DiaryFiles::Settings));
    QFile::remove(d.filePath(DiaryFiles::Memo));
    QFile::remove(d.filePath(DiaryFiles::Theme));
    // Taken before the start, so that the comparison below shows that an existing file comes
    // through the creation of its neighbours byte for byte.
    const QByteArray data = d.readBytes(DiaryFiles::Data);
    FrmMain& w = d.start();

    QCOMPARE(d.dialogs.log().first().title, QString("ファイル作成"));
    const QString told = d.dialogs.log().first().text;
    for (const QString& name : {DiaryFiles::Settings, DiaryFiles::Memo, DiaryFiles::Theme})
        QVERIFY2(told.contains(name), qPrintable(told));
    QVERIFY(!told.contains(DiaryFiles::Data));
    // The created help tour file has the tour on; the others are kept as they were.
    QCOMPARE(d.readLines(DiaryFiles::Settings), QStringList{"\"ヘルプツアー\",1"});
    QCOMPARE(d.readBytes(DiaryFiles::Memo), QByteArray());
    QCOMPARE(d.readBytes(DiaryFiles::Data), data);
    QCOMPARE(w.session().UserName, QString("ソラネ"));
    QCOMPARE(w.windowTitle(), QString(" ソラネ の ポラリノ"));
    // The diary was written with the tour off. The box appears because the file created in its
    // place has the tour on, and it comes after the box about the created files.
    QCOMPARE(d.messageTitles(), (QStringList{"ファイル作成", "ヘルプツアー"}));
}

void TestStartup::linesThatAreNotRecordsAreToldOnce()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    d.write(DiaryFiles::Data,
            {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "10"), "壊れた行",
             DiaryFixture::record("2008/03/01", "08:00:00", "腹筋", "abc"),
             DiaryFixture::record("2008/03/01", "09:00:00", "腹筋", "5")});
    FrmMain& w = d.start();
    QCOMPARE(d.messageTitles(), QStringList{"データ確認"});
    const QString text = d.dialogs.log()[0].text;
    QVERIFY2(text.contains("2行目: 壊れた行") && text.contains("3行目: "), qPrintable(text));
    QCOMPARE(child<Grid>(w, "msgDayList")->rows(), 3);
    // Later rebuilds do not repeat it.
    w.diary().session().setDisplayDate(w.session().DisplayDate);
    QCOMPARE(d.dialogs.log().size(), 1);
}

void TestStartup::manyLinesThatAreNotRecordsAreCounted()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    QStringList lines{DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "10")};
    for (int i = 1; i <= 12; ++i)
        lines.append(QString("壊れた行%1").arg(i));
    d.write(DiaryFiles::Data, lines);
    d.start();
    QCOMPARE(d.messageTitles(), QStringList{"データ確認"});
    // The message is split at its line breaks so that each named line can be counted on its own,
    // and so that contains() compares whole lines: "壊れた行1" cannot pass for "壊れた行10".
    const QStringList told = d.dialogs.log()[0].text.split("\r\n");
    // The first ten are named, the rest counted.
    QCOMPARE(told.filter(QRegularExpression("^\\d+行目: ")).size(), 10);
    QVERIFY(told.contains("11行目: 壊れた行10"));
    QVERIFY(!told.contains("12行目: 壊れた行11"));
    QCOMPARE(told.last(), QString("ほか 2 行"));
}

// Records whether the window was on screen at each box.
class WatchingDialogs : public ScriptedDialogs
{
public:
    // The state is noted before the base class logs the box, and each call adds one entry to both
    // lists. So windowShown[i] belongs to log()[i] as long as only warnings and information boxes
    // are shown.
    void warning(const QString& title, const QString& text) override
    {
        windowShown.append(window && window->isVisible());
        ScriptedDialogs::warning(title, text);
    }
    void information(const QString& title, const QString& text) override
    {
        windowShown.append(window && window->isVisible());
        ScriptedDialogs::information(title, text);
    }
    // Null until the test sets it after building the window. A box shown while the window is still
    // being constructed is therefore recorded as false and fails the test, instead of being read
    // through a pointer that is not set.
    QWidget* window = nullptr;
    QVector<bool> windowShown;
};

// Start-up must hold its messages back until the window is on screen, which the fixture's own
// dialogs do not record. The window is therefore built by hand around WatchingDialogs instead of
// with d.start().
void TestStartup::unreadableFilesAreToldOnceTheWindowShows()
{
    DiaryFixture d;
    writeSample(d, "ソラネ", "筋トレ編", "2004/10/23", 1);
    // A folder where a file should be: there, but it cannot be read.
    for (const QString& name : {DiaryFiles::Private, DiaryFiles::Memo}) {
        // The file has to go first, because mkdir fails where the name is already taken.
        QFile::remove(d.filePath(name));
        QVERIFY(QDir(d.path()).mkdir(name));
    }
    WatchingDialogs dialogs;
    FrmMain w(AppContext{d.path(), &dialogs, &d.clock, &d.help});
    // Must come before StartUp::run, or every box would be recorded as shown without a window.
    dialogs.window = &w;
    StartUp::run(w);

    QStringList titles;
    for (const auto& e : dialogs.log())
        titles.append(e.title);
    // One box for each unreadable file, and the help tour last. The tour still comes although two
    // files failed.
    QCOMPARE(titles, (QStringList{"読み込みエラー", "読み込みエラー", "ヘルプツアー"}));
    QVERIFY(dialogs.log()[0].text.contains(DiaryFiles::Private));
    QVERIFY(dialogs.log()[1].text.contains(DiaryFiles::Memo));
    QCOMPARE(dialogs.log()[0].icon, QString("warning"));
    QCOMPARE(dialogs.windowShown, (QVector<bool>{true, true, true}));
    // What could be read is used: no user name, the theme, no memo.
    QCOMPARE(w.windowTitle(), QString(" ポラリノ ～ 筋トレ編"));
    QCOMPARE(w.session().MemoText, QString());
    // All the sample's values were written, but the name could not be read. Without it the diary
    // does not count as the sample.
    QVERIFY(!w.session().SampleMode);
}

// The removed file had the tour off, so the 1 and the checked box below can only be the default,
// not a value read before.
void TestStartup::unreadableSettingsKeepTheHelpTourOn()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    // A folder in the place of the help tour file: told, and the tour is on, as by default.
    QFile::remove(d.filePath(DiaryFiles::Settings));
    QVERIFY(QDir(d.path()).mkdir(DiaryFiles::Settings));
    FrmMain& w = d.start();
    QCOMPARE(d.messageTitles(), (QStringList{"読み込みエラー", "ヘルプツアー"}));
    QVERIFY(d.dialogs.log()[0].text.contains(DiaryFiles::Settings));
    QCOMPARE(w.session().HelpTourOn, 1);
    QVERIFY(ctl<GraphicalCheck>(w, "chkHelp")->isChecked());
}

// Two rules are tested together: a click on the button of the view already shown does nothing, and
// exactly one view frame is visible after each switch. The tour is on, so a needless second switch
// would show up as one more box.
void TestStartup::viewButtonsSwitchOnlyOnce()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 1);
    FrmMain& w = d.start();
    // Drops the help tour's start-up box, so that the counts below start from zero.
    d.dialogs.clearLog();

    // The daily view shown: 'メイン' does nothing.
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdMain"), Qt::LeftButton);
    QCOMPARE(w.visibleFrame(), ctl<QFrame>(w, "fraMain"));
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdRentai"), Qt::LeftButton);
    QCOMPARE(w.visibleFrame(), ctl<QFrame>(w, "fraRenTai"));
    const int shown = d.dialogs.log().size();
    QCOMPARE(shown, 1);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdRentai"), Qt::LeftButton);
    QCOMPARE(d.dialogs.log().size(), shown);
    // The six views not yet visited. The daily view and 'fraRenTai' are covered by the clicks
    // above, which makes eight in all.
    const std::pair<GraphicalButton*, QFrame*> views[] = {
        {ctl<GraphicalButton>(w, "cmdTaijyu"), ctl<QFrame>(w, "fraTaijyu")},
        {ctl<GraphicalButton>(w, "cmdSyuukei"), ctl<QFrame>(w, "fraSyuukei")},
        {ctl<GraphicalButton>(w, "cmdBunseki"), ctl<QFrame>(w, "fraBunseki")},
        {ctl<GraphicalButton>(w, "cmdCale"), ctl<QFrame>(w, "fraCale")},
        {ctl<GraphicalButton>(w, "cmdMemo"), ctl<QFrame>(w, "fraMemo")},
        {ctl<GraphicalButton>(w, "cmdSettei"), ctl<QFrame>(w, "fraSettei")}};
    for (const auto& [button, frame] : views) {
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(w.visibleFrame(), frame);
        int visible = 0;
        // Adds 1 for each frame named fra... that would show with the window, so the sum is 1 only
        // if the previous view was hidden when the new one appeared. Checking visibleFrame alone
        // would not find a frame left open behind it.
        for (QFrame* f : w.findChildren<QFrame*>(QRegularExpression("^fra")))
            visible += f->isVisibleTo(&w);
        QCOMPARE(visible, 1);
    }
    // Back to the daily view: shown as last rebuilt, without a message.
    const int before = d.dialogs.log().size();
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdMain"), Qt::LeftButton);
    QCOMPARE(w.visibleFrame(), ctl<QFrame>(w, "fraMain"));
    QCOMPARE(d.dialogs.log().size(), before);
}

// The menu file must reach both the session and the list on screen, in the file's order. The
// memo's two lines come back joined by \r\n, with no break after the last.
void TestStartup::itemListsAndMemoFilled()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    QCOMPARE(w.session().menuItems, (QStringList{"腕立て伏せ", "腹筋"}));
    QCOMPARE(child<QListWidget>(w, "lstAct")->count(), 2);
    QCOMPARE(w.session().MemoText, QString("一行目\r\n二行目"));
}

// One window per diary: the second start on the folder says so and ends at once, without
// reading or creating anything; also when something else stands in place of the lock file
// (the first window then locks the folder itself).
void TestStartup::secondWindowOnTheDiaryIsRefused_data()
{
    // A null string leaves the place empty, and the first window makes the lock file itself. The
    // other rows put something there before any window starts.
    QTest::addColumn<QString>("inPlace");
    QTest::newRow("the lock file") << QString();
    QTest::newRow("a folder in place of the lock file") << "folder";
    QTest::newRow("a FIFO in place of the lock file") << "fifo";
}

void TestStartup::secondWindowOnTheDiaryIsRefused()
{
    QFETCH(QString, inPlace);
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    if (inPlace == "folder")
        QVERIFY(QDir(d.path()).mkdir("polarino.lock"));
    else if (inPlace == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(d.filePath("polarino.lock")).constData(), 0644), 0);
    // The first window has to be running and holding the lock before the second is built.
    d.start();
    // The later windows get dialogs of their own, so the log counted below holds nothing of the
    // first window's.
    ScriptedDialogs dialogs;
    ScriptedClock clock;
    HelpSystem help;
    FrmMain second(AppContext{d.path(), &dialogs, &clock, &help});
    StartUp::run(second);
    QVERIFY(second.isEnded());
    QVERIFY(second.wasRefused());
    QCOMPARE(dialogs.log().size(), 1);
    QCOMPARE(dialogs.log()[0].title, QString("二重起動"));
    QCOMPARE(dialogs.log()[0].icon, QString("warning"));
    // The message names the folder the way the platform writes paths, so the expected path is
    // converted too.
    QVERIFY(dialogs.log()[0].text.contains(QDir::toNativeSeparators(d.path())));
    // Refusing the second window must leave the first one running.
    QVERIFY(!d.window->isEnded());
    // Once the first window is gone the folder is free again.
    d.window.reset();
    FrmMain third(AppContext{d.path(), &dialogs, &clock, &help});
    StartUp::run(third);
    QVERIFY(!third.isEnded());
}

// Syncthing without the ignore lines renames the other machine's lock file over the open
// window's, or a tool deletes it: a second window (in this process) and a command (in another)
// are refused all the same, and the first window goes on saving.
void TestStartup::aLockFileReplacedBySyncLetsNoSecondStartIn_data()
{
    QTest::addColumn<bool>("renamed");
    QTest::newRow("renamed over") << true;
    QTest::newRow("deleted") << false;
}

// After the rename or the unlink, the first window still has its file open, but the name leads to
// a different file or to none. A lock looked up through that name alone would seem free, so both
// later starts show that something more is held.
void TestStartup::aLockFileReplacedBySyncLetsNoSecondStartIn()
{
    QFETCH(bool, renamed);
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    d.start();
    const QByteArray lock = QFile::encodeName(d.filePath("polarino.lock"));
    if (renamed) {
        // Written into the diary's folder, so that rename() stays within one file system and
        // replaces the lock file in a single step.
        d.writeBytes(".syncthing.polarino.lock.tmp",
                     "pid 4321 on the-other-machine, since 2026-12-20T07:00:00\nprogram: window\n");
        QCOMPARE(::rename(QFile::encodeName(d.filePath(".syncthing.polarino.lock.tmp")).constData(),
                          lock.constData()),
                 0);
    } else {
        QCOMPARE(::unlink(lock.constData()), 0);
    }

    ScriptedDialogs dialogs;
    ScriptedClock clock;
    HelpSystem help;
    FrmMain second(AppContext{d.path(), &dialogs, &clock, &help});
    StartUp::run(second);
    QVERIFY(second.wasRefused());
    QCOMPARE(dialogs.log().size(), 1);
    QCOMPARE(dialogs.log()[0].title, QString("二重起動"));
    QVERIFY(dialogs.log()[0].text.startsWith("この日記はほかのポラリノで開かれています。"));

    // A valid record to merge, so that the command has real work and its failure can only come
    // from the diary being in use.
    d.writeBytes("copy.txt", "\"2004/10/28\",\"07:00:00\",\"A\",1,\"\",\"\"\r\n");
    QProcess command;
    // Runs the built program as a process of its own. The second window above shares this test's
    // process, and a lock can behave differently within one process and between two.
    command.start(POLARINO_EXE, {"--merge", d.filePath("copy.txt"), d.path()});
    QVERIFY(command.waitForFinished(30000));
    QCOMPARE(command.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(command.readAllStandardError()).trimmed(),
             QString("この日記はほかのポラリノ（ウィンドウかコマンド）が使っています。"
                     "それが終わってから、もう一度実行してください。"));

    QVERIFY(!d.window->isEnded());
    // A real save through the first window's document. Losing the name of its lock file must not
    // stop the owner from writing.
    const WriteStatus saved = d.window->diary().document().addRecord(
        DiaryRecord{"2004/10/27", "08:00:00", "A", 1, QString(), QString()});
    QVERIFY2(saved.ok(), qPrintable(saved.error));
}

// A diary in a Syncthing folder: the first start adds the ignore lines after the user's and
// says so; the next start finds them and says nothing.
void TestStartup::syncthingIsToldToLeaveTheLockOnceAndSaysSo()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    // The .stfolder entry marks the folder as one that Syncthing shares.
    QVERIFY(QDir(d.path()).mkdir(".stfolder"));
    d.writeBytes(".stignore", "*.bak\n");
    d.start();
    QCOMPARE(d.messageTitles(), QStringList{"Syncthing の設定"});
    QCOMPARE(d.dialogs.log()[0].icon, QString("information"));
    QVERIFY(d.dialogs.log()[0].text.contains("polarino.lock\r\n.polarino-*.tmp"));
    // The user's line stays first and the new lines are added below it. The file uses \n alone,
    // while the same two patterns in the message above are separated by \r\n.
    QCOMPARE(d.readBytes(".stignore"),
             QByteArray("*.bak\n"
                        "// ポラリノ: ロックと保存中の一時ファイルは送らない\n"
                        "polarino.lock\n"
                        ".polarino-*.tmp\n"));
    // The first window has to go before the next start, which would otherwise be refused as a
    // second window on the same diary.
    d.window.reset();
    d.dialogs.clearLog();
    d.start();
    QCOMPARE(d.messageTitles(), QStringList());
}

// A lock file left by a window that was killed holds no lock any more.
void TestStartup::lockOfACrashedWindowIsTakenOver()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    d.writeBytes("polarino.lock", "pid 999999 on elsewhere, since 2004-10-23T07:00:00\n");
    FrmMain& w = d.start();
    QVERIFY(!w.isEnded());
    // The new owner replaces the old text with its own process number, such as "pid 1234 ". The
    // space in the pattern keeps a longer number with the same beginning from matching.
    QVERIFY(QString::fromUtf8(d.readBytes("polarino.lock"))
                .startsWith(QString("pid %1 ").arg(QCoreApplication::applicationPid())));
}

// Both leftovers have names of the form .polarino-*.tmp, one in the diary's folder and one in the
// backup folder, and both places must be cleared. The file under DataCopy's name belongs to the
// user and must survive.
void TestStartup::leftoversOfACrashAreRemoved()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    d.writeBytes(".polarino-00000000abcd.tmp", "half a save");
    QVERIFY(QDir(d.path()).mkdir("バックアップ"));
    d.writeBytes("バックアップ/.polarino-0000000000ef.tmp", "half a backup");
    d.writeBytes(DiaryFiles::DataCopy, "the user's own file");
    d.start();
    QVERIFY(!QFile::exists(d.filePath(".polarino-00000000abcd.tmp")));
    QVERIFY(!QFile::exists(d.filePath("バックアップ/.polarino-0000000000ef.tmp")));
    QCOMPARE(d.readBytes(DiaryFiles::DataCopy), QByteArray("the user's own file"));
}

// A rename the last window was ended in the middle of: finished before anything is read, and
// told once the window shows.
void TestStartup::interruptedRenameIsFinishedAndTold()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    // The note holds the old name and the new one. The menu and the records still have the old
    // name here, as if the rename had stopped before changing either.
    d.write(ItemRename::IntentName, {"\"腹筋\",\"スクワット\""});
    FrmMain& w = d.start();
    QCOMPARE(d.messageTitles(), QStringList{"項目変更終了"});
    QVERIFY2(d.dialogs.log()[0].text.contains("『腹筋』を『スクワット』"),
             qPrintable(d.dialogs.log()[0].text));
    // The rename reaches the menu, the records and the list in the session. The item keeps its
    // place in the menu, and the other item is left alone.
    QCOMPARE(d.readLines(DiaryFiles::Menu), (QStringList{"\"腕立て伏せ\"", "\"スクワット\""}));
    QCOMPARE(d.readLines(DiaryFiles::Data)[0],
             DiaryFixture::record("2004/10/23", "07:00:00", "スクワット", "10"));
    QCOMPARE(w.session().menuItems, (QStringList{"腕立て伏せ", "スクワット"}));
    // With the note gone, a later start has nothing left to finish and will not announce the
    // rename again.
    QVERIFY(!QFile::exists(d.filePath(ItemRename::IntentName)));
}

// A menu beyond the lists' bound: told once the window shows, the lists empty, the file as
// it was.
void TestStartup::menuTooLargeIsToldAndLeftAsItIs()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    // 10 << 20 is 10,485,760, so this is a single line of ten mebibytes. It is kept in a variable
    // to be compared byte for byte after the start.
    const QByteArray menu = QByteArray(10 << 20, 'a') + "\r\n";
    d.writeBytes(DiaryFiles::Menu, menu);
    FrmMain& w = d.start();
    QCOMPARE(d.messageTitles(), QStringList{"読み込みエラー"});
    QVERIFY2(d.dialogs.log()[0].text.contains(DiaryFiles::Menu),
             qPrintable(d.dialogs.log()[0].text));
    QVERIFY(w.session().menuItems.isEmpty());
    QCOMPARE(d.readBytes(DiaryFiles::Menu), menu);
}

// What a hostile folder puts in place of "データ.txt" is told and the window starts with the
// other files; nothing blocks, nothing takes the memory, nothing replaces the entry.
void TestStartup::hostileDataFileDoesNotStopTheStart_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("symlink loop") << "loop";
}

// Each entry is dangerous to read in its own way: opening a FIFO waits for a writer, /dev/zero has
// no end, and a link to itself never resolves to a file.
void TestStartup::hostileDataFileDoesNotStopTheStart()
{
    QFETCH(QString, kind);
    DiaryFixture d;
    writeSample(d, "A", "テーマ", "2004/10/23", 0);
    const QString data = d.filePath(DiaryFiles::Data);
    // mkfifo() and link() both fail on a name that exists, so the ordinary file makes room first.
    QFile::remove(data);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(data).constData(), 0644), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link("/dev/zero", data));
    else
        QVERIFY(QFile::link(data, data));
    FrmMain& w = d.start();
    QVERIFY(!w.isEnded());
    // A link that loops looks like a missing file to a plain existence check. Creating the file in
    // its place would be wrong, so the start must report a reading error and no creation.
    QVERIFY(!d.messageTitles().contains("ファイル作成"));
    QVERIFY(d.messageTitles().contains("読み込みエラー"));
    QCOMPARE(w.windowTitle(), QString(" A の ポラリノ ～ テーマ"));
    const QFileInfo entry(data);
    // The two links must still be links and the FIFO must not have become one, which shows that
    // nothing was written over the entry.
    QCOMPARE(entry.isSymLink(), kind != "fifo");
}

// The bad line is two million characters long. The message must give its first 100 characters and
// the full length, which keeps the whole text below 400.
void TestStartup::longBadLineIsShortened()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    d.write(DiaryFiles::Data, {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "10"),
                               QString(2'000'000, QChar(u'あ'))});
    d.start();
    QCOMPARE(d.messageTitles(), QStringList{"データ確認"});
    const QString text = d.dialogs.log()[0].text;
    QVERIFY2(text.size() < 400, qPrintable(text.left(400)));
    QVERIFY(text.contains("2行目: " + QString(100, QChar(u'あ')) + "…（2000000 文字）"));
}

// A file saved in another encoding reads as wrong characters: the message names the encoding.
// A menu with bytes that are not CP932 is told too.
void TestStartup::otherEncodingIsNamed_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("told");
    // The same record is used with and without the byte order mark, so the two rows differ only in
    // the mark and in the name expected for the encoding.
    const QByteArray utf8 =
        QString("\"2008/03/01\",\"07:00:00\",\"腹筋\",10,\"\",\"\"\r\n").toUtf8();
    QTest::newRow("UTF-8 records") << DiaryFiles::Data << utf8 << "UTF-8 で保存";
    QTest::newRow("UTF-8 records with BOM")
        << DiaryFiles::Data << QByteArray("\xEF\xBB\xBF") + utf8 << "UTF-8 (BOM 付き)";
    QTest::newRow("UTF-8 menu") << DiaryFiles::Menu << QString("腹筋\r\n").toUtf8() << "UTF-8";
    QTest::newRow("menu with bytes that are not CP932")
        << DiaryFiles::Menu << QByteArray("\x82\xa0\r\n\x85\x40\r\n") << "読めないバイト";
}

void TestStartup::otherEncodingIsNamed()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, told);
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    // Raw bytes, so that the encoding under test reaches the file unchanged.
    d.writeBytes(file, bytes);
    FrmMain& w = d.start();
    // Only asks that the box is there, as a file in the wrong encoding may bring other boxes too.
    // The check also makes the search below certain to find an entry before it is used.
    QVERIFY2(d.messageTitles().contains("読み込み確認"), qPrintable(d.messageTitles().join(",")));
    const auto it = std::find_if(d.dialogs.log().begin(), d.dialogs.log().end(),
                                 [](const auto& e) { return e.title == "読み込み確認"; });
    QVERIFY2(it->text.contains(file) && it->text.contains(told), qPrintable(it->text));
    // Told once, not at every rebuild.
    const qsizetype count = d.dialogs.log().size();
    w.diary().session().setDisplayDate(w.session().DisplayDate);
    QCOMPARE(d.dialogs.log().size(), count);
}

// When some missing files cannot be created, the start tells those with their reason and
// names as created only the others.
void TestStartup::readOnlyFolderTellsOnlyWhatWasCreated()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    QFile::remove(d.filePath(DiaryFiles::Memo));
    QFile::remove(d.filePath(DiaryFiles::Settings));
    {
        // No file may grow beyond one byte: the empty memo can be made, the help tour file
        // cannot (a real write failure, also for root).
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit is lowered. The hard limit stays, which is what allows the old value
        // to be set again without special rights.
        limit.rlim_cur = 1;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &limit), 0);
        d.start();
        // The limit holds for the whole process, so it has to be lifted before anything else
        // writes a file, the later tests included.
        setrlimit(RLIMIT_FSIZE, &old);
    }
    const QStringList titles = d.messageTitles();
    QVERIFY2(titles.contains("ファイル作成") && titles.contains("ファイル作成エラー"),
             qPrintable(titles.join(",")));
    // Each box is checked for its own file and against the other's. The failed file did not exist
    // before, so its message must not speak of earlier contents.
    for (const auto& e : d.dialogs.log()) {
        if (e.title == "ファイル作成")
            QVERIFY2(e.text.contains(DiaryFiles::Memo) && !e.text.contains(DiaryFiles::Settings),
                     qPrintable(e.text));
        if (e.title == "ファイル作成エラー")
            QVERIFY2(e.text.contains(DiaryFiles::Settings) &&
                         e.text.contains("作成できませんでした") && !e.text.contains("以前の内容"),
                     qPrintable(e.text));
    }
}

void TestStartup::everyViewIsBuiltByTheEndOfStartUp()
{
    // The first view is built with the window and the others after its first paint, all
    // before start-up ends: every control can be found then, and the menu reached each view
    // once (the daily list holds every item once).
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    QCOMPARE(w.findChildren<View*>().size(), 8);
    QVERIFY(w.findChild<Grid*>("msgDayList2"));
    QVERIFY(w.findChild<Chart*>("mcrMain3"));
    QCOMPARE(child<QListWidget>(w, "lstAct")->count(), 2);
}

// Start-up is watched through an event filter. It has to be in place before StartUp::run, so the
// window is made here by hand: d.start() would build and start it in one call.
void TestStartup::theDailyViewIsPaintedBeforeTheOthersAreBuilt()
{
    // The window's first paint shows the daily view with the day's records; the other views
    // are built only after that paint, and start-up waits for it.
    struct FirstPaint : QObject
    {
        // -1 stands for not painted yet. It lets the filter record the first paint only, and it
        // would fail the comparisons below if no paint came at all.
        qsizetype views = -1;
        int dayRows = -1;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Paint && views < 0) {
                // The filter is installed on the window alone, so watched is that window and the
                // cast holds. The filter runs before the window handles the event, so the counts
                // are those at the moment of painting.
                auto* window = static_cast<QWidget*>(watched);
                views = window->findChildren<View*>().size();
                dayRows = child<Grid>(*window, "msgDayList")->rows();
            }
            // False passes the event on. True would swallow it, and the window would never paint.
            return false;
        }
    };
    DiaryFixture d;
    // firstDate puts both records on 2004/10/27, and the clock is set to the same day. The empty
    // theme keeps sample mode out, so the clock decides which day is displayed.
    writeSample(d, "A", "", "2004/10/27", 0);
    d.clock.setToday(QDate(2004, 10, 27));
    d.window = std::make_unique<FrmMain>(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    FirstPaint watch;
    d.window->installEventFilter(&watch);
    StartUp::run(*d.window);
    QCOMPARE(watch.views, 1);
    QCOMPARE(watch.dayRows, 3); // the header and the day's two records
    QCOMPARE(d.window->findChildren<View*>().size(), 8);
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
