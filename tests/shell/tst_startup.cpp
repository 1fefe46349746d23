// Start-up, the window title, the sample diary, missing and damaged files, switching views.
#include "support/DiaryFixture.h"

#include "ui/GraphicalButton.h"
#include "ui/GraphicalCheck.h"
#include "ui/Grid.h"
#include "ui/MonthCalendar.h"
#include "views/daily/DailyView.h"

#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

void writeSample(DiaryFixture& d, const QString& userName = "ソラネ",
                 const QString& theme = "筋トレ編", const QString& firstDate = "2004/10/23",
                 int helpTour = 1)
{
    d.write(DiaryFiles::Menu, {"腕立て伏せ", "腹筋"});
    d.write(DiaryFiles::Data, {DiaryFixture::record(firstDate, "07:00:00", "腹筋", "10"),
                               DiaryFixture::record("2004/10/27", "07:00:00", "腕立て伏せ", "20")});
    d.write(DiaryFiles::Private, {QString("\"氏名\",\"%1\"").arg(userName)});
    d.write(DiaryFiles::Theme, {QString("\"テーマ\",\"%1\"").arg(theme),
                                "\"ゼロ回時\",\"今日も一日ハッスルマッスル！\""});
    d.write(DiaryFiles::Memo, {"一行目", "二行目"});
    d.write(DiaryFiles::Settings, {QString("\"ヘルプツアー\",%1").arg(helpTour)});
}

} // namespace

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
    void viewButtonsSwitchOnlyOnce();
    void itemListsAndMemoFilled();
};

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

void TestStartup::fixedSizeWindowShowsDailyView()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    QCOMPARE(w.size(), QSize(792, 565));
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.visibleFrame(), ctl<QFrame>(w, "fraMain"));
    QCOMPARE(QApplication::focusWidget(), ctl<GraphicalButton>(w, "cmdMain"));
    QCOMPARE(w.session().DisplayDate, QDate(2008, 3, 1));
    QVERIFY(!w.findChild<DailyView*>()->cmdUp->isEnabled());
}

void TestStartup::sampleDiaryOpensOnSampleDay()
{
    DiaryFixture d;
    writeSample(d);
    FrmMain& w = d.start();
    QVERIFY(w.session().SampleMode);
    QCOMPARE(w.session().DisplayDate, QDate(2004, 10, 27));
    QCOMPARE(w.findChild<DailyView*>()->mtvmain->selectedDate(), QDate(2004, 10, 27));
    QCOMPARE(w.findChild<DailyView*>()->msgDayList->cellText(1, 2), QString("腕立て伏せ"));
    QCOMPARE(d.messageTitles(), (QStringList{"サンプル表示", "ヘルプツアー"}));
    QCOMPARE(d.dialogs.log()[0].text,
             QString("サンプルとして2004年10月27日のデータを表示させています。"));
    const QString help = d.dialogs.log()[1].text;
    QVERIFY(help.startsWith(
        "ポラリノに興味をもっていただきありがとうございます。(^o^)／\r\n\r\n"
        "このソフトは簡単入力、楽しい表示で三日坊主とさよならする継続支援ソフトです。\r\n"));
    QVERIFY(help.contains("多彩な表示内容で行動意識の継続を促します。 \r\n\r\n※サンプルでは"));
    QVERIFY(help.contains("使えると思います。 \r\n\r\n\r\n<入力方法>\r\n①「メニュー」"));
    QVERIFY(
        help.endsWith("３種類以上で「笑い」です。\r\n\r\nその他、色の変化でも把握できます。\r\n"));
    QCOMPARE(d.dialogs.log()[1].icon, QString("information"));
}

void TestStartup::anyChangedSampleValueOpensOnToday_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("firstDate");
    QTest::newRow("user") << "ソラネ2"
                          << "筋トレ編"
                          << "2004/10/23";
    QTest::newRow("theme") << "ソラネ"
                           << "筋トレ"
                           << "2004/10/23";
    QTest::newRow("first record") << "ソラネ"
                                  << "筋トレ編"
                                  << "2004/10/22";
}

void TestStartup::anyChangedSampleValueOpensOnToday()
{
    QFETCH(QString, user);
    QFETCH(QString, theme);
    QFETCH(QString, firstDate);
    DiaryFixture d;
    writeSample(d, user, theme, firstDate);
    FrmMain& w = d.start();
    QVERIFY(!w.session().SampleMode);
    QCOMPARE(w.session().DisplayDate, QDate(2008, 3, 1));
    QCOMPARE(d.messageTitles(), QStringList{"ヘルプツアー"});
}

void TestStartup::helpTourOffShowsNothing()
{
    DiaryFixture d;
    writeSample(d, "ソラネ", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    QVERIFY(d.dialogs.log().isEmpty());
    QVERIFY(!ctl<GraphicalCheck>(w, "chkHelp")->isChecked());
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdRentai"), Qt::LeftButton);
    QTest::mouseClick(ctl<GraphicalButton>(w, "cmdMain"), Qt::LeftButton);
    QVERIFY(d.dialogs.log().isEmpty());
}

void TestStartup::emptyFolderGetsTheSampleDiary()
{
    DiaryFixture d;
    d.clock.setToday(QDate(2026, 12, 20));
    FrmMain& w = d.start();
    for (const QString& name : DiaryFiles::all())
        QVERIFY2(QFile::exists(d.filePath(name)), qPrintable(name));
    QVERIFY(w.session().SampleMode);
    QCOMPARE(w.windowTitle(), QString(" ソラネ の ポラリノ ～ 筋トレ編"));
    QCOMPARE(w.session().DisplayDate, QDate(2004, 10, 27));
    QVERIFY(w.findChild<DailyView*>()->kinds() >= 3);
    QCOMPARE(d.messageTitles(), (QStringList{"サンプル表示", "ヘルプツアー"}));
}

void TestStartup::someMissingFilesAreCreatedAndTold()
{
    DiaryFixture d;
    writeSample(d, "ソラネ", "テーマ", "2004/10/23", 0);
    QFile::remove(d.filePath(DiaryFiles::Settings));
    QFile::remove(d.filePath(DiaryFiles::Memo));
    QFile::remove(d.filePath(DiaryFiles::Theme));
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
    QCOMPARE(w.findChild<DailyView*>()->msgDayList->rows(), 3);
    // Later rebuilds do not repeat it.
    w.findChild<DailyView*>()->DSP_MAIN();
    QCOMPARE(d.dialogs.log().size(), 1);
}

void TestStartup::viewButtonsSwitchOnlyOnce()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 1);
    FrmMain& w = d.start();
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

void TestStartup::itemListsAndMemoFilled()
{
    DiaryFixture d;
    writeSample(d, "A", "", "2004/10/23", 0);
    FrmMain& w = d.start();
    QCOMPARE(w.session().menuItems, (QStringList{"腕立て伏せ", "腹筋"}));
    QCOMPARE(w.findChild<DailyView*>()->lstAct->count(), 2);
    QCOMPARE(w.session().MemoText, QString("一行目\r\n二行目"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
