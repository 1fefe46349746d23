// The reminder's check on a private session bus (the test runs itself again under
// dbus-run-session) with a notification service of its own that records every call: told
// when nothing is saved today, once a day; silent when a record exists or the reminder is
// off; the notification's action opens the window; a service that does not answer ends the
// check with our words; goals that cannot be read are not met; every remembered diary is told.
#include "cli/RemindCommand.h"
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/ReminderDiaries.h"
#include "store/ReminderFile.h"
#include "support/CommandRun.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QString OnEveryDay =
    u"\"リマインダー\",1\r\n\"時刻\",\"20:00\"\r\n\"曜日\",\"日月火水木金土\"\r\n"_s;

QList<QJsonObject> calls(const QString& log)
{
    QList<QJsonObject> list;
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return list;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.isEmpty())
            list.append(QJsonDocument::fromJson(line).object());
    return list;
}

} // namespace

class TestRemindBus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_diary;
    QString m_log;
    QProcess m_server;
    QStringList m_opened;

    // Starts the notification service; mode: "--click" (it answers by its action), "--hang"
    // (it never answers a call) or none.
    void startServer(const QString& mode = QString())
    {
        m_server.kill();
        m_server.waitForFinished();
        QFile::remove(m_log);
        QStringList args{m_log};
        if (!mode.isEmpty())
            args.append(mode);
        m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_server.start(QStringLiteral(POLARINO_TEST_NOTIFICATIONS), args);
        QVERIFY(m_server.waitForStarted());
        QDBusConnectionInterface* names = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY(names->isServiceRegistered(u"org.freedesktop.Notifications"_s));
    }

    // A diary of its own under the test's folder, with the reminder's settings given.
    QString makeDiary(const QString& name, const QString& reminder, const QString& data)
    {
        const QString folder = m_dir.filePath(name);
        if (!QDir().mkpath(folder))
            return QString();
        put(QDir(folder).filePath(DiaryFiles::Menu), u"腕立て\r\n"_s);
        put(QDir(folder).filePath(DiaryFiles::Data), data);
        put(QDir(folder).filePath(ReminderFile::FileName), reminder);
        return folder;
    }

    // diaries: the remembered diaries' file, or empty to check the default diary.
    int remind(const QDateTime& now, QString* said = nullptr, int waitMs = 5000,
               const QString& diaries = QString())
    {
        QString out;
        QString err;
        QTextStream o(&out);
        QTextStream e(&err);
        RemindCommand::Services services;
        services.now = now;
        services.statePath = m_dir.filePath(u"state/reminder.ini"_s);
        services.open = [this](const QString& folder) {
            m_opened.append(folder);
            return true;
        };
        services.waitMs = waitMs;
        services.diariesPath = diaries;
        const int code = RemindCommand(services).run({u"--remind"_s}, {m_diary, o, e});
        o.flush();
        e.flush();
        if (said)
            *said = out + err;
        return code;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_diary = m_dir.filePath(u"diary"_s);
        QVERIFY(QDir().mkpath(m_diary));
        m_log = m_dir.filePath(u"notifications.jsonl"_s);
        put(QDir(m_diary).filePath(DiaryFiles::Menu), u"腕立て\r\n腹筋\r\n"_s);
        put(QDir(m_diary).filePath(DiaryFiles::Data),
            u"\"2008/03/04\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"_s);
        put(QDir(m_diary).filePath(u"目標.txt"_s), u"\"腕立て\",,100\r\n\"腹筋\",3,\r\n"_s);
        ReminderSettings on;
        on.on = true;
        on.time = QTime(20, 0);
        put(QDir(m_diary).filePath(ReminderFile::FileName),
            u"\"リマインダー\",1\r\n\"時刻\",\"20:00\"\r\n\"曜日\",\"日月火水木金土\"\r\n"
            u"\"条件\",\"記録なし\"\r\n"_s);
    }
    void cleanupTestCase()
    {
        m_server.kill();
        m_server.waitForFinished();
    }

    void toldWhenNothingIsSaved()
    {
        startServer();
        QString said;
        // Before the time: silent.
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 5), QTime(19, 50)), &said), 0);
        QVERIFY(calls(m_log).isEmpty());
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 5), QTime(20, 0)), &said, 300), 0);
        const QList<QJsonObject> made = calls(m_log);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0]["app"].toString(), u"ポラリノ"_s);
        QCOMPARE(made[0]["summary"].toString(), u"今日の記録がまだありません"_s);
        QCOMPARE(made[0]["body"].toString(), u"残り: 腕立て（あと 100）・腹筋（今週あと 3日）"_s);
        QCOMPARE(made[0]["actions"].toArray().at(0).toString(), u"default"_s);
        QVERIFY(m_opened.isEmpty());
        // Told once a day.
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 5), QTime(20, 10)), &said), 0);
        QCOMPARE(calls(m_log).size(), 1);
        QVERIFY(said.contains(u"もうお知らせしました"_s));
    }

    void silentWhenARecordExists()
    {
        startServer();
        put(QDir(m_diary).filePath(DiaryFiles::Data),
            u"\"2008/03/06\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"_s);
        QString said;
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 6), QTime(21, 0)), &said), 0);
        QVERIFY(calls(m_log).isEmpty());
        QVERIFY(said.contains(u"今日の記録があります"_s));
    }

    void actionOpensTheWindow()
    {
        startServer(u"--click"_s);
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 7), QTime(21, 0))), 0);
        QCOMPARE(calls(m_log).size(), 1);
        QCOMPARE(m_opened, QStringList{QDir(m_diary).absolutePath()});
    }

    void silentWhenOff()
    {
        startServer();
        put(QDir(m_diary).filePath(ReminderFile::FileName), u"\"リマインダー\",0\r\n"_s);
        QString said;
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 8), QTime(21, 0)), &said), 0);
        QVERIFY(calls(m_log).isEmpty());
        QVERIFY(said.contains(u"オフ"_s));
    }

    void serviceThatDoesNotAnswer_data()
    {
        QTest::addColumn<bool>("stopped"); // else it takes calls and never answers
        QTest::addColumn<QDate>("day");
        QTest::newRow("never answers") << false << QDate(2008, 3, 9);
        QTest::newRow("stopped") << true << QDate(2008, 3, 16);
    }

    void serviceThatDoesNotAnswer()
    {
        QFETCH(bool, stopped);
        QFETCH(QDate, day);
        startServer(stopped ? QString() : u"--hang"_s);
        if (stopped)
            QCOMPARE(::kill(pid_t(m_server.processId()), SIGSTOP), 0);
        put(QDir(m_diary).filePath(ReminderFile::FileName), OnEveryDay);
        put(QDir(m_diary).filePath(DiaryFiles::Data), QByteArray());
        QString said;
        QElapsedTimer run;
        run.start();
        const int code = remind(QDateTime(day, QTime(21, 0)), &said);
        // A guard against a hang, well above the call's own timeout.
        QVERIFY2(run.elapsed() < 5000, qPrintable(QString::number(run.elapsed())));
        if (stopped)
            ::kill(pid_t(m_server.processId()), SIGCONT);
        QCOMPARE(code, 1);
        QVERIFY2(said.contains(u"デスクトップの通知サービスが 2 秒待っても応答しないため、"
                               u"お知らせできませんでした（"_s),
                 qPrintable(said));
        // Not told: the next check tries again.
        startServer();
        QCOMPARE(remind(QDateTime(day, QTime(21, 10)), &said, 300), 0);
        QCOMPARE(calls(m_log).size(), 1);
    }

    // 目標.txt a FIFO: the goals' rule cannot take it for met, and the check does not hang on
    // it.
    void unreadableGoalsAreNotMet()
    {
        startServer();
        const QString folder =
            makeDiary(u"goals-fifo"_s, OnEveryDay + u"\"条件\",\"目標未達\"\r\n"_s,
                      u"\"2008/03/10\",\"07:00:00\",\"腕立て\",10,\"\",\"\"\r\n"_s);
        QCOMPARE(
            ::mkfifo(QFile::encodeName(QDir(folder).filePath(u"目標.txt"_s)).constData(), 0600), 0);
        const QString list = m_dir.filePath(u"config/goals-fifo.txt"_s);
        QVERIFY(ReminderDiaries(list).add(folder).ok());
        QString said;
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 10), QTime(21, 0)), &said, 300, list), 1);
        QVERIFY2(said.contains(u"目標.txt"_s), qPrintable(said));
        QVERIFY(!said.contains(u"達成しています"_s));
        const QList<QJsonObject> made = calls(m_log);
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0]["summary"].toString(), u"今日の目標を確かめられません"_s);
    }

    // Two diaries kept in different places, both remembered: both told, each click opening its
    // own diary.
    void everyRememberedDiaryIsTold()
    {
        startServer(u"--click"_s);
        const QString list = m_dir.filePath(u"config/two.txt"_s);
        const QString synced = makeDiary(u"Sync/diary"_s, OnEveryDay, QString());
        const QString other = makeDiary(u"other"_s, OnEveryDay, QString());
        QVERIFY(ReminderDiaries(list).add(synced).ok());
        QVERIFY(ReminderDiaries(list).add(other).ok());
        m_opened.clear();
        QString said;
        QCOMPARE(remind(QDateTime(QDate(2008, 3, 11), QTime(21, 0)), &said, 5000, list), 0);
        const QList<QJsonObject> made = calls(m_log);
        QCOMPARE(made.size(), 2);
        // Each names its diary.
        QStringList named{made[0]["body"].toString().section(u"\n日記: "_s, 1),
                          made[1]["body"].toString().section(u"\n日記: "_s, 1)};
        named.sort();
        QVERIFY2(said.contains(u"「"_s + synced + u"」: 今日の記録がまだありません"_s),
                 qPrintable(said));
        m_opened.sort();
        QStringList both{other, synced};
        both.sort();
        QCOMPARE(named, both);
        QCOMPARE(m_opened, both);
    }
};

int main(int argc, char* argv[])
{
    // A private session bus for this test alone: never the user's or the system's.
    if (qEnvironmentVariable("POLARINO_PRIVATE_BUS") != u"1"_s) {
        qputenv("POLARINO_PRIVATE_BUS", "1");
        std::vector<char*> args{const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
        for (int i = 0; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("dbus-run-session", args.data());
        std::perror("dbus-run-session");
        return 1;
    }
    QCoreApplication app(argc, argv);
    TestRemindBus test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remindbus.moc"
