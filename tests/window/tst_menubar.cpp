// The menu bar: its menus, commands and keys, the commands that have no key, and the client
// area below it left as laid out.
#include "support/DiaryFixture.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>

// Runs the main window on a temporary diary and looks its controls up by object name, so renaming
// an action breaks these tests. One test is driven by a table, a row for each command; the other
// two trigger a command and compare what it leaves behind: control states, logged messages,
// settings lines. Each run builds its own DiaryFixture and writes the diary before start(), so no
// state passes between tests.
class TestMenuBar : public QObject
{
    Q_OBJECT
private slots:
    void commandsAndKeys_data();
    void commandsAndKeys();
    void helpTourSwitchFollowsTheBox();
    void aboutNamesVersionLicenceAndFolder();
};

namespace {

void writeDiary(DiaryFixture& d)
{
    d.writeDiary({QStringLiteral("腹筋")}, {});
}

} // namespace

void TestMenuBar::commandsAndKeys_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    const char* file = "ファイル(&F)";
    const char* view = "表示(&V)";
    const char* help = "ヘルプ(&H)";
    // The action column serves twice: as the row's tag in the test output and as the object name
    // that commandsAndKeys() searches for. An empty key means the command must have no shortcut.
    const struct
    {
        const char* action;
        const char* menu;
        const char* text;
        const char* key;
    } rows[] = {
        {"actExportCsv", file, "CSV に書き出す...", "Ctrl+E"},
        {"actOwari", file, "終了", "Ctrl+Q"},
        {"actView(1)", view, "メイン", "Ctrl+1"},
        {"actView(2)", view, "全グラフ", "Ctrl+2"},
        {"actView(3)", view, "範囲指定", "Ctrl+3"},
        {"actView(4)", view, "集計表示", "Ctrl+4"},
        {"actView(5)", view, "並び替え", "Ctrl+5"},
        {"actView(6)", view, "カレンダー", "Ctrl+6"},
        {"actView(7)", view, "一言日記", "Ctrl+7"},
        {"actView(8)", view, "編集", "Ctrl+8"},
        {"actHelp", help, "ヘルプ", "F1"},
        {"actHelpTour", help, "ヘルプツアー", ""},
        {"actAbout", help, "バージョン情報", ""},
    };
    for (const auto& r : rows)
        QTest::newRow(r.action) << QString::fromUtf8(r.menu) << QString::fromUtf8(r.text)
                                << QString::fromLatin1(r.key);
}

void TestMenuBar::commandsAndKeys()
{
    QFETCH(QString, menu);
    QFETCH(QString, text);
    QFETCH(QString, key);
    DiaryFixture d;
    writeDiary(d);
    FrmMain& w = d.start();
    auto* action = w.findChild<QAction*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(action);
    QCOMPARE(action->text(), text);
    // PortableText keeps the comparison independent of the platform and language, and an unset
    // shortcut gives the empty string of the rows without a key.
    QCOMPARE(action->shortcut().toString(QKeySequence::PortableText), key);
    QMenu* owner = nullptr;
    // A QAction does not name the menu showing it, so each top-level menu is searched; owner stays
    // null if none lists the action directly.
    for (QAction* top : ctl<QMenuBar>(w, "mnuBar")->actions())
        if (top->menu() && top->menu()->actions().contains(action))
            owner = top->menu();
    QVERIFY(owner);
    QCOMPARE(owner->title(), menu);
}

void TestMenuBar::helpTourSwitchFollowsTheBox()
{
    DiaryFixture d;
    writeDiary(d);
    FrmMain& w = d.start();
    auto* box = ctl<QAbstractButton>(w, "chkHelp");
    auto* action = w.findChild<QAction*>(QStringLiteral("actHelpTour"));
    QVERIFY(action->isCheckable());
    // Both must start off, since the trigger and the click below each flip the state: off to 1,
    // then back to 0.
    QVERIFY(!box->isChecked() && !action->isChecked());
    // The menu's switch runs the box's click: the box, the message and the file follow.
    action->trigger();
    QVERIFY(box->isChecked() && action->isChecked());
    QCOMPARE(d.messageTitles(), QStringList{QStringLiteral("ヘルプツアーＯＮ")});
    QCOMPARE(d.readLines(DiaryFiles::Settings), QStringList{QStringLiteral("\"ヘルプツアー\",1")});
    // The second change comes from the box, which shows that the action follows it too.
    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(!box->isChecked() && !action->isChecked());
    QCOMPARE(d.readLines(DiaryFiles::Settings), QStringList{QStringLiteral("\"ヘルプツアー\",0")});
}

void TestMenuBar::aboutNamesVersionLicenceAndFolder()
{
    DiaryFixture d;
    writeDiary(d);
    FrmMain& w = d.start();
    w.findChild<QAction*>(QStringLiteral("actAbout"))->trigger();
    QCOMPARE(d.messageTitles(), QStringList{QStringLiteral("バージョン情報")});
    const ScriptedDialogs::Entry& about = d.dialogs.log().constFirst();
    QCOMPARE(about.icon, QStringLiteral("information"));
    // POLARINO_VERSION is a string literal joined to the name at compile time. The folder is
    // compared with native separators, and a failure prints the part not found.
    for (const QString& part :
         {QStringLiteral("ポラリノ " POLARINO_VERSION), QStringLiteral("GPL-3.0-or-later"),
          QDir::toNativeSeparators(d.path())})
        QVERIFY2(about.text.contains(part), qPrintable(part));
}

QTEST_MAIN(TestMenuBar)
#include "tst_menubar.moc"
