// The daily view: the rebuild for one day (lists, totals, rating, chart) and its three chart modes.
#include "support/ChartText.h"
#include "support/DailyControls.h"
#include "support/DiaryFixture.h"

#include <QtTest>

namespace {

const QStringList Menu = {"腕立て", "腹筋", "背筋",   "スクワット", "懸垂",
                          "体操",   "ラン", "縄跳び", "ヨガ"};

QStringList column(const Grid* grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid->rows(); ++r)
        texts.append(grid->cellText(r, col));
    return texts;
}

QString visibleFace(const DailyControls& v)
{
    QStringList shown;
    for (Picture* p : {v.imgNashi, v.imgkana, v.imgniko, v.imgwara})
        if (p->isVisibleTo(p->parentWidget()))
            shown.append(p->objectName());
    return shown.join(',');
}

int litMarks(const DailyControls& v)
{
    int lit = 0;
    for (Shape* s : v.shpLed)
        if (s->fill() != QColor(255, 255, 255))
            ++lit;
    return lit;
}

} // namespace

class TestDailyView : public QObject
{
    Q_OBJECT
private slots:
    void rating_data();
    void rating();
    void dayWithoutRecordsShowsZeroComment();
    void emptyDiaryLeavesResetState();
    void totalsRoundEachAddition();
    void itemsMatchedExactlyAndEveryEqualEntryCounts();
    void longDayScrollsToLastRecord_data();
    void longDayScrollsToLastRecord();
    void chartModes();
    void chartLabelsShortenFrom17Records_data();
    void chartLabelsShortenFrom17Records();
    void hourTotals();
    void calendarClickRebuildsAndFocusesMainButton();
    void lastCountComesFromDayElseFile();
    void theDaysRecordsWhereverTheyStand_data();
    void theDaysRecordsWhereverTheyStand();
};

// Kinds of items done on the day -> face, lit marks, label colour.
void TestDailyView::rating_data()
{
    QTest::addColumn<int>("kinds");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("lit");
    QTest::addColumn<QColor>("labelBack");
    QTest::newRow("1") << 1 << "imgkana" << 1 << QColor(255, 192, 192);
    QTest::newRow("2") << 2 << "imgniko" << 2 << QColor(255, 224, 192);
    QTest::newRow("3") << 3 << "imgwara" << 3 << QColor(255, 255, 192);
    QTest::newRow("6") << 6 << "imgwara" << 6 << QColor(192, 192, 255);
    QTest::newRow("9") << 9 << "imgwara" << 7 << QColor(255, 192, 255);
}

void TestDailyView::rating()
{
    QFETCH(int, kinds);
    QFETCH(QString, face);
    QFETCH(int, lit);
    QFETCH(QColor, labelBack);

    DiaryFixture d;
    QStringList records;
    for (int i = 0; i < kinds; ++i)
        records.append(
            DiaryFixture::record("2008/03/01", QString("07:%1:00").arg(10 + i), Menu[i], "10"));
    // A second set of the first item adds no kind.
    records.append(DiaryFixture::record("2008/03/01", "08:00:00", Menu[0], "5"));
    d.writeDiary(Menu, records);
    d.start();
    const DailyControls v(*d.window);

    QCOMPARE(v.msgDayTotal->rows() - 1, kinds);
    QCOMPARE(v.msgDayTotal->cellText(1, 2), QString("2"));
    QCOMPARE(v.msgDayTotal->cellText(1, 3), QString("15"));
    QCOMPARE(visibleFace(v), face);
    QCOMPARE(litMarks(v), lit);
    QCOMPARE(v.shpLed[lit - 1]->fill(), labelBack);
    QCOMPARE(v.lblMHyouka->back(), labelBack);
    QCOMPARE(v.lblMHyouka->text(), QString::number(kinds) + QStringLiteral(" 種類のメニュー実施"));
}

void TestDailyView::dayWithoutRecordsShowsZeroComment()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/02/27", "07:00:00", "腹筋", "30"),
                        DiaryFixture::record("2008/02/28", "07:00:00", "背筋", "12.5")});
    FrmMain& w = d.start();
    const DailyControls v(w);

    QCOMPARE(v.msgDayList->rows(), 1);
    QCOMPARE(v.msgDayTotal->rows(), 1);
    QCOMPARE(visibleFace(v), QString("imgNashi"));
    QCOMPARE(litMarks(v), 0);
    QCOMPARE(v.lblMHyouka->back(), QColor(255, 255, 255));
    QCOMPARE(v.lblMHyouka->text(), QString("休みの日"));
    QCOMPARE(w.session().LastCount, 12.5f);
    QCOMPARE(w.session().StartDate, QString("2008/02/27"));
    QCOMPARE(w.session().LastDate, QString("2008/02/28"));
    QVERIFY(!w.session().NoRecords);
    // The record chart drawn from the empty list has no rows; the axis runs from 0 to 0.
    QCOMPARE(v.mcrMain->rowCount(), 0);
    QCOMPARE(v.mcrMain->axis(), std::make_optional(std::make_pair(0.0, 0.0)));
}

void TestDailyView::emptyDiaryLeavesResetState()
{
    DiaryFixture d;
    d.writeDiary(Menu, {});
    FrmMain& w = d.start();
    const DailyControls v(w);

    QVERIFY(w.session().NoRecords);
    QVERIFY(w.session().StartDate.isEmpty());
    QVERIFY(w.session().LastDate.isEmpty());
    QCOMPARE(visibleFace(v), QString("imgNashi"));
    QCOMPARE(v.lblMHyouka->text(), QString("休みの日"));
    QCOMPARE(chartValues(v.mcrMain), QStringList{"0"});
    QCOMPARE(chartLabels(v.mcrMain), QStringList{""});
    QVERIFY(d.dialogs.log().isEmpty());
}

void TestDailyView::totalsRoundEachAddition()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "1.5"),
                        DiaryFixture::record("2008/03/01", "07:30:00", "腹筋", "2.5"),
                        DiaryFixture::record("2008/03/01", "08:00:00", "背筋", "2.5"),
                        DiaryFixture::record("2008/03/01", "08:30:00", "背筋", "2.5")});
    d.start();
    const DailyControls v(*d.window);
    // 1.5 -> 2, then 2 + 2.5 = 4.5 -> 4; 2.5 -> 2, then 4.5 -> 4.
    QCOMPARE(column(v.msgDayTotal, 3), (QStringList{"4", "4"}));
    QCOMPARE(column(v.msgDayList, 3), (QStringList{"1.5", "2.5", "2.5", "2.5"}));
    // The chart's axis runs to the day's largest count.
    QCOMPARE(v.mcrMain->axis(), std::make_optional(std::make_pair(0.0, 2.5)));
}

void TestDailyView::itemsMatchedExactlyAndEveryEqualEntryCounts()
{
    DiaryFixture d;
    d.writeDiary({"腹筋", "背筋", "腹筋"},
                 {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "10"),
                  DiaryFixture::record("2008/03/01", "07:10:00", "ﾌｯｷﾝ", "10"),
                  DiaryFixture::record("2008/03/01", "07:20:00", "昔の種目", "10")});
    d.start();
    const DailyControls v(*d.window);
    QCOMPARE(column(v.msgDayList, 2), (QStringList{"腹筋", "ﾌｯｷﾝ", "昔の種目"}));
    QCOMPARE(column(v.msgDayList, 0), (QStringList{"1", "2", "3"}));
    QCOMPARE(column(v.msgDayTotal, 1), (QStringList{"腹筋", "腹筋"}));
    QCOMPARE(column(v.msgDayTotal, 0), (QStringList{"1", "2"}));
    QCOMPARE(v.lblMHyouka->text(), QStringLiteral("2 種類のメニュー実施"));
}

void TestDailyView::longDayScrollsToLastRecord_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("topRow");
    QTest::newRow("9 records stay at the top") << 9 << 1;
    QTest::newRow("10 records scroll") << 10 << 10;
}

void TestDailyView::longDayScrollsToLastRecord()
{
    QFETCH(int, records);
    QFETCH(int, topRow);
    DiaryFixture d;
    QStringList lines;
    for (int i = 0; i < records; ++i)
        lines.append(
            DiaryFixture::record("2008/03/01", QString("07:%1:00").arg(10 + i), "腹筋", "10"));
    d.writeDiary(Menu, lines);
    d.start();
    QCOMPARE(DailyControls(*d.window).msgDayList->topRow(), topRow);
}

void TestDailyView::chartModes()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/03/01", "07:10:00", "腹筋", "10"),
                        DiaryFixture::record("2008/03/01", "07:50:00", "腹筋", "20"),
                        DiaryFixture::record("2008/03/01", "21:05:00", "ラン", "3.5")});
    d.start();
    const DailyControls v(*d.window);
    const QColor pressed(255, 192, 192);

    // The record chart is pressed when the window opens.
    QCOMPARE(v.cmdDay->backColour(), pressed);
    QVERIFY(v.cmdTotal->isFace() && v.cmdJikan->isFace());
    QCOMPARE(chartLabels(v.mcrMain), (QStringList{"腹筋", "腹筋", "ラン"}));
    QCOMPARE(chartValues(v.mcrMain), (QStringList{"10", "20", "3.5"}));
    QCOMPARE(v.mcrMain->axis(), std::make_optional(std::make_pair(0.0, 20.0)));

    QTest::mouseClick(v.cmdTotal, Qt::LeftButton);
    QCOMPARE(v.cmdTotal->backColour(), pressed);
    QVERIFY(v.cmdDay->isFace());
    QCOMPARE(chartLabels(v.mcrMain), (QStringList{"腹筋", "ラン"}));
    QCOMPARE(chartValues(v.mcrMain), (QStringList{"30", "4"}));
    // The totals may exceed the axis: it stays at the day's largest single count.
    QCOMPARE(v.mcrMain->axis(), std::make_optional(std::make_pair(0.0, 20.0)));

    // A rebuild redraws in the pressed mode.
    d.window->diary().session().setDisplayDate(d.window->session().DisplayDate);
    QCOMPARE(chartValues(v.mcrMain), (QStringList{"30", "4"}));
    QTest::mouseClick(v.cmdTotal, Qt::LeftButton);
    QCOMPARE(chartValues(v.mcrMain), (QStringList{"30", "4"}));
}

void TestDailyView::chartLabelsShortenFrom17Records_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<QString>("label");
    QTest::newRow("16 records") << 16 << "スク";
    QTest::newRow("17 records") << 17 << "ス";
}

void TestDailyView::chartLabelsShortenFrom17Records()
{
    QFETCH(int, records);
    QFETCH(QString, label);
    DiaryFixture d;
    QStringList lines;
    for (int i = 0; i < records; ++i)
        lines.append(DiaryFixture::record("2008/03/01", QString("07:%1:00").arg(10 + i),
                                          "スクワット", "10"));
    lines.append(DiaryFixture::record("2008/03/02", "07:00:00", "腹", "1"));
    d.writeDiary(Menu, lines);
    d.start();
    const DailyControls v(*d.window);
    QCOMPARE(v.mcrMain->rowCount(), records);
    QCOMPARE(chartLabels(v.mcrMain).first(), label);

    // An item shorter than the limit is used whole.
    d.window->diary().session().setDisplayDate(QDate(2008, 3, 2));
    QCOMPARE(chartLabels(v.mcrMain), QStringList{"腹"});
}

void TestDailyView::hourTotals()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/03/01", "07:10:00", "腹筋", "10"),
                        DiaryFixture::record("2008/03/01", "07:50:00", "背筋", "20"),
                        DiaryFixture::record("2008/03/01", "00:00:00", "ラン", "2.5"),
                        DiaryFixture::record("2008/03/01", "23:59:59", "ラン", "1.5"),
                        DiaryFixture::record("2008/03/02", "07:00:00", "ラン", "9")});
    d.start();
    const DailyControls v(*d.window);
    QTest::mouseClick(v.cmdJikan, Qt::LeftButton);
    QStringList expectedLabels, expectedValues;
    for (int h = 0; h < 24; ++h) {
        expectedLabels.append(" " + QString::number(h));
        expectedValues.append(h == 7 ? "30" : h == 0 ? "2" : h == 23 ? "2" : "0");
    }
    QCOMPARE(chartLabels(v.mcrMain), expectedLabels);
    QCOMPARE(chartValues(v.mcrMain), expectedValues);

    // A day without records still shows the 24 hours, all 0.
    d.window->diary().session().setDisplayDate(QDate(2008, 3, 5));
    QCOMPARE(chartValues(v.mcrMain), QStringList(24, "0"));
}

void TestDailyView::calendarClickRebuildsAndFocusesMainButton()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/02/20", "07:00:00", "腹筋", "10"),
                        DiaryFixture::record("2008/03/01", "07:00:00", "背筋", "10")});
    d.start();
    const DailyControls v(*d.window);
    d.window->activateWindow();
    QCOMPARE(column(v.msgDayList, 2), QStringList{"背筋"});
    QWidget* cells = v.mtvmain->dayCellWidget();
    QTest::mouseClick(cells, Qt::LeftButton, {}, v.mtvmain->dayCellCentre(QDate(2008, 2, 20)));
    QCOMPARE(d.window->session().DisplayDate, QDate(2008, 2, 20));
    QCOMPARE(column(v.msgDayList, 2), QStringList{"腹筋"});
    QCOMPARE(QApplication::focusWidget(), ctl<GraphicalButton>(*d.window, "cmdMain"));
}

void TestDailyView::lastCountComesFromDayElseFile()
{
    DiaryFixture d;
    d.writeDiary(Menu, {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "15"),
                        DiaryFixture::record("2008/03/01", "07:10:00", "背筋", "25"),
                        DiaryFixture::record("2008/03/02", "07:00:00", "背筋", "40")});
    FrmMain& w = d.start();
    QCOMPARE(w.session().LastCount, 25.0f);
    w.diary().session().setDisplayDate(QDate(2008, 3, 9));
    QCOMPARE(w.session().LastCount, 40.0f);
}

void TestDailyView::theDaysRecordsWhereverTheyStand_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("times"); // of the day's records, as listed
    const auto r = [](const char* date, const char* time) {
        return DiaryFixture::record(date, time, "腹筋", "10");
    };
    QTest::newRow("in date order")
        << QStringList{r("2008/02/29", "06:00:00"), r("2008/03/01", "07:00:00"),
                       r("2008/03/01", "08:00:00"), r("2008/03/02", "09:00:00")}
        << QStringList{"07:00:00", "08:00:00"};
    QTest::newRow("the day first and last")
        << QStringList{r("2008/03/01", "07:00:00"), r("2008/03/01", "08:00:00")}
        << QStringList{"07:00:00", "08:00:00"};
    // Days that go back: the day's records are wherever they stand, in the file's order.
    QTest::newRow("out of date order")
        << QStringList{r("2008/03/01", "07:00:00"), r("2008/03/02", "09:00:00"),
                       r("2008/03/01", "06:00:00"), r("2008/02/28", "05:00:00"),
                       r("2008/03/01", "08:00:00")}
        << QStringList{"07:00:00", "06:00:00", "08:00:00"};
}

void TestDailyView::theDaysRecordsWhereverTheyStand()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, times);
    DiaryFixture d;
    d.writeDiary(Menu, lines);
    d.start();
    QCOMPARE(column(DailyControls(*d.window).msgDayList, 1), times);
}

QTEST_MAIN(TestDailyView)
#include "tst_dailyview.moc"
