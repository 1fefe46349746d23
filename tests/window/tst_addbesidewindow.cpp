// A record saved from the command line while the window has the diary: handed to the window,
// which saves it as its own save (shown at once, one step of its undo history); the window's own
// save after it keeps both, and neither a message nor a lost record comes of it. The count box made
// ready for today (--add-window).
#include "support/CommandRun.h"
#include "support/DailyControls.h"
#include "support/DiaryFixture.h"

#include "cli/AddCommand.h"

#include <QApplication>
#include <QProcess>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

const QString R1 = DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s);
const QString Old = DiaryFixture::record(u"2008/02/20"_s, u"07:00:00"_s, u"腹筋"_s, u"10"_s);

int dayRows(const DiaryFixture& d)
{
    return d.find<Grid>(u"msgDayList"_s)->rows() - 1;
}

} // namespace

class TestAddBesideWindow : public QObject
{
    Q_OBJECT

private slots:
    void inThisProcess()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s, u"腹筋"_s}, {Old, R1});
        d.clock.setNow(QTime(9, 0, 0));
        FrmMain& w = d.start();
        QCOMPARE(dayRows(d), 1);
        const qsizetype told = d.dialogs.log().size();

        // The command's store is its own, as another process's would be.
        const Run r = runCommand([&](QTextStream& out, QTextStream& err) {
            return AddCommand(d.clock).run({u"--add"_s, u"腹筋"_s, u"30"_s}, {d.path(), out, err});
        });
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, u"保存しました: 2008/03/01 09:00:00 腹筋 30\n"_s);
        QCOMPARE(dayRows(d), 2);
        QCOMPARE(d.find<Grid>(u"msgDayList"_s)->cellText(2, 2), u"腹筋"_s);
        QCOMPARE(w.diary().document().undoLabel(), u"記録の保存 腹筋 30"_s);

        // The window's own save goes after it; nothing of the command's is overwritten.
        d.clock.setNow(QTime(9, 5, 0));
        const DailyControls v(w);
        const auto found = v.lstAct->findItems(u"腕立て"_s, Qt::MatchExactly);
        QTest::mouseClick(v.lstAct->viewport(), Qt::LeftButton, {},
                          v.lstAct->visualItemRect(found.first()).center());
        v.txtTaiInp->setText(u"5"_s);
        QTest::mouseClick(v.cmdTaiHozon, Qt::LeftButton);
        QCOMPARE(
            d.readLines(DiaryFiles::Data),
            (QStringList{
                Old, R1, DiaryFixture::record(u"2008/03/01"_s, u"09:00:00"_s, u"腹筋"_s, u"30"_s),
                DiaryFixture::record(u"2008/03/01"_s, u"09:05:00"_s, u"腕立て"_s, u"5"_s)}));
        QCOMPARE(dayRows(d), 3);
        QCOMPARE(d.messageTitles().mid(told), QStringList{});
    }

    // The program itself in another process, an item added to the menu on the way: the
    // window's menu list takes it too.
    void asAnotherProcess()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        d.start();
        QProcess add;
        add.start(QStringLiteral(POLARINO_EXE),
                  {u"--add"_s, u"懸垂"_s, u"3"_s, u"--date"_s, u"2008/03/01"_s, u"--time"_s,
                   u"06:00:00"_s, u"--new-item"_s, d.path()});
        // The window answers from this event loop.
        QTRY_VERIFY_WITH_TIMEOUT(add.state() == QProcess::NotRunning, 10000);
        QCOMPARE(add.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(dayRows(d), 2, 5000);
        const DailyControls v(*d.window);
        QTRY_COMPARE_WITH_TIMEOUT(v.lstAct->count(), 2, 5000);
        QCOMPARE(v.lstAct->item(1)->text(), u"懸垂"_s);
        QCOMPARE(d.readLines(DiaryFiles::Data),
                 (QStringList{
                     R1, DiaryFixture::record(u"2008/03/01"_s, u"06:00:00"_s, u"懸垂"_s, u"3"_s)}));
    }

    // Today shown, the item of the latest record on the menu picked, the last count in the
    // focused box as a click on the item leaves it: typing a number and Enter saves the record.
    void theCountBoxReady()
    {
        DiaryFixture d;
        d.writeDiary(
            {u"腕立て"_s, u"腹筋"_s},
            {DiaryFixture::record(u"2008/02/27"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s),
             DiaryFixture::record(u"2008/02/28"_s, u"07:00:00"_s, u"腹筋"_s, u"15"_s),
             DiaryFixture::record(u"2008/02/29"_s, u"07:00:00"_s, u"消した項目"_s, u"1"_s)});
        d.clock.setToday(QDate(2008, 3, 1));
        d.clock.setNow(QTime(21, 0, 0));
        FrmMain& w = d.start();
        QTest::mouseClick(d.find<QWidget>(u"cmdBunseki"_s), Qt::LeftButton); // another view
        w.diary().session().setDisplayDate(QDate(2008, 2, 27));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, 2000));

        w.readyRecordEntry();
        const DailyControls v(w);
        QCOMPARE(w.visibleFrame(), d.find<QFrame>(u"fraMain"_s));
        QCOMPARE(w.session().DisplayDate, QDate(2008, 3, 1));
        QCOMPARE(v.lstAct->currentItem()->text(), u"腹筋"_s);
        QCOMPARE(QApplication::focusWidget(), v.txtTaiInp);
        QCOMPARE(v.txtTaiInp->text(), u"1"_s);
        QTRY_COMPARE(v.txtTaiInp->selectedText(), u"1"_s); // typing replaces it
        QVERIFY(v.cmdUp->isEnabled());

        QTest::keyClicks(v.txtTaiInp, u"12"_s);
        QTest::keyClick(v.txtTaiInp, Qt::Key_Return);
        QCOMPARE(d.readLines(DiaryFiles::Data).last(),
                 DiaryFixture::record(u"2008/03/01"_s, u"21:00:00"_s, u"腹筋"_s, u"12"_s));
    }
};

QTEST_MAIN(TestAddBesideWindow)
#include "tst_addbesidewindow.moc"
