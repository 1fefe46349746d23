// The reminder's window beyond its scenario: it names the diary's folder; a diary turned on
// here, or found on when the window opens it, is remembered for the check, wherever it is kept,
// and `polarino --remind` without a folder then checks it; the timer's state as systemctl tells
// it, with the command that helps; without a timer an autostart entry on request.
#include "support/DiaryFixture.h"

#include "store/ReminderDiaries.h"
#include "store/ReminderFile.h"
#include "window/ReminderAutostart.h"
#include "window/ReminderWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString OnEveryDay = u"\"リマインダー\",1"_s;

} // namespace

class TestReminderWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_places;

    QString listPath() const
    {
        return m_places.filePath(u"config/polarino/reminder-diaries.txt"_s);
    }

    // A stand-in for systemctl that answers with out, err and code, and keeps its arguments.
    QString fakeSystemctl(const QString& out, const QString& err, int code)
    {
        const QString path = m_places.filePath(u"systemctl"_s);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        script.write(u"#!/bin/sh\nprintf '%s\\n' \"$*\" > '%1'\nprintf '%2'\nprintf '%3' >&2\n"
                     u"exit %4\n"_s.arg(m_places.filePath(u"systemctl-args"_s), out, err)
                         .arg(code)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    ReminderWindow* openReminder(DiaryFixture& d)
    {
        d.window->openReminder();
        return d.find<ReminderWindow>(u"frmReminder"_s);
    }

private slots:
    void init() { QDir(m_places.filePath(u"config"_s)).removeRecursively(); }

    void namesTheFolderAndKeepsTrackOfIt()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {});
        d.reminder.diaries = listPath();
        d.start();
        ReminderWindow* window = openReminder(d);
        QVERIFY(window);
        QCOMPARE(child<QLabel>(*window, u"lblRemindFolder"_s)->text(),
                 QDir::toNativeSeparators(d.path()));
        QVERIFY(!QFileInfo::exists(listPath()));
        child<QCheckBox>(*window, u"chkRemindOn"_s)->click();
        child<QPushButton>(*window, u"cmdRemindSave"_s)->click();
        QCOMPARE(ReminderDiaries(listPath()).read().value, QStringList{d.path()});
        // Turned off: no longer checked.
        child<QCheckBox>(*window, u"chkRemindOn"_s)->click();
        child<QPushButton>(*window, u"cmdRemindSave"_s)->click();
        QCOMPARE(ReminderDiaries(listPath()).read().value, QStringList());
        QCOMPARE(d.messageTitles(), (QStringList{u"リマインダー"_s, u"リマインダー"_s}));
    }

    // Turned on elsewhere (another machine of a synced folder, or before the list was kept):
    // remembered once the window has opened the diary, and `polarino --remind` without a
    // folder, run from anywhere, checks it.
    void foundOnWhenOpenedThenCheckedWithoutAFolder()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {});
        // On, on no weekday: an answer that does not depend on today.
        d.write(ReminderFile::FileName, {OnEveryDay, u"\"曜日\",\"\""_s});
        d.reminder.diaries = listPath();
        d.start();
        QCOMPARE(ReminderDiaries(listPath()).read().value, QStringList{d.path()});
        d.window.reset();

        const QString work = m_places.filePath(u"work"_s);
        QVERIFY(QDir().mkpath(work));
        QProcess remind;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"XDG_CONFIG_HOME"_s, m_places.filePath(u"config"_s));
        env.insert(u"XDG_STATE_HOME"_s, m_places.filePath(u"state"_s));
        env.insert(u"XDG_DATA_HOME"_s, m_places.filePath(u"share"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, m_places.path());
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        remind.setProcessEnvironment(env);
        remind.setWorkingDirectory(work);
        remind.start(QStringLiteral(POLARINO_EXE), {u"--remind"_s});
        QVERIFY(remind.waitForFinished(30000));
        const QString out = QString::fromUtf8(remind.readAllStandardOutput());
        const QString err = QString::fromUtf8(remind.readAllStandardError());
        QCOMPARE(err, QString());
        QCOMPARE(out, u"「%1」: 今日はリマインダーの曜日ではありません。\n"_s.arg(d.path()));
        QCOMPARE(remind.exitCode(), 0);
    }

    void timer_data()
    {
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("fromBuildFolder");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("autostart"); // an autostart entry offered
        const QString unit = u"polarino-reminder.timer"_s;
        const QString notFound =
            u"Failed to get unit file state for polarino-reminder.timer: No such file or directory\\n"_s;
        QTest::newRow("enabled") << u"enabled\\n"_s << QString() << 0 << false
                                 << u"確認のタイマー polarino-reminder.timer は有効です。"_s
                                 << false;
        QTest::newRow("disabled") << u"disabled\\n"_s << QString() << 1 << false
                                  << u"有効にするには端末で:\n    systemctl --user enable --now "
                                     u"polarino-reminder.timer"_s
                                  << false;
        QTest::newRow("masked") << u"masked\\n"_s << QString() << 1 << false
                                << u"systemctl --user unmask polarino-reminder.timer"_s << false;
        QTest::newRow("not installed")
            << QString() << notFound << 1 << false
            << u"確認のタイマー polarino-reminder.timer が入っていないため"_s << true;
        QTest::newRow("run from the build folder")
            << QString() << notFound << 1 << true
            << u"ビルドフォルダから動いているポラリノには確認のタイマー polarino-reminder.timer が"
               u"ないため"_s
            << false;
        QTest::newRow("no user manager")
            << QString() << u"Failed to connect to bus: No medium found\\n"_s << 1 << false
            << u"systemd のユーザータイマーが動いていないため"_s << true;
        QTest::newRow("no user manager, run from the build folder")
            << QString() << u"Failed to connect to bus: No medium found\\n"_s << 1 << true
            << u"ビルドフォルダから動いているポラリノには確認のタイマーがなく"_s << false;
    }

    void timer()
    {
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(int, code);
        QFETCH(bool, fromBuildFolder);
        QFETCH(QString, said);
        QFETCH(bool, autostart);
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {});
        d.reminder.systemctl = fakeSystemctl(out, err, code);
        d.reminder.autostart = m_places.filePath(u"config/autostart"_s);
        d.reminder.fromBuildFolder = fromBuildFolder;
        d.start();
        ReminderWindow* window = openReminder(d);
        QVERIFY(window);
        auto* label = child<QLabel>(*window, u"lblRemindTimer"_s);
        QTRY_VERIFY2(label->text().contains(said), qPrintable(label->text()));
        QCOMPARE(child<QPushButton>(*window, u"cmdRemindAutostart"_s)->isVisible(), autostart);
        QFile args(m_places.filePath(u"systemctl-args"_s));
        QVERIFY(args.open(QIODevice::ReadOnly));
        QCOMPARE(args.readAll(), "--user is-enabled polarino-reminder.timer\n");
    }

    // No systemd: the entry written on request, its Exec line running the check every ten
    // minutes, and the window saying so from then on.
    void autostartEntry()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {});
        d.reminder.autostart = m_places.filePath(u"config/autostart"_s);
        d.start();
        ReminderWindow* window = openReminder(d);
        auto* make = child<QPushButton>(*window, u"cmdRemindAutostart"_s);
        QVERIFY(make->isVisible());
        make->click();
        const QString path =
            QDir(d.reminder.autostart).filePath(u"jp.polarino.Polarino-reminder.desktop"_s);
        QFile entry(path);
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        QVERIFY2(
            text.contains(u"\nExec=sh -c \"while :; do '%1' --remind; sleep 600; done\"\n"_s.arg(
                QCoreApplication::applicationFilePath())),
            qPrintable(text));
        QVERIFY(!make->isVisible());
        QVERIFY(child<QLabel>(*window, u"lblRemindTimer"_s)->text().contains(u"自動起動の項目"_s));
        QCOMPARE(d.messageTitles().last(), u"リマインダー"_s);
        const QString validate = QStandardPaths::findExecutable(u"desktop-file-validate"_s);
        if (!validate.isEmpty()) {
            QProcess check;
            check.start(validate, {path});
            QVERIFY(check.waitForFinished());
            QCOMPARE(check.readAllStandardOutput() + check.readAllStandardError(), QByteArray());
            QCOMPARE(check.exitCode(), 0);
        }
    }

    // Quotes, a dollar, a percent sign and a backslash in the program's path survive the Exec
    // line's and the shell's quoting.
    void autostartQuotesTheProgram()
    {
        const QString program = u"/opt/it's \"my\" $HOME 100% \\polarino"_s;
        const QByteArray entry = ReminderAutostart::entry(program);
        const QByteArray exec = entry.mid(entry.indexOf("\nExec=") + 6);
        QCOMPARE(exec.left(exec.indexOf('\n')),
                 QByteArray("sh -c \"while :; do '/opt/it'\\\\\\\\''s \\\\\"my\\\\\" \\\\$HOME "
                            "100%% \\\\\\\\polarino' --remind; sleep 600; done\""));
    }
};

QTEST_MAIN(TestReminderWindow)
#include "tst_reminderwindow.moc"
