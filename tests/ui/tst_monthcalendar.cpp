#include "ui/MonthCalendar.h"

#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

class TestMonthCalendar : public QObject
{
    Q_OBJECT

private:
    // Shows the calendar at the size of the daily view's one, inside a window.
    void showCalendar(MonthCalendar& calendar)
    {
        m_window = std::make_unique<QWidget>();
        m_window->resize(300, 200);
        calendar.setParent(m_window.get());
        calendar.setGeometry(10, 10, 159, 148);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    std::unique_ptr<QWidget> m_window;

private slots:
    void cleanup() { m_window.reset(); }

    void weeksStartOnSundayWithJapaneseDayNames()
    {
        MonthCalendar calendar;
        calendar.setSelected(QDate(2008, 3, 1));
        showCalendar(calendar);
        const auto* view = calendar.findChild<QTableView*>("qt_calendar_calendarview");
        QVERIFY(view);
        QStringList names;
        for (int c = 0; c < 7; ++c)
            names << view->model()->index(0, c).data().toString();
        QCOMPARE(names, (QStringList{"日", "月", "火", "水", "木", "金", "土"}));
        QCOMPARE(calendar.titleText(), QStringLiteral("2008年3月"));
        // 2008/03/02 is a Sunday: first column of the first full week.
        QCOMPARE(view->model()->index(2, 0).data().toInt(), 2);
        // All seven columns fit into the small calendar.
        QVERIFY(view->viewport()->rect().contains(view->visualRect(view->model()->index(6, 6))));
    }

    void clickSelectsAndReportsTheDate_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<QDate>("clicked");
        QTest::newRow("same month") << QDate(2008, 3, 1) << QDate(2008, 3, 19);
        QTest::newRow("a Sunday the 1st") << QDate(2008, 6, 20) << QDate(2008, 6, 1);
        QTest::newRow("last day") << QDate(2008, 3, 1) << QDate(2008, 3, 31);
        QTest::newRow("other month") << QDate(2008, 3, 1) << QDate(2007, 12, 24);
    }

    void clickSelectsAndReportsTheDate()
    {
        QFETCH(QDate, shown);
        QFETCH(QDate, clicked);
        MonthCalendar calendar;
        calendar.setSelected(shown);
        showCalendar(calendar);
        QDate selectedAtSignal;
        connect(&calendar, &MonthCalendar::dateClicked, this,
                [&] { selectedAtSignal = calendar.selected(); });
        QSignalSpy spy(&calendar, &MonthCalendar::dateClicked);
        const QPoint centre = calendar.dayCellCentre(clicked);
        QTest::mouseClick(calendar.dayCellWidget(), Qt::LeftButton, {}, centre);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.first().first().toDate(), clicked);
        QCOMPARE(selectedAtSignal, clicked);
        QCOMPARE(calendar.monthShown(), clicked.month());
        QCOMPARE(calendar.titleText(),
                 QStringLiteral("%1年%2月").arg(clicked.year()).arg(clicked.month()));
    }

    void selectingFromCodeIsSilent()
    {
        MonthCalendar calendar;
        showCalendar(calendar);
        QSignalSpy spy(&calendar, &MonthCalendar::dateClicked);
        calendar.setSelected(QDate(2004, 10, 27));
        QCOMPARE(calendar.selected(), QDate(2004, 10, 27));
        QCOMPARE(calendar.yearShown(), 2004);
        QCOMPARE(calendar.monthShown(), 10);
        QCOMPARE(spy.count(), 0);
    }
};

QTEST_MAIN(TestMonthCalendar)
#include "tst_monthcalendar.moc"
