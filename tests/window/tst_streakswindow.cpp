// The streaks and goals window beyond its scenarios: an unreadable 目標.txt is told and its
// goals are not offered for editing; the bars follow the goals; the year's squares against a
// table of days, its years turned, a day's tool tip; the weekly goal's weeks against a diary
// counted by hand; an unreadable 休み.txt told and its editing off.
#include "support/DiaryFixture.h"

#include "store/GoalFile.h"
#include "store/RestFile.h"
#include "ui/Grid.h"
#include "ui/YearSquares.h"
#include "window/RestPage.h"
#include "window/StreaksWindow.h"
#include "window/YearPage.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace Qt::StringLiterals;

// Each test makes its own diary, opens the streaks window from the started main window and finds
// its controls by name. Rows given by yearSquares_data are run one by one through yearSquares,
// each with a new fixture.
class TestStreaksWindow : public QObject
{
    Q_OBJECT

private slots:
    void unreadableGoalFile()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s},
                     {DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s)});
        // A folder under the file's name exists but cannot be read as a file, which sets this case
        // apart from a diary without goals.
        QVERIFY(QDir(d.path()).mkdir(GoalFile::FileName));
        d.start().openStreaks();
        auto* window = d.find<StreaksWindow>(u"frmStreaks"_s);
        QVERIFY(window && window->isVisible());
        QCOMPARE(d.messageTitles().last(), u"目標の読み込み"_s);
        QVERIFY(d.dialogs.log().last().text.contains(GoalFile::FileName));
        // Row 1 is the first item. Editing must be refused, since saving new goals would replace
        // contents that were never read.
        QVERIFY(!window->editGoal(1, StreaksWindow::WeekGoalCol));
        // Told once, not at every refresh.
        const qsizetype told = d.dialogs.log().size();
        window->refresh();
        QCOMPARE(d.dialogs.log().size(), told);
        // Neither the message nor the refused edit may have put a file in the folder's place.
        QVERIFY(QFileInfo(d.filePath(GoalFile::FileName)).isDir());
    }

    // A goal line holds the item, the days a week and the amount a day. 腕立て has records on two of
    // its 4 days this week, so 0.5, and 50 of 100 today, also 0.5. 腹筋 has 60 of 50 today, which
    // stops at 1.0 and counts as met.
    void bars()
    {
        DiaryFixture d;
        d.clock.setToday(QDate(2008, 3, 5));
        d.writeDiary({u"腕立て"_s, u"腹筋"_s, u"背筋"_s},
                     {DiaryFixture::record(u"2008/03/04"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s),
                      DiaryFixture::record(u"2008/03/05"_s, u"07:00:00"_s, u"腕立て"_s, u"50"_s),
                      DiaryFixture::record(u"2008/03/05"_s, u"07:00:00"_s, u"腹筋"_s, u"60"_s)});
        d.write(GoalFile::FileName, {u"\"腕立て\",4,100"_s, u"\"腹筋\",,50"_s});
        d.start().openStreaks();
        auto* window = d.find<StreaksWindow>(u"frmStreaks"_s);
        QVERIFY(window);
        const struct
        {
            int row;
            int col;
            // From 0 to 1, or -1 where no bar belongs: a goal left empty, an item without goals,
            // the row after the three items, or a column that has no goal.
            double fill;
            bool met;
        } cases[] = {
            {1, StreaksWindow::WeekCol, 0.5, false},   {1, StreaksWindow::TodayCol, 0.5, false},
            {2, StreaksWindow::WeekCol, -1, false},    {2, StreaksWindow::TodayCol, 1.0, true},
            {3, StreaksWindow::TodayCol, -1, false},   {4, StreaksWindow::WeekCol, -1, false},
            {1, StreaksWindow::CurrentCol, -1, false},
        };
        for (const auto& c : cases) {
            const StreaksWindow::Bar bar = window->barAt(c.row, c.col);
            QCOMPARE(bar.fill, c.fill);
            QCOMPARE(bar.met, c.met);
        }
    }

    // Today 2008/03/05. Records: 2007/12/31 two, 2008/01/01 one, 03/04 two of 腕立て and one of
    // 腹筋, 03/05 eleven of 腹筋. The whole diary rests 08/10 to 08/16, 腕立て every Sunday.
    void yearSquares_data()
    {
        // The band grows with the day's records: one or two give 1, three give 2 and eleven give
        // 6. The flags are independent of it, so a day outside the year can still have a band.
        QTest::addColumn<QString>("item"); // empty: the whole diary
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("band");
        QTest::addColumn<QString>("flags"); // o: outside the year, r: rest, t: today
        // 2008/01/01 is a Tuesday and weeks begin on Sunday, so the first column starts at
        // 2007/12/30. At the other end, the 53rd week runs to 2009/01/03, the day of the row for
        // the next year.
        QTest::newRow("the year before, in the first week")
            << "" << QDate(2007, 12, 31) << 1 << "o";
        QTest::newRow("one record") << "" << QDate(2008, 1, 1) << 1 << "";
        QTest::newRow("three records") << "" << QDate(2008, 3, 4) << 2 << "";
        QTest::newRow("eleven records today") << "" << QDate(2008, 3, 5) << 6 << "t";
        QTest::newRow("nothing") << "" << QDate(2008, 3, 6) << 0 << "";
        QTest::newRow("a holiday") << "" << QDate(2008, 8, 12) << 0 << "r";
        // The Sunday rest belongs to 腕立て alone. The whole diary and 腹筋 must not show it, while the
        // August holiday of the whole diary does show for an item.
        QTest::newRow("a Sunday of the whole diary") << "" << QDate(2008, 3, 2) << 0 << "";
        QTest::newRow("the next year, in the last week") << "" << QDate(2009, 1, 3) << 0 << "o";
        QTest::newRow("an item's records") << "腕立て" << QDate(2008, 3, 4) << 1 << "";
        QTest::newRow("an item without records today") << "腕立て" << QDate(2008, 3, 5) << 0 << "t";
        QTest::newRow("an item's weekly rest day") << "腕立て" << QDate(2008, 3, 2) << 0 << "r";
        QTest::newRow("the whole diary's holiday for an item")
            << "腕立て" << QDate(2008, 8, 12) << 0 << "r";
        QTest::newRow("another item's Sunday") << "腹筋" << QDate(2008, 3, 9) << 0 << "";
    }

    void yearSquares()
    {
        QFETCH(QString, item);
        QFETCH(QDate, day);
        QFETCH(int, band);
        QFETCH(QString, flags);
        DiaryFixture d;
        writeYearDiary(d);
        d.start().openStreaks();
        auto* page = d.find<StreaksWindow>(u"frmStreaks"_s)->yearPage();
        auto* squares = d.find<YearSquares>(u"picYear"_s);
        auto* items = d.find<QComboBox>(u"cboYearItem"_s);
        QCOMPARE(page->year(), 2008);
        // The window opens on today's year with today's square current, before any item is chosen.
        QCOMPARE(squares->dateAt(squares->current()), QDate(2008, 3, 5));
        items->setCurrentIndex(items->findText(item.isEmpty() ? u"日記全体"_s : item));
        const int index = squares->indexOf(day);
        // A negative index means that the day has no square in the year shown.
        QVERIFY(index >= 0);
        quint8 expected = 0;
        if (flags.contains(u'o'))
            expected |= YearSquares::Outside;
        if (flags.contains(u'r'))
            expected |= YearSquares::Rest;
        if (flags.contains(u't'))
            expected |= YearSquares::Today;
        // Compares band and flags together, so a flag that is set without being expected fails as
        // well.
        QCOMPARE(squares->square(index), (YearSquares::Square{quint8(band), expected}));
    }

    // The tip lists each record of the day and then the totals. 腕立て has 10 and 12.5; the record's
    // own line keeps the fraction and the total shows 22.
    void yearTurnedAndToolTip()
    {
        DiaryFixture d;
        writeYearDiary(d);
        d.start().openStreaks();
        auto* page = d.find<StreaksWindow>(u"frmStreaks"_s)->yearPage();
        auto* squares = d.find<YearSquares>(u"picYear"_s);
        const QString tip = page->tipOf(squares->indexOf(QDate(2008, 3, 4)));
        QCOMPARE(tip, u"2008/03/04（火）　3件\n07:00:00　腕立て　10\n07:30:00　腕立て　12.5\n"
                      u"08:00:00　腹筋　5\n合計: 腕立て 22・腹筋 5"_s);
        QCOMPARE(page->dayLine(squares->indexOf(QDate(2008, 3, 5))),
                 u"2008/03/05（水） 今日　11件"_s);
        // ◀ turns to 2007 with the same day; PageDown back; the arrows past the last week go
        // on into the next year.
        d.find<QPushButton>(u"cmdYearPrev"_s)->click();
        QCOMPARE(page->year(), 2007);
        QCOMPARE(squares->dateAt(squares->current()), QDate(2007, 3, 5));
        // The same day was marked as outside when 2008 was shown. In its own year it has its two
        // records, band 1.
        QCOMPARE(squares->square(squares->indexOf(QDate(2007, 12, 31))).band, 1);
        QTest::keyClick(squares, Qt::Key_PageDown);
        QCOMPARE(page->year(), 2008);
        // A step to the right is one week, as each column is a week: from 2008/12/31 it leads to
        // 2009/01/07, which lies in the next year.
        page->showDay(QDate(2008, 12, 31));
        QTest::keyClick(squares, Qt::Key_Right);
        QCOMPARE(page->year(), 2009);
        QCOMPARE(squares->dateAt(squares->current()), QDate(2009, 1, 7));
        // 2000 begins on a Saturday and ends on a Sunday past its 53rd week: that day is the
        // first square of 2001.
        page->showDay(QDate(2000, 12, 31));
        QCOMPARE(page->year(), 2001);
        QCOMPARE(squares->current(), 0);
        QCOMPARE(squares->square(0).flags, quint8(YearSquares::Outside));
    }

    // The weekly goal's weeks of 腕立て (two days a week) from its first week to last week: the
    // week of 02/10 met, of 02/17 missed, of 02/24 met; this week (03/02) not yet counted.
    void goalWeeks()
    {
        DiaryFixture d;
        d.clock.setToday(QDate(2008, 3, 5));
        QStringList records;
        // Counted from Sunday to Saturday, these are two days in the first week, one in the second
        // and three in the third. The last day falls in the current week, which is still open.
        for (const char* day : {"2008/02/10", "2008/02/11", "2008/02/18", "2008/02/24",
                                "2008/02/25", "2008/02/26", "2008/03/03"})
            records << DiaryFixture::record(QString::fromLatin1(day), u"07:00:00"_s, u"腕立て"_s,
                                            u"10"_s);
        d.writeDiary({u"腕立て"_s, u"腹筋"_s}, records);
        d.write(GoalFile::FileName, {u"\"腕立て\",2,"_s, u"\"腹筋\",,50"_s});
        d.start().openStreaks();
        auto* weeks = d.find<Grid>(u"msgGoalWeeks"_s);
        // The header and 腕立て. 腹筋 has only a daily goal, so it gets no row here.
        QCOMPARE(weeks->rows(), 2);
        QStringList row;
        for (int c = 0; c < StreaksWindow::WeeksColumnCount; ++c)
            row << weeks->cellText(1, c);
        // Two of the three finished weeks met the goal, and 2/3 rounds to 67%. Had the open week
        // been counted as missed, the share would be 2/4.
        QCOMPARE(row, (QStringList{u"腕立て"_s, u"2日"_s, u"2週"_s, u"1週"_s, u"2/3（67%）"_s,
                                   u"2/3（67%）"_s, u"2/3（67%）"_s, u"1週"_s}));
    }

    void unreadableRestFile()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s},
                     {DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s)});
        QVERIFY(QDir(d.path()).mkdir(RestFile::FileName));
        d.start().openStreaks();
        auto* window = d.find<StreaksWindow>(u"frmStreaks"_s);
        QCOMPARE(d.messageTitles().last(), u"休みの日の読み込み"_s);
        QVERIFY(d.dialogs.log().last().text.contains(RestFile::FileName));
        // Editing is closed in two places: the button is disabled, and markSpan refuses when
        // called directly. Rest days that could not be read are thus not written over.
        QVERIFY(!d.find<QPushButton>(u"cmdRestMark"_s)->isEnabled());
        QVERIFY(!window->restPage()->markSpan(false));
        // Told once, not at every refresh.
        const qsizetype told = d.dialogs.log().size();
        window->refresh();
        QCOMPARE(d.dialogs.log().size(), told);
        QVERIFY(QFileInfo(d.filePath(RestFile::FileName)).isDir());
    }

private:
    // The diary shared by the two tests of the year's squares. The clock is set before the diary
    // is started, because the window takes its year and its current square from that day.
    static void writeYearDiary(DiaryFixture& d)
    {
        d.clock.setToday(QDate(2008, 3, 5));
        QStringList records{
            DiaryFixture::record(u"2007/12/31"_s, u"07:00:00"_s, u"腕立て"_s, u"10"_s),
            DiaryFixture::record(u"2007/12/31"_s, u"08:00:00"_s, u"腹筋"_s, u"10"_s),
            DiaryFixture::record(u"2008/01/01"_s, u"07:00:00"_s, u"腹筋"_s, u"10"_s),
            DiaryFixture::record(u"2008/03/04"_s, u"07:00:00"_s, u"腕立て"_s, u"10"_s),
            DiaryFixture::record(u"2008/03/04"_s, u"07:30:00"_s, u"腕立て"_s, u"12.5"_s),
            DiaryFixture::record(u"2008/03/04"_s, u"08:00:00"_s, u"腹筋"_s, u"5"_s)};
        // Eleven records one minute apart, from 07:00 to 07:10. The minute is padded to two digits
        // to keep the time's form.
        for (int i = 0; i < 11; ++i)
            records << DiaryFixture::record(
                u"2008/03/05"_s, u"07:%1:00"_s.arg(i, 2, 10, QLatin1Char('0')), u"腹筋"_s, u"1"_s);
        d.writeDiary({u"腕立て"_s, u"腹筋"_s}, records);
        // The first line is a span from its first to its last day, and the empty third field makes
        // it hold for the whole diary. The second repeats every week on Sunday for the one item
        // named.
        d.write(RestFile::FileName,
                {u"\"2008/08/10\",\"2008/08/16\",\"\""_s, u"\"毎週\",\"日\",\"腕立て\""_s});
    }
};

QTEST_MAIN(TestStreaksWindow)
#include "tst_streakswindow.moc"
