// The window and a diary another program changes: a conflict copy found at start-up or while
// the window is open, offered and merged through the dialog layer (the message, the list of
// check boxes); a copy let be is not asked about again; files replaced by a rename or
// rewritten in place show in the daily view and the view on screen without a message; records
// read from CSV.
#include "support/DailyControls.h"
#include "support/DiaryFixture.h"

#include "store/Backups.h"
#include "ui/Grid.h"

#include <QListWidget>
#include <QSignalSpy>
#include <QtTest>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const QString CopyName = u"データ.sync-conflict-20080301-101010-ABCDEFG.txt"_s;
const QString R1 = DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s);
const QString R2 = DiaryFixture::record(u"2008/03/01"_s, u"08:00:00"_s, u"腹筋"_s, u"30"_s);
const QString R3 = DiaryFixture::record(u"2008/03/01"_s, u"09:00:00"_s, u"懸垂"_s, u"5"_s);
const QString Old = DiaryFixture::record(u"2008/02/20"_s, u"07:00:00"_s, u"腕立て"_s, u"10"_s);

int dayRows(const DiaryFixture& d)
{
    return d.find<Grid>(u"msgDayList"_s)->rows() - 1;
}

QStringList titles(const DiaryFixture& d, qsizetype from)
{
    return d.messageTitles().mid(from);
}

} // namespace

class TestWindowMerge : public QObject
{
    Q_OBJECT

private slots:
    void copyAtStartUpIsOfferedAndMerged_data()
    {
        QTest::addColumn<QVector<bool>>("boxes"); // empty: as offered
        QTest::addColumn<QStringList>("merged");
        QTest::newRow("everything") << QVector<bool>{} << QStringList{Old, R1, R2, R3};
        QTest::newRow("one record unticked")
            << QVector<bool>{false, true, true} << QStringList{Old, R1, R3};
    }
    void copyAtStartUpIsOfferedAndMerged()
    {
        QFETCH(QVector<bool>, boxes);
        QFETCH(QStringList, merged);
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s, u"懸垂"_s}, {Old, R1, R3});
        d.write(CopyName, {Old, R1, R2});
        d.write(u"メニュー (conflicted copy 2008-03-01 101010).txt"_s, {u"腕立て"_s, u"腹筋"_s});
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(boxes);
        FrmMain& w = d.start();
        QCOMPARE(d.dialogs.pendingAnswers(), 0);

        const QVector<ScriptedDialogs::Entry>& log = d.dialogs.log();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log[0].title, u"競合コピー"_s);
        QVERIFY2(
            log[0].text.contains(
                u"「%1」（Syncthing が作った「データ.txt」のコピー）: 記録 1 件"_s.arg(CopyName)),
            qPrintable(log[0].text));
        QVERIFY(log[0].text.contains(u"（Nextcloud/ownCloud が作った「メニュー.txt」のコピー）: "
                                     "メニューの項目 1 つ（腹筋）"_s));
        QCOMPARE(log[1].type, ScriptedDialogs::Entry::Type::Choice);
        QCOMPARE(log[1].items, (QStringList{u"記録: 2008/03/01 08:00:00  腹筋  30"_s,
                                            u"メニューに加える: 腹筋"_s}));
        QCOMPARE(log[1].ticked, (QVector<bool>{true, true}));
        QCOMPARE(log[2].icon, u"information"_s);

        QCOMPARE(d.readLines(DiaryFiles::Data), merged);
        QCOMPARE(d.readLines(DiaryFiles::Menu), (QStringList{u"腕立て"_s, u"懸垂"_s, u"腹筋"_s}));
        QVERIFY(!QFile::exists(d.filePath(CopyName)));
        QVERIFY(QFile::exists(QDir(d.filePath(Backups::FolderName)).filePath(CopyName)));
        // Every view shows the result: the day's list and the menu list.
        QCOMPARE(dayRows(d), merged.size() - 1);
        QCOMPARE(d.find<QListWidget>(u"lstAct"_s)->count(), 3);
        Q_UNUSED(w);
    }

    // A copy an editor saved in UTF-8: the offer says it is read as UTF-8, its records come in
    // as the diary's text; the item the menu lacks is named and, ticked, added to the menu.
    void aUtf8CopyIsReadAsUtf8AndItsNewItemAddedWhenTicked()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        const QString yoga =
            DiaryFixture::record(u"2008/03/01"_s, u"08:00:00"_s, u"ヨガ"_s, u"1"_s);
        d.writeBytes(CopyName, (R1 + u"\r\n"_s + yoga + u"\r\n"_s).toUtf8());
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(QVector<bool>{true, true});
        d.start();
        const QVector<ScriptedDialogs::Entry>& log = d.dialogs.log();
        QCOMPARE(log.size(), 3);
        QVERIFY2(log[0].text.contains(u"「%1」（Syncthing が作った「データ.txt」のコピー。UTF-8 で"
                                      "保存されているため UTF-8 として読みました）: 記録 1 件、"
                                      "メニューにない項目（ヨガ）の記録"_s.arg(CopyName)),
                 qPrintable(log[0].text));
        QCOMPARE(log[1].items, (QStringList{u"記録: 2008/03/01 08:00:00  ヨガ  1"_s,
                                            u"メニューに加える: ヨガ（記録の項目。今のメニューに"
                                            "ありません）"_s}));
        QCOMPARE(log[1].ticked, (QVector<bool>{true, false}));
        QVERIFY(log[1].text.contains(u"記録の項目「ヨガ」は今のメニューにありません。"_s));
        QCOMPARE(d.readLines(DiaryFiles::Data), (QStringList{R1, yoga}));
        QCOMPARE(d.readLines(DiaryFiles::Menu), (QStringList{u"腕立て"_s, u"ヨガ"_s}));
        QVERIFY2(log[2].text.startsWith(u"記録 1 件、メニューの項目 1 つを取り込みました。"_s),
                 qPrintable(log[2].text));
    }

    // Another machine merged the same copy while the list was open: Syncthing took the copy
    // away. What was ticked comes in all the same, and the message says where the copy went,
    // not that the move failed.
    void aCopyMergedElsewhereMeanwhileIsToldAsSuch()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s, u"腹筋"_s}, {R1});
        d.write(CopyName, {R1, R2});
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(QVector<bool>{});
        d.dialogs.onShown([&](const ScriptedDialogs::Entry& entry) {
            if (entry.type == ScriptedDialogs::Entry::Type::Choice)
                QFile::remove(d.filePath(CopyName));
        });
        d.start();
        const ScriptedDialogs::Entry& told = d.dialogs.log().last();
        QCOMPARE(told.icon, u"information"_s);
        QCOMPARE(
            told.text,
            u"記録 1 件を取り込みました。\r\n\r\n「%1」は日記のフォルダにもうありません。ほかの"
            "パソコンのポラリノが取り込んで、そのパソコンの「バックアップ」フォルダに移した"
            "ようです（同期でこのパソコンにも届きます）。"_s.arg(CopyName));
        QCOMPARE(d.readLines(DiaryFiles::Data), (QStringList{R1, R2}));
    }

    void aCopyLetBeIsNotAskedAboutAgain()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        d.write(CopyName, {R1, R2});
        d.dialogs.queueConfirm(false);
        FrmMain& w = d.start();
        QCOMPARE(d.readLines(DiaryFiles::Data), QStringList{R1});
        QVERIFY(QFile::exists(d.filePath(CopyName)));
        const qsizetype told = d.dialogs.log().size();
        w.diary().document().settle();
        QCOMPARE(d.dialogs.log().size(), told);
        // Asked for, it is offered again.
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(QVector<bool>{});
        w.mergeConflictCopies();
        QCOMPARE(d.dialogs.pendingAnswers(), 0);
        QCOMPARE(d.readLines(DiaryFiles::Data), (QStringList{R1, R2}));
        QCOMPARE(dayRows(d), 2);
        // None left.
        w.mergeConflictCopies();
        QVERIFY(d.dialogs.log().last().text.contains(u"競合コピーはありません"_s));
    }

    void memoTakesTheSideTheUserTicks()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        d.write(DiaryFiles::Memo, {u"こちらのメモ"_s});
        d.write(u"メモ.sync-conflict-20080301-101010-ABCDEFG.TXT"_s, {u"あちらのメモ"_s});
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(QVector<bool>{true});
        d.start();
        QCOMPARE(d.dialogs.log()[1].ticked, QVector<bool>{false}); // the diary's side by default
        QCOMPARE(d.readLines(DiaryFiles::Memo), QStringList{u"あちらのメモ"_s});
        QCOMPARE(d.window->session().MemoText, u"あちらのメモ"_s);
    }

    void aCopyArrivingWhileOpenIsOffered()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        d.start();
        const qsizetype before = d.dialogs.log().size();
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(QVector<bool>{});
        d.write(CopyName, {R1, R3});
        QTRY_COMPARE_WITH_TIMEOUT(d.readLines(DiaryFiles::Data), (QStringList{R1, R3}), 10000);
        QCOMPARE(titles(d, before),
                 (QStringList{u"競合コピー"_s, u"競合コピーの取り込み"_s, u"競合コピー"_s}));
        QCOMPARE(dayRows(d), 2);
    }

    void filesChangedOutsideAreShownWithoutAMessage_data()
    {
        QTest::addColumn<bool>("byRename");
        QTest::addColumn<QString>("view"); // the toolbar button of the view on screen
        QTest::newRow("replaced by rename, daily view") << true << u"cmdMain"_s;
        QTest::newRow("rewritten in place, daily view") << false << u"cmdMain"_s;
        QTest::newRow("replaced by rename, sorted list") << true << u"cmdBunseki"_s;
        QTest::newRow("rewritten in place, sorted list") << false << u"cmdBunseki"_s;
    }
    void filesChangedOutsideAreShownWithoutAMessage()
    {
        QFETCH(bool, byRename);
        QFETCH(QString, view);
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        FrmMain& w = d.start();
        QTest::mouseClick(d.find<QWidget>(view), Qt::LeftButton);
        const qsizetype before = d.dialogs.log().size();
        if (byRename) {
            d.write(u".syncthing.データ.txt.tmp"_s, {R1, R2, R3});
            QVERIFY(std::rename(QFile::encodeName(d.filePath(u".syncthing.データ.txt.tmp"_s)),
                                QFile::encodeName(d.filePath(DiaryFiles::Data))) == 0);
        } else {
            d.write(DiaryFiles::Data, {R1, R2, R3});
        }
        QTRY_COMPARE_WITH_TIMEOUT(dayRows(d), 3, 10000);
        if (view == u"cmdBunseki"_s) {
            QVERIFY(d.find<QWidget>(u"fraBunseki"_s)->isVisible());
            QCOMPARE(d.find<Grid>(u"msgIchiran"_s)->rows() - 1, 3);
        }
        QCOMPARE(titles(d, before), QStringList{});
        Q_UNUSED(w);
    }

    // A sync tool that delivers a newer file while a start-up box is up: the window shows it as
    // soon as start-up has ended, without a message and without any later change.
    void aFileReplacedWhileTheWindowStartsIsShownAfterStartUp_data()
    {
        QTest::addColumn<bool>("byRename");
        QTest::newRow("replaced by rename") << true;
        QTest::newRow("rewritten in place") << false;
    }
    void aFileReplacedWhileTheWindowStartsIsShownAfterStartUp()
    {
        QFETCH(bool, byRename);
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        d.write(DiaryFiles::Settings, {u"\"ヘルプツアー\",1"_s}); // a box at the end of start-up
        bool replaced = false;
        d.dialogs.onShown([&](const ScriptedDialogs::Entry& box) {
            if (replaced || box.title != u"ヘルプツアー"_s)
                return;
            replaced = true;
            QCOMPARE(dayRows(d), 1); // what the window read before the box
            if (byRename) {
                d.write(u".syncthing.データ.txt.tmp"_s, {R1, R2, R3});
                QVERIFY(std::rename(QFile::encodeName(d.filePath(u".syncthing.データ.txt.tmp"_s)),
                                    QFile::encodeName(d.filePath(DiaryFiles::Data))) == 0);
            } else {
                d.write(DiaryFiles::Data, {R1, R2, R3});
            }
        });
        d.start();
        QVERIFY(replaced);
        QCOMPARE(dayRows(d), 3);
        QCOMPARE(d.messageTitles(), QStringList{u"ヘルプツアー"_s});
    }

    // Every change of the diary, a view's save as much as a merge, ends in one signal of the
    // diary document naming the files it changed.
    void aSaveAndAMergeEachEndInOneChangeSignal()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        FrmMain& w = d.start();
        DiaryDocument& document = w.diary().document();
        QSignalSpy changes(&document, &DiaryDocument::filesChanged);

        // The daily view's save (the day's first, so a backup is made beside it).
        const DailyControls v(w);
        const auto found = v.lstAct->findItems(u"腕立て"_s, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        QTest::mouseClick(v.lstAct->viewport(), Qt::LeftButton, {},
                          v.lstAct->visualItemRect(found.first()).center());
        QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
        QCOMPARE(d.readLines(DiaryFiles::Data).size(), 2);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0][0].toStringList(), QStringList{DiaryFiles::Data});
        QCOMPARE(changes[0][1].value<DiaryDocument::Source>(), DiaryDocument::Source::View);

        // A conflict copy of the records and one of the menu, merged as offered.
        changes.clear();
        d.write(CopyName, {R1, R3});
        d.write(u"メニュー.sync-conflict-20080301-101010-ABCDEFG.txt"_s, {u"腕立て"_s, u"懸垂"_s});
        d.dialogs.queueConfirm(true);
        d.dialogs.queueChoice(QVector<bool>{});
        w.mergeConflictCopies();
        QCOMPARE(d.readLines(DiaryFiles::Menu), (QStringList{u"腕立て"_s, u"懸垂"_s}));
        QStringList files;
        for (const QList<QVariant>& change : std::as_const(changes)) {
            QCOMPARE(change[1].value<DiaryDocument::Source>(), DiaryDocument::Source::Window);
            files += change[0].toStringList();
        }
        // One signal per copy taken in, each naming its file once.
        QCOMPARE(changes.size(), 2);
        files.sort();
        QStringList expected{DiaryFiles::Data, DiaryFiles::Menu};
        expected.sort();
        QCOMPARE(files, expected);
        // The views followed the signal: the day's list and the menu list.
        QCOMPARE(dayRows(d), 3);
        QCOMPARE(v.lstAct->count(), 2);
    }

    void csvIsReadAfterItsQuestions()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        d.writeBytes(u"in.csv"_s,
                     u"日付,時刻,項目,回数,メモ\r\n2008/03/01,07:00:00,腕立て,20,\r\n"
                     "2008/3/1,9:00,懸垂,5,\r\n2008/03/01,10:00,腹筋,abc,\r\n"_s.toUtf8());
        FrmMain& w = d.start();
        const qsizetype before = d.dialogs.log().size();
        d.dialogs.queueOpenFile(d.filePath(u"in.csv"_s));
        d.dialogs.queueConfirm(true); // leave the bad row out
        d.dialogs.queueConfirm(true); // add the new item
        w.importCsv();
        QCOMPARE(d.dialogs.pendingAnswers(), 0);
        const QVector<ScriptedDialogs::Entry> log = d.dialogs.log().mid(before);
        QCOMPARE(log.size(), 5);
        QCOMPARE(log[0].type, ScriptedDialogs::Entry::Type::OpenFile);
        QCOMPARE(log[1].type, ScriptedDialogs::Entry::Type::Progress);
        QCOMPARE(log[1].text, u"「in.csv」を読んでいます..."_s);
        QVERIFY2(log[2].text.contains(u"4 行目: 回数「abc」は数ではありません"_s),
                 qPrintable(log[2].text));
        QVERIFY(log[3].text.contains(u"懸垂"_s));
        QCOMPARE(
            log[4].text,
            u"記録 1 件を読み込みました。日記にすでにある 1 件は飛ばしました。項目 1 つをメニューに加えました。"_s);
        QCOMPARE(d.readLines(DiaryFiles::Data), (QStringList{R1, R3}));
        QCOMPARE(d.readLines(DiaryFiles::Menu), (QStringList{u"腕立て"_s, u"懸垂"_s}));
        QCOMPARE(dayRows(d), 2);
        QCOMPARE(d.find<QListWidget>(u"lstAct"_s)->count(), 2);

        // Cancelled at the bad rows: nothing read.
        d.writeBytes(u"in.csv"_s, u"日付,項目,回数\r\n2008/03/02,腹筋,3\r\n,腹筋,3\r\n"_s.toUtf8());
        d.dialogs.queueOpenFile(d.filePath(u"in.csv"_s));
        d.dialogs.queueConfirm(false);
        w.importCsv();
        QCOMPARE(d.readLines(DiaryFiles::Data), (QStringList{R1, R3}));
    }
};

QTEST_MAIN(TestWindowMerge)
#include "tst_windowmerge.moc"
