// The diary document and what is handed with it to every view: messages held and released in
// order, the change signal naming the files after a write, an undo and another program's
// change, the session following it, and a view built on its own with a bare frame.
#include "support/DailyControls.h"
#include "support/DiaryFixture.h"

#include "document/DiaryContext.h"
#include "views/daily/DailyView.h"

#include <QFrame>
#include <QSignalSpy>
#include <QtTest>

class TestDiaryDocument : public QObject
{
    Q_OBJECT
private slots:
    void heldMessagesComeInOrder();
    void unreadableRecordsReadAsNone();
    void encodingNoticeToldOnceAlsoAfterARewrite();
    void settersTellSubscribers();
    void valuesOfOneViewTellNoOne();
    void viewOnABareFrame();
    void anUndoNamesEveryFileItPutBack();
    void anotherProgramsChangeIsNamedAndFollowed();
    void restDaysAreStepsThatFollowTheMenu();
    void aPutBackGoesByTimeASavedRecordAfterItsDay();
};

namespace {

QStringList sorted(QStringList names)
{
    names.sort();
    return names;
}

} // namespace

void TestDiaryDocument::heldMessagesComeInOrder()
{
    DiaryFixture d;
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    diary.notifier().holdMessages();
    diary.notifier().tell(false, "一", "a");
    diary.notifier().tell(true, "二", "b");
    QVERIFY(d.dialogs.log().isEmpty());
    diary.notifier().releaseMessages();
    QCOMPARE(d.messageTitles(), (QStringList{"一", "二"}));
    QCOMPARE(d.dialogs.log()[0].icon, QString("information"));
    QCOMPARE(d.dialogs.log()[1].icon, QString("warning"));
    // Released once: later messages come at once.
    diary.notifier().tell(false, "三", "c");
    QCOMPARE(d.dialogs.log().size(), 3);
}

void TestDiaryDocument::unreadableRecordsReadAsNone()
{
    DiaryFixture d;
    QVERIFY(QDir(d.path()).mkdir(DiaryFiles::Data));
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    QVERIFY(diary.document().readRecords().records.isEmpty());
    QCOMPARE(d.messageTitles(), QStringList{"読み込みエラー"});
    QVERIFY(d.dialogs.log()[0].text.contains(DiaryFiles::Data));
    // A missing file is no error: the diary has no records yet.
    QVERIFY(QDir(d.path()).rmdir(DiaryFiles::Data));
    QVERIFY(diary.document().readRecords().records.isEmpty());
    QCOMPARE(d.dialogs.log().size(), 1);
}

void TestDiaryDocument::encodingNoticeToldOnceAlsoAfterARewrite()
{
    DiaryFixture d;
    const auto utf8 = [](const QString& item) {
        return QString("\"2008/03/01\",\"07:00:00\",\"%1\",10,\"\",\"\"\r\n").arg(item).toUtf8();
    };
    d.writeBytes(DiaryFiles::Data, utf8("腹筋"));
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    diary.document().readRecords();
    QCOMPARE(d.messageTitles().count("読み込み確認"), 1);
    QVERIFY(d.dialogs.log()[0].text.contains("UTF-8"));
    // Another program writes the file again, still in UTF-8: the same notice is not told again.
    d.writeBytes(DiaryFiles::Data, utf8("腹筋") + utf8("背筋"));
    diary.document().readRecords();
    QCOMPARE(d.messageTitles().count("読み込み確認"), 1);
}

void TestDiaryDocument::settersTellSubscribers()
{
    DiaryFixture d;
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    QSignalSpy menu(&diary.session(), &Session::menuChanged);
    QSignalSpy priv(&diary.session(), &Session::privateDataChanged);
    QSignalSpy day(&diary.session(), &Session::displayDateSet);
    QSignalSpy records(&diary.document(), &DiaryDocument::filesChanged);
    diary.session().setMenuItems({"腹筋"});
    diary.session().setPrivateData("ソラネ", "筋トレ編", "休み");
    diary.session().setDisplayDate(QDate(2008, 3, 2));
    // A write of the records through the context tells the views.
    QVERIFY(diary.document().addRecord({"2008/03/02", "07:00:00", "腹筋", 20, {}, {}}).ok());
    QCOMPARE(menu.size(), 1);
    QCOMPARE(priv.size(), 1);
    QCOMPARE(day.size(), 1);
    QCOMPARE(records.size(), 1);
    QCOMPARE(diary.session().menuItems, QStringList{"腹筋"});
    QCOMPARE(diary.session().ZeroComment, QString("休み"));
    QCOMPARE(diary.session().DisplayDate, QDate(2008, 3, 2));
}

// The values a view owns are read by the others when they need them: setting one tells no one.
void TestDiaryDocument::valuesOfOneViewTellNoOne()
{
    DiaryFixture d;
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    QSignalSpy priv(&diary.session(), &Session::privateDataChanged);
    QSignalSpy day(&diary.session(), &Session::displayDateSet);
    diary.session().setRecordSpan(false, "2008/03/01", "2008/03/02");
    diary.session().setLastCount(12.5f);
    diary.session().setDisplayDateQuietly(QDate(2008, 3, 2));
    diary.session().setChosenRow(3);
    diary.session().setMemoText("メモ");
    diary.session().setPrivateDataQuietly("ソラネ", "筋トレ編", "休み");
    QCOMPARE(priv.size(), 0);
    QCOMPARE(day.size(), 0);
    const Session& s = diary.session();
    QVERIFY(!s.NoRecords);
    QCOMPARE(s.StartDate, QString("2008/03/01"));
    QCOMPARE(s.LastDate, QString("2008/03/02"));
    QCOMPARE(s.LastCount, 12.5f);
    QCOMPARE(s.DisplayDate, QDate(2008, 3, 2));
    QCOMPARE(s.ChosenRow, 3);
    QCOMPARE(s.MemoText, QString("メモ"));
    QCOMPARE(s.UserName, QString("ソラネ"));
    QCOMPARE(s.ThemeTitle, QString("筋トレ編"));
    QCOMPARE(s.ZeroComment, QString("休み"));
    diary.session().setRecordSpan(true, QString(), QString());
    QVERIFY(diary.session().NoRecords);
    QVERIFY(diary.session().StartDate.isEmpty() && diary.session().LastDate.isEmpty());
}

void TestDiaryDocument::viewOnABareFrame()
{
    DiaryFixture d;
    d.writeDiary({"腕立て", "腹筋"}, {DiaryFixture::record("2008/03/01", "07:00:00", "腹筋", "10"),
                                      DiaryFixture::record("2008/03/02", "07:00:00", "腹筋", "5")});
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    QFrame frame;
    auto* view = new DailyView(diary, &frame); // the frame owns it
    QCOMPARE(view->frame(), &frame);
    const DailyControls v(frame);
    diary.session().setMenuItems({"腕立て", "腹筋"});
    QCOMPARE(v.lstAct->count(), 2);
    diary.session().setDisplayDateQuietly(QDate(2008, 3, 1));
    view->startUp();
    QCOMPARE(v.msgDayList->rows(), 2);
    QCOMPARE(diary.session().StartDate, QString("2008/03/01"));
    QCOMPARE(diary.session().LastDate, QString("2008/03/02"));
    // The view follows the date the program sets.
    diary.session().setDisplayDate(QDate(2008, 3, 2));
    QCOMPARE(v.mtvmain->selectedDate(), QDate(2008, 3, 2));
    QCOMPARE(v.msgDayList->cellText(1, 3), QString("5"));
    QVERIFY(d.dialogs.log().isEmpty());
}

void TestDiaryDocument::anUndoNamesEveryFileItPutBack()
{
    DiaryFixture d;
    d.writeDiary({"腕立て", "腹筋"},
                 {DiaryFixture::record("2008/03/01", "07:00:00", "腕立て", "10")});
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    DiaryDocument& document = diary.document();
    diary.session().setMenuItems(document.readMenu());
    document.startWatching();
    QSignalSpy changes(&document, &DiaryDocument::filesChanged);

    const ItemRename::Outcome renamed = document.renameItem("腕立て", "腕立て伏せ");
    QVERIFY(renamed.records.ok() && renamed.menu.ok());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(sorted(changes[0][0].toStringList()), sorted({DiaryFiles::Data, DiaryFiles::Menu}));
    QCOMPARE(changes[0][1].value<DiaryDocument::Source>(), DiaryDocument::Source::View);

    // The view that renamed keeps the session itself; after an undo the session follows the
    // files, as every view then shows them.
    diary.session().setMenuItems({"腕立て伏せ", "腹筋"});
    QSignalSpy menu(&diary.session(), &Session::menuChanged);
    changes.clear();
    QVERIFY(document.undo());
    QCOMPARE(changes.size(), 1);
    QCOMPARE(sorted(changes[0][0].toStringList()), sorted({DiaryFiles::Data, DiaryFiles::Menu}));
    QCOMPARE(changes[0][1].value<DiaryDocument::Source>(), DiaryDocument::Source::Window);
    QCOMPARE(menu.size(), 1);
    QCOMPARE(diary.session().menuItems, (QStringList{"腕立て", "腹筋"}));
    QCOMPARE(d.readLines(DiaryFiles::Menu), (QStringList{"腕立て", "腹筋"}));
}

void TestDiaryDocument::anotherProgramsChangeIsNamedAndFollowed()
{
    DiaryFixture d;
    d.writeDiary({"腕立て"}, {DiaryFixture::record("2008/03/01", "07:00:00", "腕立て", "10")});
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    DiaryDocument& document = diary.document();
    diary.session().setMenuItems(document.readMenu());
    document.readRecords();
    QSignalSpy changes(&document, &DiaryDocument::filesChanged);
    QSignalSpy menu(&diary.session(), &Session::menuChanged);

    // Changed after the first read and before the watch starts (start-up): told at its start.
    d.write(DiaryFiles::Menu, {"腕立て", "懸垂"});
    document.startWatching();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toStringList(), QStringList{DiaryFiles::Menu});
    QCOMPARE(changes[0][1].value<DiaryDocument::Source>(), DiaryDocument::Source::Outside);
    QCOMPARE(diary.session().menuItems, (QStringList{"腕立て", "懸垂"}));
    QCOMPARE(menu.size(), 1);

    // Nothing changed since: nothing told. A file never read is nobody's view: not told.
    changes.clear();
    document.settle();
    d.write(GoalFile::FileName, {"\"腕立て\",3,20"});
    document.settle();
    QCOMPARE(changes.size(), 0);
    // The records rewritten in place, the same size (a count 10 made 11): told.
    d.write(DiaryFiles::Data, {DiaryFixture::record("2008/03/01", "07:00:00", "腕立て", "11")});
    document.settle();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toStringList(), QStringList{DiaryFiles::Data});
    QVERIFY(d.dialogs.log().isEmpty());
}

void TestDiaryDocument::restDaysAreStepsThatFollowTheMenu()
{
    DiaryFixture d;
    d.writeDiary({"腕立て", "腹筋"}, {});
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    DiaryDocument& document = diary.document();
    diary.session().setMenuItems(document.readMenu());
    document.startWatching();
    QSignalSpy changes(&document, &DiaryDocument::filesChanged);

    bool changed = false;
    QVERIFY(document.markRest(QDate(2008, 3, 4), QDate(2008, 3, 5), "腕立て", &changed).ok());
    QVERIFY(changed);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toStringList(), QStringList{RestFile::FileName});
    QCOMPARE(changes[0][1].value<DiaryDocument::Source>(), DiaryDocument::Source::Window);
    QCOMPARE(document.undoLabel(), QString("休みの設定 2008/03/04〜2008/03/05 腕立て"));
    WeekdaySet saturday{};
    saturday[6] = true;
    QVERIFY(document.setWeeklyRest("腕立て", WeekdaySet{}, saturday).ok());
    QVERIFY(document.markRest(QDate(2008, 8, 10), QDate(2008, 8, 16), QString()).ok());
    const QStringList written{"\"2008/03/04\",\"2008/03/05\",\"腕立て\"",
                              "\"毎週\",\"土\",\"腕立て\"", "\"2008/08/10\",\"2008/08/16\",\"\""};
    QCOMPARE(d.readLines(RestFile::FileName), written);

    // A rename takes the item's rest days along, in the same step.
    changes.clear();
    QVERIFY(document.renameItem("腕立て", "腕立て伏せ").menu.ok());
    QVERIFY(changes[0][0].toStringList().contains(RestFile::FileName));
    QCOMPARE(d.readLines(RestFile::FileName).first(),
             QString("\"2008/03/04\",\"2008/03/05\",\"腕立て伏せ\""));
    QVERIFY(document.undo());
    QCOMPARE(d.readLines(RestFile::FileName), written);
    // A delete drops them; the whole diary's stay.
    diary.session().setMenuItems(document.readMenu());
    QVERIFY(document.rewriteMenu({"腹筋"}, "項目の削除").ok());
    QCOMPARE(d.readLines(RestFile::FileName), QStringList{written[2]});
    QVERIFY(document.undo());
    QCOMPARE(d.readLines(RestFile::FileName), written);

    // Another program's change of the rest days, once read, is told.
    QVERIFY(document.readRest().ok());
    changes.clear();
    d.write(RestFile::FileName, {"\"2008/03/06\""});
    document.settle();
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes[0][0].toStringList(), QStringList{RestFile::FileName});
    QCOMPARE(changes[0][1].value<DiaryDocument::Source>(), DiaryDocument::Source::Outside);
    QVERIFY(d.dialogs.log().isEmpty());
}

// Records put back from a backup go among their day's records by their time; a record saved in
// the window goes after its day's records, whatever its time.
void TestDiaryDocument::aPutBackGoesByTimeASavedRecordAfterItsDay()
{
    DiaryFixture d;
    const auto line = [](const char* time, const char* item, const char* count) {
        return DiaryFixture::record("2008/03/01", time, item, count);
    };
    const QString nextDay = DiaryFixture::record("2008/03/02", "07:00:00", "腹筋", "3");
    d.writeDiary({"腹筋"}, {line("08:29:08", "腹筋", "1"), line("12:10:20", "腹筋", "2"), nextDay});
    DiaryContext diary(AppContext{d.path(), &d.dialogs, &d.clock, &d.help});
    QVERIFY(diary.document()
                .putBackRecords({{"2008/03/01", "09:01:57", "背筋", 5, {}, {}},
                                 {"2008/03/01", "06:00:00", "背筋", 6, {}, {}}})
                .ok());
    QVERIFY(diary.document().addRecord({"2008/03/01", "09:00:00", "腹筋", 4, {}, {}}).ok());
    QCOMPARE(d.readLines(DiaryFiles::Data),
             (QStringList{line("06:00:00", "背筋", "6"), line("08:29:08", "腹筋", "1"),
                          line("09:01:57", "背筋", "5"), line("12:10:20", "腹筋", "2"),
                          line("09:00:00", "腹筋", "4"), nextDay}));
}

QTEST_MAIN(TestDiaryDocument)
#include "tst_diarydocument.moc"
