// The window's CSV import runs off its thread: the file is planned behind a progress box, and
// Cancel there writes nothing and asks nothing more. The real progress box shows for work that
// goes on, and its Cancel stops the work before it returns. The export asks about texts a
// spreadsheet would run as formulas only when the diary has one.
#include "support/DiaryFixture.h"

#include "store/Backups.h"
#include "store/CsvExport.h"
#include "window/MessageBoxDialogs.h"

#include <QProgressDialog>
#include <QPromise>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <atomic>

using namespace Qt::StringLiterals;

namespace {

const QString R1 = DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s);

// Work that goes on until it is cancelled; how it ended.
QFuture<void> endless(std::atomic<bool>& sawCancel)
{
    return QtConcurrent::run([&sawCancel](QPromise<void>& promise) {
        promise.setProgressRange(0, 100);
        for (int i = 0; !promise.isCanceled(); i = (i + 1) % 100) {
            promise.setProgressValue(i);
            QThread::msleep(2);
        }
        sawCancel = true;
    });
}

} // namespace

class TestWindowImport : public QObject
{
    Q_OBJECT

private slots:
    void cancelAtTheProgressWritesNothing()
    {
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {R1});
        QStringList rows{u"日付,時刻,項目,回数,メモ"_s};
        for (int i = 0; i < 20000; ++i)
            rows.append(u"2008/03/02,07:00:00,懸垂,%1,"_s.arg(i + 1));
        rows.append(u"2008/03/02,07:00:00,腹筋,abc,"_s);
        d.writeBytes(u"in.csv"_s, rows.join(u"\r\n"_s).toUtf8());
        FrmMain& w = d.start();
        const QByteArray data = d.readBytes(DiaryFiles::Data);
        const QByteArray menu = d.readBytes(DiaryFiles::Menu);
        d.dialogs.clearLog();
        d.dialogs.queueOpenFile(d.filePath(u"in.csv"_s));
        d.dialogs.queueProgressCancel();
        w.importCsv();
        QCOMPARE(d.dialogs.pendingAnswers(), 0);
        const QVector<ScriptedDialogs::Entry>& log = d.dialogs.log();
        QCOMPARE(log.size(), 2); // no bad rows, no new items asked about, nothing told
        QCOMPARE(log[1].type, ScriptedDialogs::Entry::Type::Progress);
        QCOMPARE(log[1].title, u"CSV から読み込む"_s);
        QCOMPARE(log[1].answer, std::optional<QString>(u"cancel"_s));
        QCOMPARE(d.readBytes(DiaryFiles::Data), data);
        QCOMPARE(d.readBytes(DiaryFiles::Menu), menu);
        QVERIFY(!QDir(d.filePath(Backups::FolderName)).exists() ||
                QDir(d.filePath(Backups::FolderName))
                    .entryList(QDir::Files | QDir::NoDotAndDotDot)
                    .isEmpty());

        // The same file read to its end is asked about as before.
        d.dialogs.queueOpenFile(d.filePath(u"in.csv"_s));
        d.dialogs.queueConfirm(false);
        w.importCsv();
        QCOMPARE(d.dialogs.log().last().type, ScriptedDialogs::Entry::Type::Message);
        QVERIFY(d.dialogs.log().last().text.contains(u"20002 行目: 回数「abc」"_s));
        QCOMPARE(d.readBytes(DiaryFiles::Data), data);
    }

    void theProgressBoxCancelsItsWork()
    {
        QWidget parent;
        parent.show();
        MessageBoxDialogs dialogs;
        dialogs.setParentWidget(&parent);
        std::atomic<bool> sawCancel = false;
        bool shown = false;
        QTimer press;
        QObject::connect(&press, &QTimer::timeout, [&] {
            auto* box = parent.findChild<QProgressDialog*>(u"dlgProgress"_s);
            if (!box || !box->isVisible())
                return;
            shown = box->windowTitle() == u"CSV から読み込む"_s &&
                    box->labelText() == u"「in.csv」を読んでいます..."_s;
            QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton);
        });
        press.start(20);
        QVERIFY(!dialogs.progress(u"CSV から読み込む"_s, u"「in.csv」を読んでいます..."_s,
                                  endless(sawCancel)));
        QVERIFY(shown);
        QVERIFY(sawCancel); // stopped before the box returned
    }

    void workThatEndsIsNotCancelled()
    {
        MessageBoxDialogs dialogs;
        QFuture<void> work = QtConcurrent::run([] {});
        QVERIFY(dialogs.progress(u"CSV から読み込む"_s, u"..."_s, work));
        QVERIFY(work.isFinished());
    }

    // Asked only when a text would start a formula; the answer decides the apostrophe.
    void exportAsksAboutFormulas_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("answer"); // -1: not asked
        QTest::addColumn<QString>("row");
        QTest::newRow("nothing to ask") << u"朝"_s << -1 << u"腕立て,20,朝"_s;
        QTest::newRow("guarded") << u"-2kg"_s << 0 << u"腕立て,20,'-2kg"_s;
        QTest::newRow("as held") << u"-2kg"_s << 1 << u"腕立て,20,-2kg"_s;
        QTest::newRow("cancelled") << u"-2kg"_s << 2 << QString();
    }
    void exportAsksAboutFormulas()
    {
        QFETCH(QString, note);
        QFETCH(int, answer);
        QFETCH(QString, row);
        DiaryFixture d;
        d.writeDiary({u"腕立て"_s}, {DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s,
                                                          u"腕立て"_s, u"20"_s, note)});
        FrmMain& w = d.start();
        d.dialogs.clearLog();
        d.dialogs.queueSaveFile(d.filePath(u"out.csv"_s));
        if (answer >= 0)
            d.dialogs.queueAsk(answer);
        w.exportCsv();
        QCOMPARE(d.dialogs.pendingAnswers(), 0);
        QCOMPARE(d.dialogs.unanswered(), QString());
        const QVector<ScriptedDialogs::Entry>& log = d.dialogs.log();
        QCOMPARE(log.size(), answer == 2 ? 2 : answer < 0 ? 2 : 3);
        if (answer >= 0) {
            QCOMPARE(log[1].type, ScriptedDialogs::Entry::Type::Question);
            QVERIFY2(log[1].text.contains(u"項目とメモが 1 個あります"_s), qPrintable(log[1].text));
            QCOMPARE(log[1].items, (QStringList{u"「'」を付けて書き出す"_s, u"そのまま書き出す"_s,
                                                u"キャンセル"_s}));
        }
        if (row.isEmpty()) {
            QVERIFY(!QFile::exists(d.filePath(u"out.csv"_s)));
            return;
        }
        QCOMPARE(
            d.readBytes(u"out.csv"_s),
            CsvExport::ByteOrderMark +
                (u"日付,時刻,項目,回数,メモ\r\n2008/03/01,07:00:00,"_s + row + u"\r\n"_s).toUtf8());
    }
};

QTEST_MAIN(TestWindowImport)
#include "tst_windowimport.moc"
