// The backup commands of the command line: listing, restoring, refusing while a window runs.
#include "cli/BackupCommands.h"
#include "store/Backups.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "support/CommandRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The command the line's first argument names, as the program's table finds it.
Run run(const QStringList& arguments)
{
    const ListBackupsCommand list;
    const RestoreCommand restore;
    const TerminalCommand& command = arguments.first() == QStringLiteral("--restore")
                                         ? static_cast<const TerminalCommand&>(restore)
                                         : list;
    return runCommand([&](QTextStream& out, QTextStream& err) {
        return command.run(arguments, {QDir::currentPath(), out, err});
    });
}

QByteArray get(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

} // namespace

class TestBackupCommands : public QObject
{
    Q_OBJECT

    QTemporaryDir* m_dir = nullptr;
    QString path(const QString& name) const { return m_dir->filePath(name); }

private slots:
    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(QDir(m_dir->path()).mkdir(Backups::FolderName));
        put(path("バックアップ/20261219-070000_データ.txt"), "old records\r\n");
        put(path("バックアップ/20261220-081530_メニュー.txt"), "old menu\r\n");
        put(path("バックアップ/not a backup.txt"), "x");
        put(path(DiaryFiles::Data), "records now\r\n");
    }
    void cleanup()
    {
        delete m_dir;
        m_dir = nullptr;
    }

    void listsNewestFirst()
    {
        const Run r = run({"--list-backups", m_dir->path()});
        QCOMPARE(r.code, 0);
        const qsizetype menu = r.out.indexOf("20261220-081530_メニュー.txt  2026/12/20 08:15:30");
        const qsizetype data = r.out.indexOf("20261219-070000_データ.txt  2026/12/19 07:00:00");
        QVERIFY2(menu > 0 && data > menu, qPrintable(r.out));
        QVERIFY(!r.out.contains("not a backup"));
    }

    void restoresAndKeepsWhatStoodBefore()
    {
        const Run r = run({"--restore", "20261219-070000_データ.txt", m_dir->path()});
        QCOMPARE(r.code, 0);
        QCOMPARE(get(path(DiaryFiles::Data)), QByteArray("old records\r\n"));
        QVERIFY2(r.out.contains("「データ.txt」を 20261219-070000_データ.txt の内容に戻しました"),
                 qPrintable(r.out));
        // The records that stood before are a backup of their own now, listed first.
        const QVector<BackupEntry> entries = DiaryStore(m_dir->path()).backups().list();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(get(path("バックアップ/" + entries[0].name)), QByteArray("records now\r\n"));
        QVERIFY(r.out.contains(entries[0].name));
        // The listing names the action that made each copy; the older ones have none recorded.
        const QString listed = run({"--list-backups", m_dir->path()}).out;
        QVERIFY2(listed.contains(entries[0].name + "  ") &&
                     listed.contains(QStringLiteral("13 バイト  復元\n")) &&
                     listed.contains(QStringLiteral("バイト  （記録なし）\n")),
                 qPrintable(listed));
        // A restore of a file that is missing now creates it.
        QCOMPARE(run({"--restore", "20261220-081530_メニュー.txt", m_dir->path()}).code, 0);
        QCOMPARE(get(path(DiaryFiles::Menu)), QByteArray("old menu\r\n"));
    }

    // Also when the window could not use the lock file and holds the folder itself.
    void refusedWhileAWindowHasTheDiary_data()
    {
        QTest::addColumn<QString>("inPlace");
        QTest::newRow("the lock file") << QString();
        QTest::newRow("a folder in place of the lock file") << "folder";
        QTest::newRow("a FIFO in place of the lock file") << "fifo";
    }

    void refusedWhileAWindowHasTheDiary()
    {
        QFETCH(QString, inPlace);
        const QByteArray lockPath = QFile::encodeName(path(DiaryLock::FileName));
        if (inPlace == "folder")
            QVERIFY(QDir(m_dir->path()).mkdir(DiaryLock::FileName));
        else if (inPlace == "fifo")
            QCOMPARE(::mkfifo(lockPath.constData(), 0644), 0);
        DiaryStore store(m_dir->path());
        DiaryLock window(store);
        QCOMPARE(window.tryLock(), DiaryLock::Result::Acquired);
        QVERIFY(window.holdsFolder());
        QCOMPARE(window.usesLockFile(), inPlace.isEmpty());
        const Run r = run({"--restore", "20261219-070000_データ.txt", m_dir->path()});
        QCOMPARE(r.code, 1);
        // Only the lock file's note tells that a window holds it.
        QVERIFY2(r.err.contains(inPlace.isEmpty() ? "ポラリノのウィンドウで開かれています"
                                                  : "ほかのポラリノ（ウィンドウかコマンド）"),
                 qPrintable(r.err));
        QCOMPARE(get(path(DiaryFiles::Data)), QByteArray("records now\r\n"));
    }

    void wrongUse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("code");
        QTest::newRow("restore without a name") << QStringList{"--restore"} << 2;
        QTest::newRow("too many") << QStringList{"--list-backups", "a", "b"} << 2;
        QTest::newRow("unknown backup")
            << QStringList{"--restore", "20201010-101010_データ.txt"} << 1;
        QTest::newRow("not a backup name") << QStringList{"--restore", "データ.txt"} << 1;
        // The command refuses it before it looks at any file, a copy that is there too
        // (<diary> is the test's diary folder).
        QTest::newRow("a path to a copy")
            << QStringList{"--restore", "<diary>/バックアップ/20261219-070000_データ.txt"} << 1;
        QTest::newRow("a folder before the name")
            << QStringList{"--restore", "バックアップ/20261219-070000_データ.txt"} << 1;
    }

    void wrongUse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, code);
        arguments.replaceInStrings("<diary>", m_dir->path());
        if (code == 1)
            arguments.append(m_dir->path());
        const Run r = run(arguments);
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.isEmpty());
        QCOMPARE(get(path(DiaryFiles::Data)), QByteArray("records now\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestBackupCommands)
#include "tst_backupcommands.moc"
