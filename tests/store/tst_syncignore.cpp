/*
 * Checks that SyncIgnore::ensure adds the missing Polarino patterns to a Syncthing folder's
 * .stignore and leaves alone what is there. Qt Test runs the first test once for each row of its
 * _data function, and each row builds its own temporary folder tree, calls ensure twice and
 * compares the bytes on disk. Two further tests cover a folder without a .stfolder marker and an
 * ignore file that cannot be written.
 */
#include "StoreTestUtil.h"

#include "store/SyncIgnore.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The whole block expected when neither pattern is there. Syncthing reads a line starting with //
// as a comment, so only the other two lines take effect.
const QByteArray Added = "// ポラリノ: ロックと保存中の一時ファイルは送らない\n"
                         "polarino.lock\n"
                         ".polarino-*.tmp\n";

} // namespace

class TestSyncIgnore : public QObject
{
    Q_OBJECT

private slots:
    // The ignore file of the Syncthing folder gets what it lacks of the two lines, after the
    // user's own lines, byte for byte as they were.
    void theRootsIgnoreFileGetsTheLines_data()
    {
        QTest::addColumn<QString>("diary");      // the diary folder below the Syncthing folder
        QTest::addColumn<bool>("hasIgnoreFile"); // false: none before
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no ignore file yet") << u"."_s << false << QByteArray() << Added;
        QTest::newRow("an empty one") << u"."_s << true << QByteArray() << Added;
        QTest::newRow("the user's lines") << u"."_s << true << QByteArray("*.bak\n(?d).DS_Store\n")
                                          << QByteArray("*.bak\n(?d).DS_Store\n") + Added;
        QTest::newRow("a last line without its end")
            << u"."_s << true << QByteArray("*.bak") << QByteArray("*.bak\n") + Added;
        // The added lines take over the file's line ends. QByteArray(Added) makes a copy because
        // replace() works in place and Added is const.
        QTest::newRow("lines ended by CR LF")
            << u"."_s << true << QByteArray("*.bak\r\n")
            << QByteArray("*.bak\r\n") + QByteArray(Added).replace("\n", "\r\n");
        QTest::newRow("the diary deeper in the Syncthing folder")
            << u"記録/ポラリノ"_s << true << QByteArray("#include more.txt\n")
            << QByteArray("#include more.txt\n") + Added;
        // The rooted form "/polarino.lock" counts as present, so only the comment and the .tmp
        // pattern follow it.
        QTest::newRow("one line there already")
            << u"."_s << true << QByteArray("/polarino.lock\n")
            << QByteArray("/polarino.lock\n"
                          "// ポラリノ: ロックと保存中の一時ファイルは送らない\n"
                          ".polarino-*.tmp\n");
        QTest::newRow("both there in the user's words")
            << u"."_s << true << QByteArray("(?d)**/.polarino-*.tmp\n日記/polarino.lock\n")
            << QByteArray("(?d)**/.polarino-*.tmp\n日記/polarino.lock\n");
        // The user took the lines out again: the comment says they were added once.
        QTest::newRow("added once, then taken out")
            << u"."_s << true << QByteArray("// ポラリノ: ロックと保存中の一時ファイルは送らない\n")
            << QByteArray("// ポラリノ: ロックと保存中の一時ファイルは送らない\n");
    }

    void theRootsIgnoreFileGetsTheLines()
    {
        QFETCH(QString, diary);
        QFETCH(bool, hasIgnoreFile);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        // The .stfolder directory marks the root. In the deeper row ensure starts two levels below
        // it and must climb to find it.
        QVERIFY(QDir(dir.path()).mkdir(u".stfolder"_s));
        const QString folder = QDir(dir.path()).filePath(diary);
        QVERIFY(QDir().mkpath(folder));
        const QString ignore = dir.filePath(u".stignore"_s);
        // A missing file and an empty one both have an empty "before"; only this flag tells them
        // apart.
        if (hasIgnoreFile)
            writeBytes(ignore, before);

        SystemCalls calls;
        const SyncIgnore::Outcome first = SyncIgnore::ensure(calls, folder);
        QVERIFY2(first.status.ok(), qPrintable(first.status.error));
        QCOMPARE(first.ignoreFile, ignore);
        QCOMPARE(readBytes(ignore), after);
        // "added" must be empty exactly in the rows that leave the file as it was.
        QCOMPARE(first.added.isEmpty(), after == before);
        // Never twice.
        const SyncIgnore::Outcome second = SyncIgnore::ensure(calls, folder);
        QVERIFY(second.added.isEmpty());
        QCOMPARE(readBytes(ignore), after);
        // No temporary file of a save may stay behind beside the ignore file.
        QCOMPARE(entriesOf(dir.path()).filter(u".polarino-"_s), QStringList());
    }

    // Outside a Syncthing folder nothing is looked at or written.
    void nothingOutsideASyncthingFolder()
    {
        QTemporaryDir dir;
        SystemCalls calls;
        const SyncIgnore::Outcome outcome = SyncIgnore::ensure(calls, dir.path());
        QVERIFY(outcome.ignoreFile.isEmpty());
        QVERIFY(outcome.added.isEmpty());
        QVERIFY(outcome.status.ok());
        QCOMPARE(entriesOf(dir.path()), QStringList());
    }

    // An ignore file that cannot be written is told and stays as it was.
    void aFailedWriteIsToldAndChangesNothing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u".stfolder"_s));
        const QString ignore = dir.filePath(u".stignore"_s);
        // A directory at this path makes the write fail even for root, whom permission bits would
        // not stop.
        QVERIFY(QDir(dir.path()).mkdir(u".stignore"_s)); // a folder in its place
        SystemCalls calls;
        const SyncIgnore::Outcome outcome = SyncIgnore::ensure(calls, dir.path());
        QVERIFY(!outcome.status.ok());
        QVERIFY2(outcome.status.error.contains(u"「.stignore」"_s),
                 qPrintable(outcome.status.error));
        QVERIFY(outcome.added.isEmpty());
        // Still a directory: the failed write must not have replaced it.
        QVERIFY(QFileInfo(ignore).isDir());
    }
};

QTEST_GUILESS_MAIN(TestSyncIgnore)
#include "tst_syncignore.moc"
