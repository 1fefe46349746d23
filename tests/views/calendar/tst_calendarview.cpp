// The calendar view driven through the real window: its layout, the scrolling of both grids,
// the records it leaves out and the rebuild at every opening. The cases of its contents are
// the scenarios in tests/scenarios/calendar/.

#include "support/ChartText.h"
#include "support/DiaryFixture.h"

#include "document/DiaryContext.h"
#include "ui/Chart.h"
#include "ui/ColourLabel.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QTest>

namespace {

QString rec(const QString& date, const QString& count = QStringLiteral("10"))
{
    return DiaryFixture::record(date, QStringLiteral("07:00:00"), QStringLiteral("腹筋"), count);
}

// The texts of one grid row joined by ",".
QString rowText(const Grid* grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid->cols(); ++c)
        cells.append(grid->cellText(row, c));
    return cells.join(QLatin1Char(','));
}

// The view's controls, by their names.
struct Calendar
{
    explicit Calendar(const QWidget& window) : fraCale(child<QFrame>(window, "fraCale")) {}
    QFrame* fraCale;
    std::array<ColourLabel*, 7> lblHan = children<ColourLabel, 7>(*fraCale, "lblHan(%1)");
    Grid* msgCale = child<Grid>(*fraCale, "msgCale");
    Grid* msgCale_w = child<Grid>(*fraCale, "msgCale_w");
    Chart* mcrKensu = child<Chart>(*fraCale, "mcrKensu");
    Chart* mcrKingaku = child<Chart>(*fraCale, "mcrKingaku");
    std::array<QFrame*, 2> Frame8 = children<QFrame, 2>(*fraCale, "Frame8(%1)");
    std::array<QLabel*, 2> Label14 = children<QLabel, 2>(*fraCale, "Label14(%1)");
};

QStringList captions(const Calendar& view)
{
    QStringList texts;
    for (const ColourLabel* label : view.lblHan)
        texts.append(label->text());
    return texts;
}

const QStringList NoDays = {"0回：0日",   "1-2回：0日",  "3-4回：0日", "5-6回：0日",
                            "7-8回：0日", "9-10回：0日", "10超：0日"};

} // namespace

class TestCalendarView : public QObject
{
    Q_OBJECT

private:
    static void open(DiaryFixture& d)
    {
        QTest::mouseClick(d.find<GraphicalButton>(QStringLiteral("cmdCale")), Qt::LeftButton);
    }

private slots:
    void layoutAndHelp()
    {
        DiaryFixture d;
        d.writeDiary({QStringLiteral("腹筋")}, {rec("2008/03/01")});
        d.write(DiaryFiles::Settings, {QStringLiteral("\"ヘルプツアー\",1")});
        d.start();
        d.dialogs.clearLog();
        open(d);
        Calendar v(*d.window);

        QCOMPARE(d.window->visibleFrame(), v.fraCale);
        QCOMPARE(v.fraCale->objectName(), QStringLiteral("fraCale"));
        QCOMPARE(d.messageTitles(), QStringList{QStringLiteral("ヘルプツアー")});
        QCOMPARE(d.dialogs.log()[0].text,
                 QStringLiteral("実施状況を色と数字で把握できるカレンダーです。\r\n\r\n"
                                "月毎のデータリストと週毎のデータリストを持ちます。\r\n\r\n"
                                "色が実施状況（セット数）、数字が合計回数を表します。\r\n\r\n"
                                "週毎で件数と台数をグラフ表示できます。\r\n\r\n"));

        // Places in twips as laid out.
        const struct
        {
            QWidget* widget;
            const char* name;
            QRect twips;
        } places[] = {
            {v.lblHan[0], "lblHan(0)", {150, 225, 1590, 315}},
            {v.lblHan[1], "lblHan(1)", {1725, 225, 1590, 315}},
            {v.lblHan[2], "lblHan(2)", {3300, 225, 1665, 315}},
            {v.lblHan[6], "lblHan(6)", {9900, 225, 1665, 315}},
            {v.msgCale, "msgCale", {150, 525, 11435, 3015}},
            {v.msgCale_w, "msgCale_w", {150, 3675, 3865, 3675}},
            {v.mcrKensu, "mcrKensu", {4095, 3675, 3690, 3690}},
            {v.mcrKingaku, "mcrKingaku", {7875, 3675, 3690, 3690}},
            {v.Frame8[0], "Frame8(0)", {6300, 3750, 1290, 315}},
            {v.Frame8[1], "Frame8(1)", {10200, 3750, 1140, 315}},
            {v.Label14[0], "Label14(0)", {75, 75, 1140, 165}},
            {v.Label14[1], "Label14(1)", {150, 75, 990, 165}},
        };
        for (const auto& p : places) {
            QCOMPARE(p.widget->objectName(), QString::fromLatin1(p.name));
            QCOMPARE(p.widget->geometry(),
                     Twips::rect(p.twips.x(), p.twips.y(), p.twips.width(), p.twips.height()));
        }
        QCOMPARE(v.Label14[0]->text(), QStringLiteral("週別セット数"));
        QCOMPARE(v.Label14[1]->text(), QStringLiteral("週別回数"));
        for (int band = 0; band < 7; ++band) {
            QVERIFY(v.lblHan[band]->hasSingleBorder());
            QCOMPARE(v.lblHan[band]->fore(), QColor(0, 0, 0));
            QCOMPARE(v.lblHan[band]->font().pointSizeF(), 11.25);
        }
        QCOMPARE(v.lblHan[0]->back(), QColor(255, 255, 255));
        QCOMPARE(v.lblHan[6]->back(), QColor(192, 192, 255));

        // The grids: one fixed row, the header, whose text is black; no fixed column.
        QCOMPARE(v.msgCale->cols(), 32);
        QCOMPARE(v.msgCale_w->cols(), 8);
        QCOMPARE(v.msgCale_w->fontSize(), 9.0);
        for (Grid* g : {v.msgCale, v.msgCale_w}) {
            QCOMPARE(g->fixedRows(), 1);
            QCOMPARE(g->fixedCols(), 0);
            QCOMPARE(g->fixedForeColour(), QColor(0, 0, 0));
            // Cells without a colour of their own have the grid's background, the system
            // window colour; a wide number shows whole.
            QCOMPARE(g->backColour(), QApplication::palette().color(QPalette::Base));
            QVERIFY(g->fitText());
            QCOMPARE(g->colWidth(0), 1310);
            QCOMPARE(g->colAlignment(0), int(Grid::Align::Centre));
            QCOMPARE(g->fixedAlignment(0), int(Grid::Align::Centre));
        }
        QCOMPARE(v.msgCale->colWidth(31), 315);
        QCOMPARE(v.msgCale->colAlignment(1), -1);
        QCOMPARE(v.msgCale_w->colWidth(7), 320);
        QCOMPARE(v.msgCale_w->fixedAlignment(7), int(Grid::Align::Centre));
        QCOMPARE(v.msgCale_w->colAlignment(7), -1);
        // The whole month fits beside the labels: the days never scroll sideways.
        QVERIFY(v.msgCale->cellRect(0, 31).right() < v.msgCale->viewport()->width());
        QVERIFY(v.msgCale_w->cellRect(0, 7).right() < v.msgCale_w->viewport()->width());

        // Opening the view while it is shown does nothing.
        d.write(DiaryFiles::Data, {rec("2008/03/01"), rec("2008/03/01")});
        open(d);
        QCOMPARE(d.dialogs.log().size(), 1);
        QCOMPARE(v.msgCale->cellText(1, 1), QStringLiteral("1"));
    }

    // A grid of more than 13 (months) or 16 (weeks) rows scrolls so that its last row is the
    // top one shown.
    void scrolling_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("monthRows");
        QTest::addColumn<int>("monthTop");
        QTest::addColumn<int>("weekRows");
        QTest::addColumn<int>("weekTop");
        // 2008/03/03 is a Monday: its week begins on 2008/03/02.
        QTest::newRow("12 months, 13 rows, no scrolling") << "2008/01/01"
                                                          << "2008/12/31" << 13 << 1 << 54 << 53;
        QTest::newRow("13 months, 14 rows, scrolled") << "2008/01/01"
                                                      << "2009/01/01" << 14 << 13 << 54 << 53;
        QTest::newRow("15 weeks, 16 rows, no scrolling") << "2008/03/03"
                                                         << "2008/06/08" << 5 << 1 << 16 << 1;
        QTest::newRow("16 weeks, 17 rows, scrolled") << "2008/03/03"
                                                     << "2008/06/15" << 5 << 1 << 17 << 16;
        QTest::newRow("nine years") << "2004/10/23"
                                    << "2013/11/24" << 111 << 110 << 477 << 476;
    }

    void scrolling()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(int, monthRows);
        QFETCH(int, monthTop);
        QFETCH(int, weekRows);
        QFETCH(int, weekTop);
        DiaryFixture d;
        d.writeDiary({QStringLiteral("腹筋")}, {rec(first), rec(last)});
        d.start();
        open(d);
        const Calendar v(*d.window);
        QCOMPARE(v.msgCale->rows(), monthRows);
        QCOMPARE(v.msgCale->topRow(), monthTop);
        QCOMPARE(v.msgCale_w->rows(), weekRows);
        QCOMPARE(v.msgCale_w->topRow(), weekTop);
        // The last row is wholly in view.
        for (const Grid* g : {v.msgCale, v.msgCale_w}) {
            const QRect lastRow = g->cellRect(g->rows() - 1, 1);
            QVERIFY2(lastRow.top() >= 0 && lastRow.bottom() < g->viewport()->height(),
                     qPrintable(g->objectName()));
        }
    }

    // Records dated outside StartDate ... LastDate (a file out of date order, a date that names
    // no day) are in no cell and no chart.
    void recordsOutsideTheHistory()
    {
        DiaryFixture d;
        d.writeDiary({QStringLiteral("腹筋")},
                     {rec("2008/03/03", "1"), rec("2008/02/25", "2"), rec("2008/03/04", "4"),
                      rec("2008/03/32", "8"), rec("2008/04/01", "16"), rec("2008/03/05", "32")});
        d.start();
        // The daily view read the history as 2008/03/03 to 2008/03/05.
        QCOMPARE(d.window->session().StartDate, QStringLiteral("2008/03/03"));
        QCOMPARE(d.window->session().LastDate, QStringLiteral("2008/03/05"));
        open(d);
        const Calendar v(*d.window);
        QCOMPARE(v.msgCale->rows(), 2);
        QCOMPARE(rowText(v.msgCale, 1),
                 QStringLiteral("2008年03月,,,1,1,1,,,,,,,,,,,,,,,,,,,,,,,,,,"));
        QCOMPARE(v.msgCale_w->rows(), 2);
        QCOMPARE(rowText(v.msgCale_w, 1), QStringLiteral("08年03月02日,,1,1,1,,,"));
        QCOMPARE(chartValues(v.mcrKensu), QStringList({"0", "1", "1", "1", "0", "0", "0"}));
        QCOMPARE(chartValues(v.mcrKingaku), QStringList({"0", "1", "4", "32", "0", "0", "0"}));
        QCOMPARE(captions(v), QStringList({"0回：0日", "1-2回：3日", "3-4回：0日", "5-6回：0日",
                                           "7-8回：0日", "9-10回：0日", "10超：0日"}));
    }

    // The ends of the history name no day or stand in the wrong order: there is no history to
    // show, as in an empty diary.
    void endsWithoutAHistory_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("last");
        QTest::newRow("first record not a date") << "2008/02/30"
                                                 << "2008/03/05";
        QTest::newRow("last record not a date") << "2008/03/01"
                                                << "0000/00/00";
        QTest::newRow("last before first") << "2008/03/05"
                                           << "2008/03/01";
    }

    void endsWithoutAHistory()
    {
        QFETCH(QString, start);
        QFETCH(QString, last);
        DiaryFixture d;
        d.writeDiary({QStringLiteral("腹筋")}, {rec("2008/03/01"), rec("2008/03/05")});
        d.start();
        open(d);
        Calendar v(*d.window);
        QCOMPARE(v.msgCale->rows(), 2);
        QCOMPARE(v.lblHan[1]->text(), QStringLiteral("1-2回：2日"));

        QTest::mouseClick(d.find<GraphicalButton>(QStringLiteral("cmdMain")), Qt::LeftButton);
        d.window->diary().session().setRecordSpan(false, start, last);
        open(d);
        QCOMPARE(v.msgCale->rows(), 1);
        QCOMPARE(rowText(v.msgCale, 0),
                 QStringLiteral("年月,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,"
                                "23,24,25,26,27,28,29,30,31"));
        QCOMPARE(v.msgCale_w->rows(), 1);
        QCOMPARE(rowText(v.msgCale_w, 0), QStringLiteral("年月日,日,月,火,水,木,金,土"));
        QCOMPARE(captions(v), NoDays);
        QCOMPARE(chartValues(v.mcrKensu), QStringList({"0", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(chartLabels(v.mcrKingaku),
                 QStringList({"日", "月", "火", "水", "木", "金", "土"}));
    }

    // Every opening reads the file again; the history's ends are those of the daily view's
    // last rebuild.
    void everyOpeningReadsTheFile()
    {
        DiaryFixture d;
        d.writeDiary({QStringLiteral("腹筋")}, {rec("2008/03/01"), rec("2008/03/02")});
        d.start();
        open(d);
        const Calendar v(*d.window);
        QCOMPARE(v.msgCale->cellText(1, 2), QStringLiteral("1"));

        QTest::mouseClick(d.find<GraphicalButton>(QStringLiteral("cmdMain")), Qt::LeftButton);
        d.write(DiaryFiles::Data,
                {rec("2008/03/01"), rec("2008/03/02"), rec("2008/03/02", "5"), rec("2008/03/03")});
        open(d);
        QCOMPARE(v.msgCale->cellText(1, 2), QStringLiteral("2"));
        // 2008/03/03 lies after the LastDate the daily view found.
        QCOMPARE(v.msgCale->cellText(1, 3), QString());
        QCOMPARE(chartValues(v.mcrKingaku), QStringList({"15", "0", "0", "0", "0", "0", "10"}));
    }
};

QTEST_MAIN(TestCalendarView)
#include "tst_calendarview.moc"
