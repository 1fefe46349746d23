// The reminder's check up to its decision, without a bus: the early answers come before any
// record is read (the record file unreadable, or too large to read, does not matter to them);
// a diary without goals is no fault worth a line unless the goals' rule needs them; without a
// folder every remembered diary is checked, a gone one dropped and told.
#include "cli/RemindCommand.h"
#include "store/DiaryFiles.h"
#include "store/ReminderDiaries.h"
#include "store/ReminderFile.h"
#include "support/CommandRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

// 2008/03/05 is a Wednesday.
const QDateTime Wednesday(QDate(2008, 3, 5), QTime(21, 0));

QString settings(const QString& on, const QString& days, const QString& rule = u"記録なし"_s)
{
    return u"\"リマインダー\",%1\r\n\"時刻\",\"20:00\"\r\n\"曜日\",\"%2\"\r\n\"条件\",\"%3\"\r\n"_s
        .arg(on, days, rule);
}

} // namespace

class TestRemindCommand : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString statePath() const { return m_dir.filePath(u"state/reminder.ini"_s); }

    // A diary under the test's folder: the menu, the records and the reminder's settings.
    QString makeDiary(const QString& name, const QString& reminder, const QString& data = QString())
    {
        const QString folder = m_dir.filePath(name);
        QDir(folder).removeRecursively();
        if (!QDir().mkpath(folder))
            return QString();
        put(QDir(folder).filePath(DiaryFiles::Menu), u"腕立て\r\n"_s);
        put(QDir(folder).filePath(DiaryFiles::Data), data);
        put(QDir(folder).filePath(ReminderFile::FileName), reminder);
        return folder;
    }

    Run remind(const QStringList& arguments, const QString& defaultFolder,
               const QString& diaries = QString(), const QDateTime& now = Wednesday)
    {
        RemindCommand::Services services;
        services.now = now;
        services.statePath = statePath();
        services.open = [](const QString&) { return false; };
        services.waitMs = 0;
        services.diariesPath = diaries;
        return runCommand([&](QTextStream& out, QTextStream& err) {
            return RemindCommand(services).run(QStringList{u"--remind"_s} + arguments,
                                               {defaultFolder, out, err});
        });
    }

private slots:
    void earlyAnswersReadNoRecords_data()
    {
        QTest::addColumn<QString>("reminder");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("toldToday");
        QTest::addColumn<QString>("data"); // what データ.txt is: a FIFO, or too large to read
        QTest::addColumn<QString>("said");
        const QString everyDay = u"日月火水木金土"_s;
        for (const QString& data : {u"fifo"_s, u"huge"_s}) {
            const QByteArray kind = data.toLatin1();
            QTest::newRow(kind + " off") << settings(u"0"_s, everyDay) << QTime(21, 0) << false
                                         << data << u"リマインダーはオフです。"_s;
            QTest::newRow(kind + " not its weekday")
                << settings(u"1"_s, u"日月火木金土"_s) << QTime(21, 0) << false << data
                << u"今日はリマインダーの曜日ではありません。"_s;
            QTest::newRow(kind + " before the time")
                << settings(u"1"_s, everyDay) << QTime(19, 50) << false << data
                << u"リマインダーの時刻 20:00 より前です。"_s;
            QTest::newRow(kind + " told today")
                << settings(u"1"_s, everyDay) << QTime(21, 0) << true << data
                << u"今日はもうお知らせしました。"_s;
        }
    }

    void earlyAnswersReadNoRecords()
    {
        QFETCH(QString, reminder);
        QFETCH(QTime, time);
        QFETCH(bool, toldToday);
        QFETCH(QString, data);
        QFETCH(QString, said);
        const QString folder = makeDiary(u"early"_s, reminder);
        const QString records = QDir(folder).filePath(DiaryFiles::Data);
        QVERIFY(QFile::remove(records));
        if (data == u"fifo"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(records).constData(), 0600), 0);
        } else {
            // Sparse: beyond what a read takes, without taking the disk.
            QFile file(records);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(300) * 1024 * 1024));
        }
        QFile::remove(statePath());
        if (toldToday) {
            QSettings state(statePath(), QSettings::IniFormat);
            state.setValue(u"notified/"_s +
                               QString::fromLatin1(QCryptographicHash::hash(
                                                       folder.toUtf8(), QCryptographicHash::Sha1)
                                                       .toHex()),
                           u"2008-03-05"_s);
        }
        const Run r = remind({folder}, m_dir.path(), QString(), QDateTime(Wednesday.date(), time));
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, said + u"\n"_s);
    }

    // A missing 目標.txt is a diary without goals: no line about it, and the goals' rule says
    // there are none rather than that they are met.
    void missingGoalsSayNothing_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing saved, a record today")
            << u"記録なし"_s << u"今日の記録があります。"_s;
        QTest::newRow("goals' rule without goals")
            << u"目標未達"_s
            << u"メニューの項目に目標がないため、お知らせしません（目標は「連続記録と目標」で"
               u"決めます）。"_s;
    }

    void missingGoalsSayNothing()
    {
        QFETCH(QString, rule);
        QFETCH(QString, said);
        const QString folder =
            makeDiary(u"no-goals"_s, settings(u"1"_s, u"日月火水木金土"_s, rule),
                      u"\"2008/03/05\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"_s);
        QFile::remove(statePath());
        const Run r = remind({folder}, m_dir.path());
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, said + u"\n"_s);
        QCOMPARE(r.code, 0);
    }

    // Without a folder: each remembered diary, wherever it is, named in its line; a folder that
    // is gone dropped from the list and told; the default diary is not the one checked.
    void rememberedDiariesWithoutAFolder()
    {
        const QString list = m_dir.filePath(u"config/polarino/reminder-diaries.txt"_s);
        const QString synced = makeDiary(u"Sync/diary"_s, settings(u"1"_s, u"月"_s));
        const QString home = makeDiary(u"home"_s, settings(u"0"_s, u"月"_s));
        const QString gone = m_dir.filePath(u"gone"_s);
        QVERIFY(QDir().mkpath(gone));
        QVERIFY(ReminderDiaries(list).add(synced).ok());
        QVERIFY(ReminderDiaries(list).add(gone).ok());
        QVERIFY(QDir(gone).removeRecursively());

        const Run r = remind({}, home, list);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out,
                 u"日記のフォルダ「%1」がなくなったため、リマインダーの確認から外しました。\n"
                 u"「%2」: 今日はリマインダーの曜日ではありません。\n"_s.arg(gone, synced));
        QCOMPARE(ReminderDiaries(list).read().value, QStringList{synced});
        // Named on the line: that diary alone.
        const Run given = remind({home}, m_dir.path(), list);
        QCOMPARE(given.out, u"リマインダーはオフです。\n"_s);
        // Every diary gone: told that none is left.
        QVERIFY(QDir(synced).removeRecursively());
        const Run none = remind({}, home, list);
        QVERIFY2(none.out.endsWith(u"リマインダーがオンの日記はありません（ウィンドウの［ツール］→"
                                   u"［リマインダー...］でオンにします）。\n"_s),
                 qPrintable(none.out));
        QCOMPARE(ReminderDiaries(list).read().value, QStringList());
    }

    // No list yet (no diary turned on since the reminder came to check several): the default
    // diary, as every command without a folder.
    void withoutAListTheDefaultDiary()
    {
        const QString home = makeDiary(u"default"_s, settings(u"1"_s, u"月"_s));
        const Run r = remind({}, home, m_dir.filePath(u"config/never-written.txt"_s));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"「%1」: 今日はリマインダーの曜日ではありません。\n"_s.arg(home));
    }

    // The wait after a notification is no surprise: its length and how to end it are told.
    void helpTellsTheWait()
    {
        const Run r = remind({u"--help"_s}, m_dir.path());
        QCOMPARE(r.code, 0);
        for (const QString& told :
             {u"最長 1 時間"_s, u"Ctrl+C"_s, u"systemctl --user stop polarino-reminder.service"_s})
            QVERIFY2(r.out.contains(told), qPrintable(told));
    }
};

QTEST_GUILESS_MAIN(TestRemindCommand)
#include "tst_remindcommand.moc"
