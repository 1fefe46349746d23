// The history view driven through the real window: its three tables, six charts and the
// switching between them.

#include "support/ChartText.h"

#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "document/ScriptedDialogs.h"
#include "scenario/StartUp.h"
#include "store/Cp932.h"
#include "support/Controls.h"
#include "ui/Chart.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "window/FrmMain.h"
#include "window/HelpSystem.h"

#include <QDate>
#include <QFile>
#include <QFrame>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace {

const QColor RecordSide(255, 224, 192);
const QColor DayTrend(255, 255, 192);

// "2008/01/30 07:00:00 腕立て 12" -> the record's line in データ.txt.
QString recordLine(const QString& words)
{
    const QStringList f = words.split(QLatin1Char(' '));
    return QStringLiteral("\"%1\",\"%2\",\"%3\",%4,\"\",\"\"").arg(f[0], f[1], f[2], f[3]);
}

// The data rows of a grid, cells joined by "," and rows by "|".
QString dataRows(const Grid* grid)
{
    QStringList rows;
    for (int r = 1; r < grid->rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->cols(); ++c)
            cells.append(grid->cellText(r, c));
        rows.append(cells.join(QLatin1Char(',')));
    }
    return rows.join(QLatin1Char('|'));
}

QString headerRow(const Grid* grid)
{
    QStringList cells;
    for (int c = 0; c < grid->cols(); ++c)
        cells.append(grid->cellText(0, c));
    return cells.join(QLatin1Char(','));
}

// "label:value" per row, "-" for a label never set.
QStringList chartRows(const Chart* chart)
{
    QStringList rows;
    for (const Chart::Row& row : chart->rowsData())
        rows.append(row.label.value_or(QStringLiteral("-")) + QLatin1Char(':') +
                    chart->valueText(row.value));
    return rows;
}

QStringList repeated(const QString& text, int times)
{
    QStringList list;
    for (int i = 0; i < times; ++i)
        list.append(text);
    return list;
}

// The view's controls, by their names.
struct History
{
    explicit History(const QWidget& window) : fraRenTai(child<QFrame>(window, "fraRenTai")) {}
    QFrame* fraRenTai;
    Grid* msgDayTotal2 = child<Grid>(*fraRenTai, "msgDayTotal2");
    Grid* msgDayList2 = child<Grid>(*fraRenTai, "msgDayList2");
    Grid* msgDayList3 = child<Grid>(*fraRenTai, "msgDayList3");
    Chart* mcrMain2 = child<Chart>(*fraRenTai, "mcrMain2");
    Chart* mcrMain3 = child<Chart>(*fraRenTai, "mcrMain3");
    GraphicalButton* cmdDay2 = child<GraphicalButton>(*fraRenTai, "cmdDay2");
    GraphicalButton* cmdTotal2 = child<GraphicalButton>(*fraRenTai, "cmdTotal2");
    GraphicalButton* cmdJikan2 = child<GraphicalButton>(*fraRenTai, "cmdJikan2");
    GraphicalButton* cmdHigoto = child<GraphicalButton>(*fraRenTai, "cmdHigoto");
    GraphicalButton* cmdHigoto2 = child<GraphicalButton>(*fraRenTai, "cmdHigoto2");
    GraphicalButton* cmdHigoto3 = child<GraphicalButton>(*fraRenTai, "cmdHigoto3");
};

// One diary in a fresh folder with the window over it.
class Diary
{
public:
    Diary(const QStringList& menu, const QStringList& records, bool helpTour = false)
    {
        writeFile(QStringLiteral("メニュー.txt"), menu);
        writeRecords(records);
        writeFile(QStringLiteral("プライベート.txt"), {QStringLiteral("\"氏名\",\"\"")});
        writeFile(QStringLiteral("テーマ.txt"),
                  {QStringLiteral("\"テーマ\",\"\""), QStringLiteral("\"ゼロ回時\",\"\"")});
        writeFile(QStringLiteral("メモ.TXT"), {});
        writeFile(QStringLiteral("設定.txt"),
                  {QStringLiteral("\"ヘルプツアー\",%1").arg(helpTour ? 1 : 0)});
        clock.setToday(QDate(2008, 3, 1));
        AppContext context;
        context.diaryFolder = dir.path();
        context.dialogs = &dialogs;
        context.clock = &clock;
        context.help = &help;
        window = std::make_unique<FrmMain>(context);
        StartUp::run(*window);
        view.emplace(*window);
    }

    void writeFile(const QString& name, const QStringList& lines)
    {
        QString text;
        for (const QString& line : lines)
            text += line + QStringLiteral("\r\n");
        QByteArray bytes;
        QVERIFY(Cp932::encode(text, bytes));
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    void writeRecords(const QStringList& records)
    {
        QStringList lines;
        for (const QString& r : records)
            lines.append(recordLine(r));
        writeFile(QStringLiteral("データ.txt"), lines);
    }

    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    void open() { click(ctl<GraphicalButton>(*window, "cmdRentai")); }
    void leave() { click(ctl<GraphicalButton>(*window, "cmdMain")); }

    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    ScriptedClock clock;
    HelpSystem help;
    std::unique_ptr<FrmMain> window;
    std::optional<History> view;
};

// Records of one item with count 1, one a day from 2008/01/01; those beyond the given number
// of days fall on the last day.
QStringList recordsOverDays(int records, int days, const QString& item = QStringLiteral("A"))
{
    QStringList list;
    for (int i = 0; i < records; ++i) {
        const QDate day = QDate(2008, 1, 1).addDays(std::min(i, days - 1));
        list.append(day.toString(QStringLiteral("yyyy/MM/dd")) + QStringLiteral(" 07:00:00 ") +
                    item + QStringLiteral(" 1"));
    }
    return list;
}

} // namespace

class TestHistoryView : public QObject
{
    Q_OBJECT
private slots:
    void opensWithLayoutAndHelp();
    void tables_data();
    void tables();
    void scrolling_data();
    void scrolling();
    void labelledCharts_data();
    void labelledCharts();
    void hourChart();
    void dayTrendCharts_data();
    void dayTrendCharts();
    void chartButtonsSwapTheGrids();
    void selectedChartAfterReopening_data();
    void selectedChartAfterReopening();
    void buttonWhileShownDoesNothing();
    void leavingLetsTheRecordsGo();
    void datesFarApart();
    void emptyDiary_data();
    void emptyDiary();
};

void TestHistoryView::opensWithLayoutAndHelp()
{
    Diary d({QStringLiteral("腕立て")}, {QStringLiteral("2008/01/30 07:00:00 腕立て 12")}, true);
    const History& v = *d.view;
    d.dialogs.clearLog();
    d.open();

    QCOMPARE(d.window->visibleFrame(), ctl<QFrame>(*d.window, "fraRenTai"));
    QCOMPARE(d.dialogs.log().size(), 1);
    QCOMPARE(d.dialogs.log()[0].title, QStringLiteral("ヘルプツアー"));
    QCOMPARE(
        d.dialogs.log()[0].text,
        QStringLiteral("日記を開始した日から現在までの実施推移を表示します。\r\n\r\n"
                       "実施の全データと各項目のトータル件数、回数、最大値、平均をリスト表示"
                       "します。\r\n\r\nボタンを押して６種類のグラフに表示切替できます。\r\n\r\n"));

    struct Layout
    {
        Grid* grid;
        double font;
        QString header;
        QList<int> widths;
        QList<int> align;
    };
    const int L = int(Grid::Align::Left), C = int(Grid::Align::Centre), R = int(Grid::Align::Right);
    const Layout layouts[] = {
        {v.msgDayList2,
         10,
         QStringLiteral(",日付,時間,項目,回"),
         {600, 1200, 900, 2000, 570},
         {R, C, C, L, R}},
        {v.msgDayList3,
         11,
         QStringLiteral(",日付,件,合計,最大,平均"),
         {680, 1400, 720, 820, 800, 850},
         {R, C, R, R, R, R}},
        {v.msgDayTotal2,
         10,
         QStringLiteral(",項目,件,合計,最大,平均"),
         {400, 2050, 600, 750, 750, 770},
         {R, L, R, R, R, R}},
    };
    for (const Layout& l : layouts) {
        QCOMPARE(l.grid->fontSize(), l.font);
        QCOMPARE(headerRow(l.grid), l.header);
        for (int c = 0; c < l.grid->cols(); ++c) {
            QCOMPARE(l.grid->colWidth(c), l.widths[c]);
            QCOMPARE(l.grid->colAlignment(c), l.align[c]);
            QCOMPARE(l.grid->fixedAlignment(c), C);
        }
    }

    // At first the record chart is selected, beside the record list.
    QCOMPARE(v.cmdDay2->backColour(), RecordSide);
    for (GraphicalButton* b : {v.cmdTotal2, v.cmdJikan2, v.cmdHigoto, v.cmdHigoto2, v.cmdHigoto3})
        QVERIFY(b->isFace());
    QVERIFY(v.msgDayList2->isVisible() && !v.msgDayList3->isVisible());
    QVERIFY(v.mcrMain3->isVisible() && !v.mcrMain2->isVisible());
    QVERIFY(v.msgDayTotal2->isVisible());
    QCOMPARE(chartLabels(v.mcrMain3), QStringList{QStringLiteral("腕立")});
    QCOMPARE(chartValues(v.mcrMain3), QStringList{QStringLiteral("12")});
}

void TestHistoryView::tables_data()
{
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("items");
    QTest::addColumn<QString>("days");

    const QStringList menu = {QStringLiteral("腕立て"), QStringLiteral("腹筋"),
                              QStringLiteral("B")};

    QTest::newRow("one record of count 12")
        << menu << QStringList{"2008/01/30 07:00:00 腕立て 12"} << "1,2008/01/30,07:00:00,腕立て,12"
        << "1,腕立て,1,12,12,12.0"
        << "1,2008/01/30,1,12,12,12.0";
    QTest::newRow("days far apart are all listed")
        << menu << QStringList{"2008/02/28 07:00:00 腹筋 3", "2008/03/02 21:10:00 腹筋 5"}
        << "1,2008/02/28,07:00:00,腹筋,3|2,2008/03/02,21:10:00,腹筋,5"
        << "1,腹筋,2,8,5,4.0"
        << "1,2008/02/28,1,3,3,3.0|2,2008/02/29,0,0,0,0.0|3,2008/03/01,0,0,0,0.0|"
           "4,2008/03/02,1,5,5,5.0";
    QTest::newRow("several records of one item a day")
        << menu
        << QStringList{"2008/01/30 07:00:00 B 3", "2008/01/30 08:00:00 B 7",
                       "2008/01/30 09:00:00 B 5"}
        << "1,2008/01/30,07:00:00,B,3|2,2008/01/30,08:00:00,B,7|3,2008/01/30,09:00:00,B,5"
        << "1,B,3,15,7,5.0"
        << "1,2008/01/30,3,15,7,5.0";
    QTest::newRow("item not in the menu: listed and in the day, no item row")
        << menu << QStringList{"2008/01/30 07:00:00 腹筋 2", "2008/01/30 07:01:00 スクワット 4"}
        << "1,2008/01/30,07:00:00,腹筋,2|2,2008/01/30,07:01:00,スクワット,4"
        << "1,腹筋,1,2,2,2.0"
        << "1,2008/01/30,2,6,4,3.0";
    QTest::newRow("item rows in menu order, equal names both count")
        << QStringList{"B", "腕立て", "B"}
        << QStringList{"2008/01/30 07:00:00 腕立て 1", "2008/01/30 07:01:00 B 2"}
        << "1,2008/01/30,07:00:00,腕立て,1|2,2008/01/30,07:01:00,B,2"
        << "1,B,1,2,2,2.0|2,腕立て,1,1,1,1.0|3,B,1,2,2,2.0"
        << "1,2008/01/30,2,3,2,1.5";
    QTest::newRow("average 5 over 2 sets")
        << menu << QStringList{"2008/01/30 07:00:00 B 2", "2008/01/30 07:01:00 B 3"}
        << "1,2008/01/30,07:00:00,B,2|2,2008/01/30,07:01:00,B,3"
        << "1,B,2,5,3,2.5"
        << "1,2008/01/30,2,5,3,2.5";
    QTest::newRow("average 1 over 3 sets, fractions rounded on each addition")
        << menu
        << QStringList{"2008/01/30 07:00:00 B 1", "2008/01/30 07:01:00 B 0.2",
                       "2008/01/30 07:02:00 B 0.2"}
        << "1,2008/01/30,07:00:00,B,1|2,2008/01/30,07:01:00,B,0.2|3,2008/01/30,07:02:00,B,0.2"
        << "1,B,3,1,1,0.3"
        << "1,2008/01/30,3,1,1,0.3";
    QTest::newRow("halves round to even")
        << menu << QStringList{"2008/01/30 07:00:00 B 2.5", "2008/01/30 07:01:00 B 3.5"}
        << "1,2008/01/30,07:00:00,B,2.5|2,2008/01/30,07:01:00,B,3.5"
        << "1,B,2,6,4,3.0"
        << "1,2008/01/30,2,6,4,3.0";
    QTest::newRow("out of date order: every record on its own day")
        << menu
        << QStringList{"2008/03/05 07:00:00 B 1", "2008/03/03 07:00:00 B 2",
                       "2008/03/05 08:00:00 B 3", "2008/03/04 07:00:00 B 4"}
        << "1,2008/03/05,07:00:00,B,1|2,2008/03/03,07:00:00,B,2|3,2008/03/05,08:00:00,B,3|"
           "4,2008/03/04,07:00:00,B,4"
        << "1,B,4,10,4,2.5"
        << "1,2008/03/03,1,2,2,2.0|2,2008/03/04,1,4,4,4.0|3,2008/03/05,2,4,3,2.0";
    QTest::newRow("a date that is no calendar day is in the record list only")
        << menu << QStringList{"2008/02/30 07:00:00 B 1", "2008/03/01 07:00:00 B 2"}
        << "1,2008/02/30,07:00:00,B,1|2,2008/03/01,07:00:00,B,2"
        << "1,B,2,3,2,1.5"
        << "1,2008/03/01,1,2,2,2.0";
}

void TestHistoryView::tables()
{
    QFETCH(QStringList, menu);
    QFETCH(QStringList, records);
    Diary d(menu, records);
    d.open();

    QTEST(dataRows(d.view->msgDayList2), "list");
    QTEST(dataRows(d.view->msgDayTotal2), "items");
    QTEST(dataRows(d.view->msgDayList3), "days");
    QVERIFY(d.dialogs.log().isEmpty());
}

void TestHistoryView::scrolling_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("days");
    QTest::addColumn<bool>("listScrolled");
    QTest::addColumn<bool>("dayScrolled");

    QTest::newRow("8 records on 7 days stay at the top") << 8 << 7 << false << false;
    QTest::newRow("9 records scroll the list") << 9 << 7 << true << false;
    QTest::newRow("8 days scroll the day table") << 8 << 8 << false << true;
}

// Scrolled: the last row is in view below the first rows; else the first row is at the top.
static bool scrolledToEnd(Grid* grid)
{
    const QRect last = grid->cellRect(grid->rows() - 1, 1);
    return grid->topRow() > 1 && grid->viewport()->rect().contains(last);
}

void TestHistoryView::scrolling()
{
    QFETCH(int, records);
    QFETCH(int, days);
    QFETCH(bool, listScrolled);
    QFETCH(bool, dayScrolled);
    Diary d({QStringLiteral("A")}, recordsOverDays(records, days));
    const History& v = *d.view;
    d.open();

    QCOMPARE(v.msgDayList2->rows(), records + 1);
    QCOMPARE(v.msgDayList3->rows(), days + 1);
    QCOMPARE(scrolledToEnd(v.msgDayList2), listScrolled);
    QCOMPARE(v.msgDayList2->topRow() == 1, !listScrolled);
    // The day table is shown by the day-trend charts.
    d.click(v.cmdHigoto);
    QCOMPARE(scrolledToEnd(v.msgDayList3), dayScrolled);
    QCOMPARE(v.msgDayList3->topRow() == 1, !dayScrolled);
}

void TestHistoryView::labelledCharts_data()
{
    QTest::addColumn<QStringList>("menu");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QStringList>("recordLabels");
    QTest::addColumn<QStringList>("itemLabels");

    QStringList manyItems;
    QStringList oneRecordEach;
    for (int i = 1; i <= 17; ++i) {
        manyItems.append(QStringLiteral("項目%1").arg(i));
        oneRecordEach.append(QStringLiteral("2008/01/30 07:00:00 項目%1 1").arg(i));
    }
    const QString longName = QStringLiteral("腕立て伏せ");

    QTest::newRow("16 records: two characters")
        << QStringList{longName} << recordsOverDays(16, 1, longName)
        << repeated(QStringLiteral("腕立"), 16) << QStringList{QStringLiteral("腕立")};
    QTest::newRow("17 records: one character")
        << QStringList{longName} << recordsOverDays(17, 1, longName)
        << repeated(QStringLiteral("腕"), 17) << QStringList{QStringLiteral("腕立")};
    QTest::newRow("16 items: two characters")
        << manyItems.mid(0, 16) << oneRecordEach.mid(0, 16) << repeated(QStringLiteral("項目"), 16)
        << repeated(QStringLiteral("項目"), 16);
    QTest::newRow("17 items: one character")
        << manyItems << oneRecordEach << repeated(QStringLiteral("項"), 17)
        << repeated(QStringLiteral("項"), 17);
    QTest::newRow("one-character item in both modes")
        << QStringList{"Z"} << recordsOverDays(17, 1, QStringLiteral("Z"))
        << repeated(QStringLiteral("Z"), 17) << QStringList{"Z"};
    QTest::newRow("no record under a menu item: empty item chart")
        << QStringList{"A"} << recordsOverDays(2, 1, QStringLiteral("C"))
        << repeated(QStringLiteral("C"), 2) << QStringList{};
}

void TestHistoryView::labelledCharts()
{
    QFETCH(QStringList, menu);
    QFETCH(QStringList, records);
    Diary d(menu, records);
    const History& v = *d.view;
    d.open();

    QTEST(chartLabels(v.mcrMain3), "recordLabels");
    QCOMPARE(chartValues(v.mcrMain3), repeated(QStringLiteral("1"), int(records.size())));

    d.click(v.cmdTotal2);
    QTEST(chartLabels(v.mcrMain2), "itemLabels");
    QStringList totals;
    for (int r = 1; r < v.msgDayTotal2->rows(); ++r)
        totals.append(v.msgDayTotal2->cellText(r, 3));
    QCOMPARE(chartValues(v.mcrMain2), totals);
    QVERIFY(v.mcrMain2->isVisible() && !v.mcrMain3->isVisible());
    QCOMPARE(v.cmdTotal2->backColour(), RecordSide);
    QVERIFY(v.cmdDay2->isFace());
}

void TestHistoryView::hourChart()
{
    Diary d({QStringLiteral("A")},
            {"2008/01/30 00:00:00 A 2", "2008/01/30 07:05:00 A 1.5", "2008/01/30 07:06:00 A 1.5",
             "2008/01/30 7:30:00 A 1", "2008/01/30 23:59:59 A 3", "2008/01/30 24:00:00 A 9"});
    const History& v = *d.view;
    d.open();
    d.click(v.cmdJikan2);

    QStringList labels;
    QStringList values = repeated(QStringLiteral("0"), 24);
    for (int h = 0; h < 24; ++h)
        labels.append(QStringLiteral(" %1").arg(h));
    values[0] = QStringLiteral("2");
    values[7] = QStringLiteral("5"); // 1.5 -> 2, 2 + 1.5 -> 4 (halves to even), + 1
    values[23] = QStringLiteral("3");
    QCOMPARE(chartLabels(v.mcrMain2), labels);
    QCOMPARE(chartValues(v.mcrMain2), values);
    QVERIFY(v.mcrMain2->isVisible() && !v.mcrMain3->isVisible());
    QVERIFY(v.msgDayList2->isVisible());
    QCOMPARE(v.cmdJikan2->backColour(), RecordSide);
}

void TestHistoryView::dayTrendCharts_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("values");

    QTest::newRow("sets") << "cmdHigoto" << QStringList{"2", "0", "1"};
    QTest::newRow("totals") << "cmdHigoto2" << QStringList{"7", "0", "5"};
    QTest::newRow("averages") << "cmdHigoto3" << QStringList{"3.5", "0.0", "5.0"};
}

void TestHistoryView::dayTrendCharts()
{
    QFETCH(QString, button);
    Diary d({QStringLiteral("A")},
            {"2008/01/30 07:00:00 A 3", "2008/01/30 08:00:00 A 4", "2008/02/01 07:00:00 A 5"});
    const History& v = *d.view;
    d.open();
    auto* pressed = v.fraRenTai->findChild<GraphicalButton*>(button);
    QVERIFY(pressed);
    d.click(pressed);

    QTEST(chartValues(v.mcrMain3), "values");
    QCOMPARE(chartLabels(v.mcrMain3), repeated(QStringLiteral("-"), 3));
    QVERIFY(v.mcrMain3->isVisible() && !v.mcrMain2->isVisible());
    QVERIFY(v.msgDayList3->isVisible() && !v.msgDayList2->isVisible());
    for (GraphicalButton* b :
         {v.cmdDay2, v.cmdTotal2, v.cmdJikan2, v.cmdHigoto, v.cmdHigoto2, v.cmdHigoto3}) {
        if (b == pressed)
            QCOMPARE(b->backColour(), DayTrend);
        else
            QVERIFY(b->isFace());
    }
}

void TestHistoryView::chartButtonsSwapTheGrids()
{
    Diary d({QStringLiteral("A")}, recordsOverDays(3, 2));
    const History& v = *d.view;
    d.open();
    // Exactly one of the two grids is shown.
    auto dayTableShown = [&v] { return v.msgDayList3->isVisible() && !v.msgDayList2->isVisible(); };
    auto recordListShown = [&v] {
        return v.msgDayList2->isVisible() && !v.msgDayList3->isVisible();
    };

    QVERIFY(recordListShown());
    d.click(v.cmdHigoto2);
    QVERIFY(dayTableShown());
    // The item and hour charts leave the grid as the previous chart set it.
    d.click(v.cmdTotal2);
    QVERIFY(dayTableShown());
    d.click(v.cmdJikan2);
    QVERIFY(dayTableShown());
    d.click(v.cmdDay2);
    QVERIFY(recordListShown());
    d.click(v.cmdJikan2);
    QVERIFY(recordListShown());
}

void TestHistoryView::selectedChartAfterReopening_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("redrawn");

    QTest::newRow("record chart") << "cmdDay2" << true;
    QTest::newRow("item chart") << "cmdTotal2" << true;
    QTest::newRow("hour chart") << "cmdJikan2" << true;
    QTest::newRow("day-trend chart keeps its drawing") << "cmdHigoto" << false;
}

void TestHistoryView::selectedChartAfterReopening()
{
    QFETCH(QString, button);
    QFETCH(bool, redrawn);
    Diary d({QStringLiteral("A")}, {"2008/01/30 07:00:00 A 3"});
    const History& v = *d.view;
    d.open();
    auto* pressed = v.fraRenTai->findChild<GraphicalButton*>(button);
    QVERIFY(pressed);
    d.click(pressed);
    const QColor colour = pressed->backColour();
    Chart* chart = v.mcrMain2->isVisible() ? v.mcrMain2 : v.mcrMain3;
    const QStringList before = chartRows(chart);

    d.leave();
    d.writeRecords({"2008/01/30 07:00:00 A 3", "2008/01/31 08:00:00 A 4"});
    d.open();

    QCOMPARE(pressed->backColour(), colour);
    QVERIFY(chart->isVisible());
    QCOMPARE(v.msgDayList3->rows(), 3);
    const QStringList after = chartRows(chart);
    QCOMPARE(after != before, redrawn);
    // A redrawn chart shows what pressing its button shows.
    if (redrawn) {
        d.click(pressed);
        QCOMPARE(chartRows(chart), after);
    }
}

void TestHistoryView::buttonWhileShownDoesNothing()
{
    Diary d({QStringLiteral("A")}, {"2008/01/30 07:00:00 A 3"}, true);
    const History& v = *d.view;
    d.open();
    const int messages = int(d.dialogs.log().size());
    d.writeRecords({"2008/01/30 07:00:00 A 3", "2008/01/31 08:00:00 A 4"});
    d.open();

    QCOMPARE(d.dialogs.log().size(), messages);
    QCOMPARE(v.msgDayList2->rows(), 2);
    QCOMPARE(chartValues(v.mcrMain3), QStringList{"3"});
}

// Left for another view, the record list lets its records go; the other tables and the
// charts stay, and the next opening lists the file as it then is.
void TestHistoryView::leavingLetsTheRecordsGo()
{
    Diary d({QStringLiteral("A")}, {"2008/01/30 07:00:00 A 3", "2008/01/31 08:00:00 A 4"});
    const History& v = *d.view;
    d.open();
    QCOMPARE(v.msgDayList2->rows(), 3);
    d.leave();
    QCOMPARE(v.msgDayList2->rows(), 1);
    QCOMPARE(v.msgDayList2->cellText(0, 1), QStringLiteral("日付"));
    QCOMPARE(v.msgDayList3->rows(), 3);
    QCOMPARE(chartValues(v.mcrMain3), (QStringList{"3", "4"}));
    d.writeRecords({"2008/01/30 07:00:00 A 3"});
    d.open();
    QCOMPARE(v.msgDayList2->rows(), 2);
    QCOMPARE(v.msgDayList2->cellText(1, 4), QStringLiteral("3"));
    QCOMPARE(chartValues(v.mcrMain3), QStringList{"3"});
}

// Records of the first and the last day the format can name: one row per calendar day in
// between, made only when shown, and day-trend charts thinned to what can be drawn.
void TestHistoryView::datesFarApart()
{
    Diary d({QStringLiteral("A")}, {"0001/01/01 07:00:00 A 3", "0001/01/01 08:00:00 A 4",
                                    "5000/06/15 07:00:00 A 9", "9999/12/31 07:00:00 A 5"});
    const History& v = *d.view;
    d.open();
    const int days = 3'652'059; // 0001/01/01 to 9999/12/31
    QCOMPARE(v.msgDayList3->rows(), days + 1);
    auto row = [&](int r) {
        QStringList cells;
        for (int c = 0; c < v.msgDayList3->cols(); ++c)
            cells.append(v.msgDayList3->cellText(r, c));
        return cells.join(QLatin1Char(','));
    };
    QCOMPARE(row(1), QString("1,0001/01/01,2,7,4,3.5"));
    QCOMPARE(row(2), QString("2,0001/01/02,0,0,0,0.0"));
    QCOMPARE(row(days), QString("%1,9999/12/31,1,5,5,5.0").arg(days));
    const int mid = int(QDate(5000, 6, 15).toJulianDay() - QDate(1, 1, 1).toJulianDay()) + 1;
    QCOMPARE(row(mid), QString("%1,5000/06/15,1,9,9,9.0").arg(mid));
    QCOMPARE(v.msgDayList3->topRow(), days); // scrolled to the last day, as always

    // The chart is handed one number per day and draws a line thinned to its width, every
    // peak kept.
    d.click(v.cmdHigoto2);
    v.mcrMain3->refresh();
    QCOMPARE(v.mcrMain3->rowCount(), days);
    QCOMPARE(v.mcrMain3->shownValueRange().second >= 9, true);
    QVERIFY(!v.mcrMain3->shownAsBars());
}

void TestHistoryView::emptyDiary_data()
{
    QTest::addColumn<QStringList>("atStart");
    QTest::addColumn<QStringList>("atOpening");

    const QStringList some = {"2008/01/30 07:00:00 A 3", "2008/01/31 07:00:00 A 4"};
    QTest::newRow("no records") << QStringList{} << QStringList{};
    QTest::newRow("file emptied since the daily rebuild") << some << QStringList{};
    QTest::newRow("records written since the daily rebuild found none") << QStringList{} << some;
}

void TestHistoryView::emptyDiary()
{
    QFETCH(QStringList, atStart);
    QFETCH(QStringList, atOpening);
    Diary d({QStringLiteral("A")}, atStart);
    const History& v = *d.view;
    d.writeRecords(atOpening);
    d.open();

    QCOMPARE(d.window->visibleFrame(), ctl<QFrame>(*d.window, "fraRenTai"));
    for (Grid* grid : {v.msgDayList2, v.msgDayList3, v.msgDayTotal2}) {
        QCOMPARE(grid->rows(), 1);
        QVERIFY(!headerRow(grid).isEmpty());
    }
    QVERIFY(d.dialogs.log().isEmpty());
    // Every chart still switches over the empty tables.
    for (GraphicalButton* b :
         {v.cmdDay2, v.cmdTotal2, v.cmdJikan2, v.cmdHigoto, v.cmdHigoto2, v.cmdHigoto3})
        d.click(b);
    QVERIFY(v.mcrMain3->rowsData().isEmpty());
}

QTEST_MAIN(TestHistoryView)
#include "tst_historyview.moc"
