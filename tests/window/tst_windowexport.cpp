// The export from the window: Ctrl+E and the context menu of the record grids open the
// save-file dialog through the dialog layer, and the message tells what was written.
#include "support/DiaryFixture.h"

#include "store/CsvExport.h"
#include "ui/Grid.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Three lines, of which the second is no record: the export has to skip it and name its number.
// The first memo holds a comma, to force quoting, and the last record has no memo.
void writeDiary(DiaryFixture& d)
{
    d.writeDiary(
        {u"腕立て"_s, u"腹筋"_s},
        {DiaryFixture::record(u"2008/03/01"_s, u"07:00:00"_s, u"腕立て"_s, u"20"_s, u"朝, 晴れ"_s),
         u"記録ではない行"_s,
         DiaryFixture::record(u"2008/03/01"_s, u"21:00:00"_s, u"腹筋"_s, u"1.5"_s)});
}

// What writeDiary's lines become: two rows, with the memo "朝, 晴れ" in quotes for its comma, and a
// bare trailing comma where the memo is missing.
QByteArray expectedCsv()
{
    return CsvExport::ByteOrderMark + u"日付,時刻,項目,回数,メモ\r\n"
                                      "2008/03/01,07:00:00,腕立て,20,\"朝, 晴れ\"\r\n"
                                      "2008/03/01,21:00:00,腹筋,1.5,\r\n"_s.toUtf8();
}

// Needs at least one logged entry, since last() may not be called on an empty list.
const ScriptedDialogs::Entry& lastEntry(const DiaryFixture& d)
{
    return d.dialogs.log().last();
}

} // namespace

// Drives the export by shortcut, by menu action and by direct call, each on a fresh diary folder.
// Answers are queued in the fixture's scripted dialogs before the export starts; afterwards the
// dialog log and the bytes on disk are compared.
class TestWindowExport : public QObject
{
    Q_OBJECT

private slots:
    // Ctrl+E, wherever the focus is in the window (a grid, a button, a text box).
    void shortcutExports_data()
    {
        // Object names of the controls that get the focus before the key is pressed.
        QTest::addColumn<QString>("focus");
        QTest::newRow("toolbar button") << u"cmdMain"_s;
        QTest::newRow("record grid") << u"msgDayList"_s;
        QTest::newRow("count box") << u"txtTaiInp"_s;
    }
    void shortcutExports()
    {
        QFETCH(QString, focus);
        DiaryFixture d;
        writeDiary(d);
        FrmMain& w = d.start();
        w.activateWindow();
        // Qt matches a window's shortcut only while that window is active, so the key has to wait
        // for this.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Drops what start-up logged, so that the counts and positions below concern the export
        // alone.
        d.dialogs.clearLog();
        const QString target = d.filePath(u"記録.csv"_s);
        d.dialogs.queueSaveFile(target);
        QWidget* control = d.find<QWidget>(focus);
        QVERIFY(control);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier);

        // Checked without waiting: the whole export has to run inside keyClick.
        QCOMPARE(d.dialogs.pendingAnswers(), 0);
        QCOMPARE(d.dialogs.log().size(), 2);
        const ScriptedDialogs::Entry& dialog = d.dialogs.log().first();
        QCOMPARE(dialog.type, ScriptedDialogs::Entry::Type::SaveFile);
        QCOMPARE(dialog.title, u"CSV に書き出す"_s);
        // The proposed path lies in the home folder while the queued answer lies in the diary's,
        // so the file read at the end shows that the answer was followed.
        QCOMPARE(dialog.text, QDir(QDir::homePath()).filePath(u"ポラリノ_20080301.csv"_s));
        QCOMPARE(dialog.filter, u"CSV ファイル (*.csv)"_s);
        const ScriptedDialogs::Entry& told = lastEntry(d);
        QCOMPARE(told.title, u"CSV 書き出し"_s);
        QCOMPARE(told.icon, u"information"_s);
        QCOMPARE(told.text,
                 u"記録 2 件を「記録.csv」に書き出しました。\n"
                 "「データ.txt」の記録として読めない 1 行（2 行目）は書き出していません。"_s);
        QCOMPARE(d.readBytes(u"記録.csv"_s), expectedCsv());
    }

    // The record grids have a context menu with the export; the layout keeps every control.
    void contextMenuOfTheGrids()
    {
        DiaryFixture d;
        writeDiary(d);
        FrmMain& w = d.start();
        d.dialogs.clearLog();
        Grid* grid = d.find<Grid>(u"msgDayList"_s);
        QVERIFY(grid);
        QStringList actions;
        bool shown = false;
        // Set before the event is sent, because shown is checked straight after sendEvent: the
        // timer has to fire while the menu is still open inside that call.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            shown = menu != nullptr;
            if (!menu)
                return;
            for (QAction* action : menu->actions())
                actions.append(action->objectName());
            // Ends the menu, so that sendEvent can return.
            menu->close();
        });
        const QPoint at = grid->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &event);
        QVERIFY(shown);
        // Every entry is listed by object name, so an added one, even unnamed, fails here.
        QCOMPARE(actions, QStringList{u"actExportCsv"_s});
        QVERIFY(d.dialogs.log().isEmpty());

        auto* action = w.findChild<QAction*>(u"actExportCsv"_s);
        QVERIFY(action);
        QCOMPARE(action->shortcut(), QKeySequence(u"Ctrl+E"_s));
        d.dialogs.queueSaveFile(d.filePath(u"menu.csv"_s));
        action->trigger();
        QCOMPARE(lastEntry(d).title, u"CSV 書き出し"_s);
        QCOMPARE(d.readBytes(u"menu.csv"_s), expectedCsv());
    }

    // Cancelled: nothing written, nothing told. Failed: a warning, nothing written.
    void cancelAndFailure_data()
    {
        // No value means the dialog is cancelled; otherwise it is a path relative to the diary
        // folder. An empty warning means no message is expected.
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::addColumn<QString>("warning");
        QTest::newRow("cancelled") << std::optional<QString>() << QString();
        QTest::newRow("onto the diary's records")
            << std::optional<QString>(DiaryFiles::Data)
            << u"「データ.txt」は日記のファイルです。CSV は別の名前で書き出してください。何も書き出していません。"_s;
        QTest::newRow("into a missing folder") << std::optional<QString>(u"no/such/out.csv"_s)
                                               << u"「out.csv」を作成できませんでした"_s;
    }
    void cancelAndFailure()
    {
        QFETCH(std::optional<QString>, answer);
        QFETCH(QString, warning);
        DiaryFixture d;
        writeDiary(d);
        FrmMain& w = d.start();
        d.dialogs.clearLog();
        const QByteArray data = d.readBytes(DiaryFiles::Data);
        // Hidden entries and folders are included, so a leftover temporary file or a newly created
        // "no" folder would show up as a difference.
        const QStringList before =
            QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // An empty optional is still queued: a cancelled dialog is an answer, unlike the empty
        // queue in unansweredDialogIsReported.
        d.dialogs.queueSaveFile(answer ? std::optional<QString>(d.filePath(*answer)) : answer);
        w.exportCsv();
        QCOMPARE(d.dialogs.log().first().type, ScriptedDialogs::Entry::Type::SaveFile);
        if (warning.isEmpty()) {
            QCOMPARE(d.dialogs.log().size(), 1);
        } else {
            QCOMPARE(d.dialogs.log().size(), 2);
            QCOMPARE(lastEntry(d).title, u"書き出しエラー"_s);
            QCOMPARE(lastEntry(d).icon, u"warning"_s);
            // Only the beginning is compared, which leaves the message free to go on after it.
            QVERIFY2(lastEntry(d).text.startsWith(warning), qPrintable(lastEntry(d).text));
        }
        QCOMPARE(QDir(d.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 before);
        // The listing compares names only; overwritten records would show up just here.
        QCOMPARE(d.readBytes(DiaryFiles::Data), data);
    }

    // An unanswered save-file dialog is reported like an unanswered input box.
    void unansweredDialogIsReported()
    {
        DiaryFixture d;
        writeDiary(d);
        FrmMain& w = d.start();
        d.dialogs.clearLog();
        // Nothing was queued for the save-file dialog, so this call has to leave a report in
        // unanswered().
        w.exportCsv();
        QVERIFY2(
            d.dialogs.unanswered().startsWith(u"unanswered save-file dialog \"CSV に書き出す\""_s),
            qPrintable(d.dialogs.unanswered()));
        // The dialog itself is logged even without an answer, and no message follows it.
        QCOMPARE(d.dialogs.log().size(), 1);
    }
};

QTEST_MAIN(TestWindowExport)
#include "tst_windowexport.moc"
