// The sorted list view driven through the real window: its layout, the direction flags and a
// file that cannot be read. The sorts themselves are in the scenario tables
// (tests/scenarios/sorted/).
#include "support/DiaryFixture.h"

#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/Twips.h"
#include "views/sorted/SortedView.h"

#include <QDir>
#include <QFrame>
#include <QtTest>

class TestSortedView : public QObject
{
    Q_OBJECT
private slots:
    void layout();
    void flagsAreOwnAndOutliveTheView();
    void unreadableFileGivesTheHeaderOnly();
    void leavingLetsTheRecordsGo();
};

void TestSortedView::layout()
{
    DiaryFixture d;
    d.writeDiary({QStringLiteral("腹筋")}, {});
    d.start();
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    SortedView* v = d.view<SortedView>();
    QCOMPARE(d.window->visibleFrame(), v->fraBunseki);
    QCOMPARE(v->fraBunseki->objectName(), QStringLiteral("fraBunseki"));
    QCOMPARE(v->msgIchiran->geometry(), Twips::rect(150, 225, 11415, 6570));
    QCOMPARE(v->msgIchiran->fixedRows(), 1);
    QCOMPARE(v->msgIchiran->fixedCols(), 1);
    const std::pair<GraphicalButton*, int> buttons[] = {
        {v->cmdSort1, 150}, {v->cmdSort2, 3050}, {v->cmdSort3, 5950}, {v->cmdSort4, 8850}};
    for (const auto& [button, x] : buttons) {
        QCOMPARE(button->geometry(), Twips::rect(x, 6975, 2715, 390));
        QCOMPARE(button->font().pointSizeF(), 11.25);
    }
    // The colours name the buttons and stay after presses.
    QTest::mouseClick(v->cmdSort2, Qt::LeftButton);
    QCOMPARE(v->cmdSort1->backColour(), QColor(255, 192, 192));
    QCOMPARE(v->cmdSort2->backColour(), QColor(255, 224, 192));
    QCOMPARE(v->cmdSort3->backColour(), QColor(255, 255, 192));
    QCOMPARE(v->cmdSort4->backColour(), QColor(192, 255, 192));
}

void TestSortedView::flagsAreOwnAndOutliveTheView()
{
    using Key = SortedView::SortKey;
    DiaryFixture d;
    d.writeDiary({QStringLiteral("腹筋")},
                 {DiaryFixture::record("2008/02/28", "07:00:00", "腹筋", "10")});
    d.start();
    SortedView* v = d.view<SortedView>();
    for (Key key : {Key::Number, Key::Item, Key::Count, Key::Note})
        QVERIFY(!v->sortFlag(key));
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    QTest::mouseClick(v->cmdSort3, Qt::LeftButton);
    QTest::mouseClick(v->cmdSort4, Qt::LeftButton);
    QTest::mouseClick(v->cmdSort4, Qt::LeftButton);
    QVERIFY(v->sortFlag(Key::Count));
    QVERIFY(!v->sortFlag(Key::Note));
    QVERIFY(!v->sortFlag(Key::Number));
    QTest::mouseClick(d.find<GraphicalButton>("cmdMain"), Qt::LeftButton);
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    QVERIFY(v->sortFlag(Key::Count));
    QTest::mouseClick(v->cmdSort1, Qt::LeftButton);
    QVERIFY(v->sortFlag(Key::Number));
    QVERIFY(!v->sortFlag(Key::Item));
}

void TestSortedView::unreadableFileGivesTheHeaderOnly()
{
    DiaryFixture d;
    d.writeDiary({QStringLiteral("腹筋")},
                 {DiaryFixture::record("2008/02/28", "07:00:00", "腹筋", "10")});
    d.start();
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    SortedView* v = d.view<SortedView>();
    QCOMPARE(v->msgIchiran->rows(), 2);
    QTest::mouseClick(d.find<GraphicalButton>("cmdMain"), Qt::LeftButton);
    d.dialogs.clearLog();
    QVERIFY(QFile::remove(d.filePath(DiaryFiles::Data)));
    QVERIFY(QDir(d.path()).mkdir(DiaryFiles::Data));
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    QCOMPARE(d.messageTitles(), QStringList{QStringLiteral("読み込みエラー")});
    QCOMPARE(v->msgIchiran->rows(), 1);
    QCOMPARE(v->msgIchiran->cellText(0, 5), QStringLiteral("一言日記"));
    QTest::mouseClick(v->cmdSort3, Qt::LeftButton);
    QCOMPARE(v->msgIchiran->rows(), 1);
}

// Left for another view, the list lets its records go; the next opening lists the file again
// and the sorts go on from their own directions.
void TestSortedView::leavingLetsTheRecordsGo()
{
    DiaryFixture d;
    d.writeDiary({QStringLiteral("腹筋")},
                 {DiaryFixture::record("2008/02/28", "07:00:00", "腹筋", "10"),
                  DiaryFixture::record("2008/02/29", "07:00:00", "腹筋", "5")});
    d.start();
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    SortedView* v = d.view<SortedView>();
    QTest::mouseClick(v->cmdSort3, Qt::LeftButton);
    QCOMPARE(v->msgIchiran->cellText(1, 4), QStringLiteral("5"));
    QTest::mouseClick(d.find<GraphicalButton>("cmdMain"), Qt::LeftButton);
    QCOMPARE(v->msgIchiran->rows(), 1);
    QCOMPARE(v->msgIchiran->cellText(0, 5), QStringLiteral("一言日記"));
    QTest::mouseClick(d.find<GraphicalButton>("cmdBunseki"), Qt::LeftButton);
    QCOMPARE(v->msgIchiran->rows(), 3);
    QCOMPARE(v->msgIchiran->cellText(1, 4), QStringLiteral("10"));
    QTest::mouseClick(v->cmdSort3, Qt::LeftButton);
    QCOMPARE(v->msgIchiran->cellText(1, 4), QStringLiteral("10"));
    QCOMPARE(v->msgIchiran->cellText(2, 0), QStringLiteral("2"));
}

QTEST_MAIN(TestSortedView)
#include "tst_sortedview.moc"
