// Record entry in the daily view: picking, the count box and its arrows, the checks before a
// save, appending and inserting in date order, and a save that fails.
#include "support/DailyControls.h"
#include "support/DiaryFixture.h"

#include <QtTest>

namespace {

const QStringList Menu = {"腕立て", "腹筋", "背筋"};

void pick(const DailyControls& v, const QString& item)
{
    const auto found = v.lstAct->findItems(item, Qt::MatchExactly);
    QVERIFY(!found.isEmpty());
    QListWidget* list = v.lstAct;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
}

void typeCount(const DailyControls& v, const QString& text)
{
    QTest::mouseClick(v.txtTaiInp, Qt::LeftButton);
    v.txtTaiInp->selectAll();
    QTest::keyClick(v.txtTaiInp, Qt::Key_Delete);
    for (const QChar c : text) {
        // Key events carry Latin-1 only; the input method's text goes in as a commit.
        if (c.unicode() < 0x80)
            QTest::keyClick(v.txtTaiInp, c.toLatin1());
        else
            v.txtTaiInp->insert(QString(c));
    }
}

} // namespace

class TestRecordEntry : public QObject
{
    Q_OBJECT
private slots:
    void pickOffersLastCountAndArmsArrows();
    void arrowsStepWithoutBounds();
    void refusedSaves_data();
    void refusedSaves();
    void secondSaveNeedsTheItemAgain();
    void savePosition_data();
    void savePosition();
    void firstRecordOfEmptyDiary();
    void fullWidthDigitsAreNumbers();
    void enterSavesAndMovesFocusToList();
    void sampleModeHint();
    void failedSaveLeavesDiaryWhole();
};

void TestRecordEntry::pickOffersLastCountAndArmsArrows()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "1.5")});
    d.start();
    const DailyControls v(*d.window);
    QVERIFY(!v.cmdUp->isEnabled() && !v.cmdDn->isEnabled());
    d.window->activateWindow();
    pick(v, "背筋");
    QCOMPARE(v.lstAct->currentItem()->text(), QString("背筋"));
    QCOMPARE(v.txtTaiInp->text(), QString("1.5"));
    QVERIFY(v.cmdUp->isEnabled() && v.cmdDn->isEnabled());
    QCOMPARE(QApplication::focusWidget(), v.txtTaiInp);
    QTRY_COMPARE(v.txtTaiInp->selectedText(), QString("1.5"));

    // The arrow keys in the list move the highlight; Enter picks it: it is the one saved.
    v.lstAct->setFocus();
    QTest::keyClick(v.lstAct, Qt::Key_Up);
    QCOMPARE(v.lstAct->currentItem()->text(), QString("腹筋"));
    QCOMPARE(QApplication::focusWidget(), v.lstAct);
    QTest::keyClick(v.lstAct, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), v.txtTaiInp);
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QCOMPARE(d.readLines(DiaryFiles::Data).last(),
             DiaryFixture::record("2008/03/01", "12:00:00", "腹筋", "1.5"));
}

void TestRecordEntry::arrowsStepWithoutBounds()
{
    DiaryFixture d;
    d.writeDiary(Menu, {});
    d.start();
    const DailyControls v(*d.window);
    pick(v, "腹筋");
    QCOMPARE(v.txtTaiInp->text(), QString("0"));
    typeCount(v, "1");
    QTest::mouseClick(v.cmdDn, Qt::LeftButton);
    QCOMPARE(v.txtTaiInp->text(), QString("0"));
    QTest::mouseClick(v.cmdDn, Qt::LeftButton);
    QCOMPARE(v.txtTaiInp->text(), QString("-1"));
    typeCount(v, "abc");
    QTest::mouseClick(v.cmdUp, Qt::LeftButton);
    QCOMPARE(v.txtTaiInp->text(), QString("1"));
    typeCount(v, "2.5回");
    QTest::mouseClick(v.cmdUp, Qt::LeftButton);
    QCOMPARE(v.txtTaiInp->text(), QString("3.5"));
}

void TestRecordEntry::refusedSaves_data()
{
    QTest::addColumn<bool>("pickItem");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("no item") << false << "5"
                             << "項目未入力"
                             << "項目が指定されていません";
    QTest::newRow("empty") << true << ""
                           << "体重未入力"
                           << "項目が入力されていません";
    QTest::newRow("letters") << true << "abc"
                             << "数値以外入力"
                             << "数値を入力してください";
    QTest::newRow("zero") << true << "0"
                          << "異常入力"
                          << "０以下が入力されています";
    QTest::newRow("negative") << true << "-3"
                              << "異常入力"
                              << "０以下が入力されています";
}

void TestRecordEntry::refusedSaves()
{
    QFETCH(bool, pickItem);
    QFETCH(QString, count);
    QFETCH(QString, title);
    QFETCH(QString, text);

    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "10")});
    d.start();
    const QByteArray before = d.readBytes(DiaryFiles::Data);
    const DailyControls v(*d.window);
    if (pickItem)
        pick(v, "腹筋");
    typeCount(v, count);
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);

    QCOMPARE(d.dialogs.log().size(), 1);
    QCOMPARE(d.dialogs.log()[0].title, title);
    QCOMPARE(d.dialogs.log()[0].text, text);
    QCOMPARE(d.dialogs.log()[0].icon, QString("warning"));
    QCOMPARE(d.readBytes(DiaryFiles::Data), before);
    // A refused save leaves the entry armed as it was.
    QCOMPARE(v.txtTaiInp->text(), count);
    QCOMPARE(v.cmdUp->isEnabled(), pickItem);
}

void TestRecordEntry::secondSaveNeedsTheItemAgain()
{
    DiaryFixture d;
    d.writeDiary(Menu, {});
    d.start();
    const DailyControls v(*d.window);
    pick(v, "腹筋");
    typeCount(v, "2.5");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QVERIFY(d.dialogs.log().isEmpty());
    QVERIFY(v.txtTaiInp->text().isEmpty());
    QVERIFY(!v.cmdUp->isEnabled());
    typeCount(v, "3");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QCOMPARE(d.messageTitles(), QStringList{"項目未入力"});
    QCOMPARE(d.readLines(DiaryFiles::Data),
             QStringList{"\"2008/03/01\",\"12:00:00\",\"腹筋\",2.5,\"\",\"\""});
}

void TestRecordEntry::savePosition_data()
{
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("line");
    // The diary holds 02/27 (two records), 03/01 and 03/03.
    QTest::newRow("last day appends") << QDate(2008, 3, 3) << 4;
    QTest::newRow("later day appends") << QDate(2008, 3, 9) << 4;
    QTest::newRow("earlier day after its records") << QDate(2008, 2, 27) << 2;
    QTest::newRow("day between inserts before the next") << QDate(2008, 2, 29) << 2;
    QTest::newRow("before the first day") << QDate(2008, 1, 1) << 0;
}

void TestRecordEntry::savePosition()
{
    QFETCH(QDate, day);
    QFETCH(int, line);
    DiaryFixture d;
    const QStringList records = {
        DiaryFixture::record("2008/02/27", "07:00:00", "腹筋", "10", "一言, コンマ入り"),
        DiaryFixture::record("2008/02/27", "21:00:00", "背筋", "20"),
        DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "30", "メモ"),
        DiaryFixture::record("2008/03/03", "07:00:00", "腕立て", "1.5")};
    d.writeDiary(Menu, records);
    d.clock.setToday(QDate(2008, 3, 3));
    d.clock.setNow(QTime(6, 5, 9));
    d.start();
    const DailyControls v(*d.window);
    d.window->diary().session().setDisplayDate(day);
    pick(v, "腹筋");
    typeCount(v, "12");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QVERIFY(d.dialogs.log().isEmpty());

    QStringList expected = records;
    expected.insert(line,
                    DiaryFixture::record(day.toString("yyyy/MM/dd"), "06:05:09", "腹筋", "12"));
    QCOMPARE(d.readLines(DiaryFiles::Data), expected);
    QVERIFY(!QFile::exists(d.filePath(DiaryFiles::DataCopy)));
    // The rebuild shows the new record on its day.
    QCOMPARE(v.msgDayList->cellText(v.msgDayList->rows() - 1, 1), QString("06:05:09"));
    QCOMPARE(d.window->session().LastDate,
             QString(std::max(day, QDate(2008, 3, 3)).toString("yyyy/MM/dd")));
}

void TestRecordEntry::firstRecordOfEmptyDiary()
{
    DiaryFixture d;
    d.writeDiary(Menu, {});
    d.start();
    const DailyControls v(*d.window);
    QVERIFY(d.window->session().NoRecords);
    pick(v, "腕立て");
    typeCount(v, "20");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QVERIFY(!d.window->session().NoRecords);
    QCOMPARE(d.window->session().StartDate, QString("2008/03/01"));
    QCOMPARE(v.msgDayList->rows(), 2);
    QCOMPARE(v.msgDayList->cellText(1, 3), QString("20"));
}

void TestRecordEntry::fullWidthDigitsAreNumbers()
{
    // Digits typed through a Japanese input method are often the full-width ones.
    DiaryFixture d;
    d.writeDiary(Menu, {});
    d.start();
    const DailyControls v(*d.window);
    pick(v, "腹筋");
    typeCount(v, "１２．５");
    QTest::mouseClick(v.cmdUp, Qt::LeftButton);
    QCOMPARE(v.txtTaiInp->text(), QString("13.5"));
    typeCount(v, "２０");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QVERIFY(d.dialogs.log().isEmpty());
    QCOMPARE(d.readLines(DiaryFiles::Data),
             QStringList{"\"2008/03/01\",\"12:00:00\",\"腹筋\",20,\"\",\"\""});
}

void TestRecordEntry::enterSavesAndMovesFocusToList()
{
    DiaryFixture d;
    d.writeDiary(Menu, {});
    d.start();
    d.window->activateWindow();
    const DailyControls v(*d.window);
    // Also when the save is refused.
    typeCount(v, "5");
    QTest::keyClick(v.txtTaiInp, Qt::Key_Return);
    QCOMPARE(d.messageTitles(), QStringList{"項目未入力"});
    QCOMPARE(QApplication::focusWidget(), v.lstAct);

    pick(v, "背筋");
    typeCount(v, "7");
    QTest::keyClick(v.txtTaiInp, Qt::Key_Return);
    QCOMPARE(d.readLines(DiaryFiles::Data).size(), 1);
    QCOMPARE(QApplication::focusWidget(), v.lstAct);
}

void TestRecordEntry::sampleModeHint()
{
    DiaryFixture d;
    d.write(DiaryFiles::Menu, Menu);
    d.write(DiaryFiles::Data, {DiaryFixture::record("2004/10/23", "07:00:00", "腹筋", "10")});
    d.write(DiaryFiles::Private, {"\"氏名\",\"ソラネ\""});
    d.write(DiaryFiles::Theme,
            {"\"テーマ\",\"筋トレ編\"", "\"ゼロ回時\",\"今日も一日ハッスルマッスル！\""});
    d.write(DiaryFiles::Memo, {});
    d.write(DiaryFiles::Settings, {"\"ヘルプツアー\",0"});
    d.start();
    d.dialogs.clearLog();
    const DailyControls v(*d.window);
    typeCount(v, "5");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QCOMPARE(d.messageTitles(), QStringList{"項目未入力"});
    pick(v, "腹筋");
    typeCount(v, "5");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QCOMPARE(d.messageTitles(), (QStringList{"項目未入力", "サンプルで確認中"}));
    QCOMPARE(d.dialogs.log().last().text,
             QString("ご自分のデータでスタートするときは「編集」画面を開いてください"));
    QCOMPARE(d.dialogs.log().last().icon, QString("information"));
}

void TestRecordEntry::failedSaveLeavesDiaryWhole()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/02/20", "07:00:00", "腹筋", "10"),
                        DiaryFixture::record("2008/03/05", "07:00:00", "腹筋", "10")});
    d.start();
    const QByteArray before = d.readBytes(DiaryFiles::Data);
    // A diary its owner made read-only is not rewritten, also by root.
    QVERIFY(QFile::setPermissions(d.filePath(DiaryFiles::Data),
                                  QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    const DailyControls v(*d.window);
    pick(v, "腹筋");
    typeCount(v, "12");
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QCOMPARE(d.messageTitles(), QStringList{"保存エラー"});
    QVERIFY(d.dialogs.log()[0].text.contains(DiaryFiles::Data));
    QVERIFY(d.dialogs.log()[0].text.contains("読み取り専用"));
    QCOMPARE(d.readBytes(DiaryFiles::Data), before);
    QCOMPARE(v.txtTaiInp->text(), QString("12"));
    // The entry stays as it was: once the file can be written, the same save goes through.
    QVERIFY(QFile::setPermissions(d.filePath(DiaryFiles::Data),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
    QCOMPARE(d.messageTitles(), QStringList{"保存エラー"});
    QCOMPARE(d.readLines(DiaryFiles::Data).size(), 3);
    QVERIFY(d.readLines(DiaryFiles::Data)
                .contains(DiaryFixture::record("2008/03/01", "12:00:00", "腹筋", "12")));
}

QTEST_MAIN(TestRecordEntry)
#include "tst_recordentry.moc"
