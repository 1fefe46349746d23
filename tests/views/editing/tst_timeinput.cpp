// What the record editor takes as a time.
#include "views/editing/TimeInput.h"

#include <QtTest>

class TestTimeInput : public QObject
{
    Q_OBJECT
private slots:
    void parses_data();
    void parses();
};

void TestTimeInput::parses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("time"); // "HH:mm:ss", or empty when refused
    QTest::newRow("h:m") << "7:5"
                         << "07:05:00";
    QTest::newRow("hh:mm") << "07:05"
                           << "07:05:00";
    QTest::newRow("h:mm:ss") << "7:05:09"
                             << "07:05:09";
    QTest::newRow("last second of the day") << "23:59:59"
                                            << "23:59:59";
    QTest::newRow("midnight") << "0:00"
                              << "00:00:00";
    QTest::newRow("blanks around") << "  7:05 "
                                   << "07:05:00";
    QTest::newRow("full-width") << "７：０５"
                                << "07:05:00";
    QTest::newRow("date alone") << "2008/1/5"
                                << "00:00:00";
    QTest::newRow("date with dashes") << "2008-01-05"
                                      << "00:00:00";
    QTest::newRow("date and time") << "2008/1/5 7:05"
                                   << "07:05:00";
    QTest::newRow("hour 24") << "24:00"
                             << "";
    QTest::newRow("hour 25") << "25:00"
                             << "";
    QTest::newRow("minute 60") << "7:60"
                               << "";
    QTest::newRow("second 60") << "7:05:60"
                               << "";
    QTest::newRow("letters") << "abc"
                             << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("hour alone") << "7"
                                << "";
    QTest::newRow("three digits") << "007:05"
                                  << "";
    QTest::newRow("no such day") << "2008/2/30"
                                 << "";
    QTest::newRow("time then junk") << "7:05x"
                                    << "";
}

void TestTimeInput::parses()
{
    QFETCH(QString, text);
    QFETCH(QString, time);
    QTime parsed;
    const bool ok = TimeInput::parse(text, parsed);
    QCOMPARE(ok, !time.isEmpty());
    if (ok)
        QCOMPARE(parsed.toString("HH:mm:ss"), time);
}

QTEST_MAIN(TestTimeInput)
#include "tst_timeinput.moc"
