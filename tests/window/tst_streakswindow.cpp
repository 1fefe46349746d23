// The streaks and goals window beyond its scenarios: an unreadable 目標.txt is told and its
// goals are not offered for editing; the bars follow the goals.
#include "support/DiaryFixture.h"

#include "store/GoalFile.h"
#include "ui/Grid.h"
#include "window/StreaksWindow.h"

#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;

class TestStreaksWindow : public QObject
{
    Q_OBJECT

private slots:
    void unreadableGoalFile()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s},
                     {DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s)});
        QVERIFY(QDir(d.path()).mkdir(GoalFile::FileName));
        d.start().openStreaks();
        auto* window = d.find<StreaksWindow>(u"frmStreaks"_s);
        QVERIFY(window && window->isVisible());
        QCOMPARE(d.messageTitles().last(), u"目標の読み込み"_s);
        QVERIFY(d.dialogs.log().last().text.contains(GoalFile::FileName));
        QVERIFY(!window->editGoal(1, StreaksWindow::WeekGoalCol));
        // Told once, not at every refresh.
        const qsizetype told = d.dialogs.log().size();
        window->refresh();
        QCOMPARE(d.dialogs.log().size(), told);
        QVERIFY(QFileInfo(d.filePath(GoalFile::FileName)).isDir());
    }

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
};

QTEST_MAIN(TestStreaksWindow)
#include "tst_streakswindow.moc"
