// A copy's difference from its file: what each holds that the other lacks, as records, the
// lines both share at their start and end passed over.
#include "store/BackupDiff.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A record line of day d (ASCII, so its bytes are its text).
QByteArray line(int d, int count = 10)
{
    return QByteArray("\"2008/03/") + (d < 10 ? "0" : "") + QByteArray::number(d) +
           "\",\"07:00:00\",\"x\"," + QByteArray::number(count) + ",\"\",\"\"";
}

QByteArray file(std::initializer_list<QByteArray> lines, bool lastEnded = true)
{
    QByteArray bytes;
    for (const QByteArray& l : lines)
        bytes += l + "\r\n";
    if (!lastEnded)
        bytes.chop(2);
    return bytes;
}

// Records of day 2, counts 1 to 200: more bytes than the files are compared by at a time.
QByteArray longDay()
{
    QByteArray bytes;
    for (int count = 1; count <= 200; ++count)
        bytes += line(2, count) + "\r\n";
    return bytes;
}

QStringList days(const QVector<DiaryRecord>& records)
{
    QStringList out;
    for (const DiaryRecord& r : records)
        out.append(r.date.right(2) + u':' + QString::number(r.count));
    return out;
}

} // namespace

class TestBackupDiff : public QObject
{
    Q_OBJECT

private slots:
    void records_data()
    {
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QStringList>("added");
        const QByteArray five = file({line(1), line(2), line(3), line(4), line(5)});
        QTest::newRow("the same") << five << five << QStringList() << QStringList();
        QTest::newRow("one deleted in the middle")
            << five << file({line(1), line(2), line(4), line(5)}) << QStringList{"03:10"}
            << QStringList();
        QTest::newRow("one saved since, at the end")
            << five << file({line(1), line(2), line(3), line(4), line(5), line(6)}) << QStringList()
            << QStringList{"06:10"};
        QTest::newRow("the first changed")
            << five << file({line(1, 11), line(2), line(3), line(4), line(5)})
            << QStringList{"01:10"} << QStringList{"01:11"};
        QTest::newRow("the last, without its line end, changed")
            << file({line(1), line(2)}, false) << file({line(1), line(2, 12)}, false)
            << QStringList{"02:10"} << QStringList{"02:12"};
        // The same record twice in the copy, once in the file: one is missing.
        QTest::newRow("a record twice")
            << file({line(1), line(2), line(2), line(3)}) << file({line(1), line(2), line(3)})
            << QStringList{"02:10"} << QStringList();
        // Twice in the copy, once in the file, and neither end shared: still one is missing.
        QTest::newRow("a record twice, between other records")
            << file({line(2), line(2), line(3)}) << file({line(1), line(2), line(4)})
            << QStringList{"02:10", "03:10"} << QStringList{"01:10", "04:10"};
        // The copy begins with the whole file and ends as it does, over more than the files
        // are compared by at a time: the shared end stops where the shared start ends.
        QStringList longDayMissing;
        for (int count = 1; count <= 200; ++count)
            longDayMissing.append(u"02:%1"_s.arg(count));
        QTest::newRow("a long stretch twice")
            << file({line(1)}) + longDay() + longDay() << file({line(1)}) + longDay()
            << longDayMissing << QStringList();
        // The same record with other bytes (a count written "10.0") is the same record.
        QTest::newRow("the same record in other bytes")
            << file({line(1), line(2)})
            << file({line(1), QByteArray(line(2)).replace(",10,", ",10.0,")}) << QStringList()
            << QStringList();
        QTest::newRow("records moved")
            << file({line(1), line(2), line(3)}) << file({line(3), line(1), line(2)})
            << QStringList() << QStringList();
    }
    void records()
    {
        QFETCH(QByteArray, copy);
        QFETCH(QByteArray, current);
        QFETCH(QStringList, missing);
        QFETCH(QStringList, added);
        const BackupDiff::Records diff = BackupDiff::records(copy, current);
        QCOMPARE(days(diff.missing), missing);
        QCOMPARE(days(diff.added), added);
    }
};

QTEST_GUILESS_MAIN(TestBackupDiff)
#include "tst_backupdiff.moc"
