// Where the keyboard focus goes: an undo or a redo, from the 編集 menu or a key, leaves it where
// it was or on the view's first list, never on a button that deletes; a box gives it back to
// the window and the control that had it when it closes; the list of check boxes of a merge
// answers Enter, Escape and Ctrl+Q.
#include "support/DiaryFixture.h"

#include "window/MessageBoxDialogs.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

QString focusName()
{
    const QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : u"(none)"_s;
}

void clickIn(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// Once the next modal box is up: what it was shown over, and then `answer` is run on it.
void whenBoxOpens(QWidget*& shownOver, std::function<void(QWidget* box)> answer)
{
    // Call this before the code that opens the box: that call blocks in the box's own event loop,
    // and the timer ticks inside it. shownOver is held by reference and has to outlive the wait.
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &shownOver, answer] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        // Stopped before the answer runs, so that no later tick answers a second box; deleted
        // later because this is still the timer's own signal. The parent is read first too, since
        // the answer may close the box.
        poll->deleteLater();
        poll->stop();
        shownOver = box->parentWidget();
        answer(box);
    });
    poll->start(10);
}

// The key goes to the control that has the focus inside the box, as a typed one would, or to the
// box itself when none has.
void pressIn(QWidget* box, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = box->focusWidget() ? box->focusWidget() : box;
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

} // namespace

// The tests wait until their window is the active one before they go on, because
// QApplication::focusWidget() is null while no window of the program is active. The undo and help
// tests run on the whole diary window; the other two need only plain widgets and a
// MessageBoxDialogs.
class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private slots:
    void undoKeepsTheFocus_data()
    {
        QTest::addColumn<QString>("focused"); // where the focus is before the undo
        QTest::addColumn<bool>("chosen");     // an entry of the menu list chosen first
        QTest::addColumn<bool>("fromMenu");   // 編集 → 元に戻す by the mouse, else Ctrl+Z
        QTest::addColumn<QString>("after");
        QTest::newRow("the menu list") << u"lstKoumoku"_s << false << true << u"lstKoumoku"_s;
        QTest::newRow("the records") << u"msgHenList"_s << false << true << u"msgHenList"_s;
        QTest::newRow("a text box") << u"txtChg"_s << false << true << u"txtChg"_s;
        // The focus moves even though the user put it there: left on this button, the next Space
        // would press it.
        QTest::newRow("全削除, put there by the user")
            << u"cmdDel2"_s << false << true << u"msgHenList"_s;
        // In this row and the next an entry is chosen first, and the focus must end on the records
        // instead of passing to a neighbouring button.
        QTest::newRow("並び替え, disabled by the undo")
            << u"cmdSort"_s << true << true << u"msgHenList"_s;
        QTest::newRow("削除, disabled by the undo, by the key")
            << u"cmdDel"_s << true << false << u"msgHenList"_s;
    }

    void undoKeepsTheFocus()
    {
        QFETCH(QString, focused);
        QFETCH(bool, chosen);
        QFETCH(bool, fromMenu);
        QFETCH(QString, after);
        DiaryFixture d;
        // Item 1 of the list is 腹筋: the deletion leaves 2 entries, the undo brings back 3 and the
        // redo leaves 2 again.
        d.writeDiary({u"腕立て"_s, u"腹筋"_s, u"背筋"_s},
                     {DiaryFixture::record(u"2008/02/28"_s, u"07:00:00"_s, u"腹筋"_s, u"10"_s)});
        FrmMain& w = d.start();
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        clickIn(ctl<QWidget>(w, "cmdSettei"));
        auto* list = ctl<QListWidget>(w, "lstKoumoku");
        // 腹筋 deleted: the focus stays with the list, not on the next button (全削除).
        list->setFocus();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        d.dialogs.queueConfirm(true);
        clickIn(ctl<QWidget>(w, "cmdDel"));
        QCOMPARE(list->count(), 2);
        QCOMPARE(focusName(), u"lstKoumoku"_s);

        if (chosen)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
        QWidget* control = w.findChild<QWidget*>(focused);
        control->setFocus(Qt::TabFocusReason);
        // A disabled control does not take the focus, so this stops a row whose starting state
        // never came about.
        QCOMPARE(focusName(), focused);
        // The menu way uses real clicks on the bar and the entry, since an opening menu may itself
        // move the focus; the key is sent to whatever has the focus, as a typed one is.
        const auto run = [&](const char* action, Qt::Key key) {
            if (!fromMenu) {
                QTest::keyClick(QApplication::focusWidget(), key, Qt::ControlModifier);
                return;
            }
            auto* bar = ctl<QMenuBar>(w, "mnuBar");
            auto* edit = ctl<QMenu>(w, "mnuEdit");
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              bar->actionGeometry(edit->menuAction()).center());
            QTRY_VERIFY(edit->isVisible());
            QTest::mouseClick(edit, Qt::LeftButton, {},
                              edit->actionGeometry(ctl<QAction>(w, action)).center());
            QTRY_VERIFY(!edit->isVisible());
        };
        run("actUndo", Qt::Key_Z);
        // The count is awaited first, so the focus is read only after the list has been filled
        // again.
        QTRY_COMPARE(list->count(), 3);
        QCOMPARE(focusName(), after);
        // The redo keeps it there too.
        run("actRedo", Qt::Key_Y);
        QTRY_COMPARE(list->count(), 2);
        QCOMPARE(focusName(), after);
    }

    void boxGivesTheFocusBack_data()
    {
        QTest::addColumn<bool>("fromToolWindow");
        QTest::addColumn<bool>("controlGoes"); // the answer disables the focused control
        QTest::addColumn<QString>("after");
        QTest::newRow("main window") << false << false << u"txtName"_s;
        // With txtName disabled while the box is up, the focus falls to the window's first list.
        QTest::newRow("main window, the control gone") << false << true << u"lstFirst"_s;
        QTest::newRow("a window of its own") << true << false << u"lstTool"_s;
    }

    void boxGivesTheFocusBack()
    {
        QFETCH(bool, fromToolWindow);
        QFETCH(bool, controlGoes);
        QFETCH(QString, after);
        QWidget main;
        main.setObjectName(u"frmMain"_s);
        main.resize(400, 300);
        auto* first = new QListWidget(&main);
        first->setObjectName(u"lstFirst"_s);
        first->setGeometry(10, 10, 150, 120);
        auto* name = new QLineEdit(&main);
        name->setObjectName(u"txtName"_s);
        name->setGeometry(170, 10, 150, 24);
        // A parent and Qt::Window together make a separate window that belongs to main. It is
        // declared after main so that it is destroyed first; otherwise main would delete a child
        // that lives on the stack.
        QWidget tool(&main, Qt::Window);
        tool.setObjectName(u"frmTool"_s);
        auto* toolList = new QListWidget(&tool);
        toolList->setObjectName(u"lstTool"_s);
        auto* close = new QPushButton(u"閉じる"_s, &tool);
        close->move(0, 140);
        MessageBoxDialogs dialogs;
        // main is set in each row, yet the third expects the box over the tool window: the active
        // window decides, not this one.
        dialogs.setParentWidget(&main);

        main.show();
        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QWidget* window = &main;
        QWidget* focused = name;
        if (fromToolWindow) {
            tool.show();
            tool.activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), &tool);
            window = &tool;
            focused = toolList;
        }
        focused->setFocus(Qt::TabFocusReason);
        QWidget* shownOver = nullptr;
        // Set up before confirm(), which does not return until the box is answered. The control is
        // disabled before Return is pressed, so it is already gone when the focus is given back.
        whenBoxOpens(shownOver, [&](QWidget* box) {
            if (controlGoes)
                focused->setEnabled(false);
            pressIn(box, Qt::Key_Return);
        });
        QVERIFY(dialogs.confirm(u"確認"_s, u"よろしいですか？"_s));
        QCOMPARE(shownOver, window);
        // The window system may hand the activation back a little later, so it is awaited before
        // the focus is read.
        QTRY_COMPARE(QApplication::activeWindow(), window);
        QCOMPARE(focusName(), after);
    }

    // The help window, outside the scenarios' reach, answers the keys of the program's other
    // windows: Escape closes it, Ctrl+Q ends the program.
    void helpWindowKeys()
    {
        DiaryFixture d;
        d.writeDiary({u"腹筋"_s}, {});
        FrmMain& w = d.start();
        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QTest::keyClick(ctl<QWidget>(w, "cmdMain"), Qt::Key_F1);
        QWidget* help = d.help.window();
        QVERIFY(help && help->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), help);
        QTest::keyClick(help, Qt::Key_Escape);
        QVERIFY(!d.help.isOpen());

        w.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &w);
        QTest::keyClick(ctl<QWidget>(w, "cmdMain"), Qt::Key_F1);
        // Asked for again, because the window closed by Escape need not be the one F1 opens now.
        help = d.help.window();
        QTRY_COMPARE(QApplication::activeWindow(), help);
        QTest::keyClick(help, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(w.isEnded());
        QVERIFY(!d.help.isOpen());
    }

    void checkBoxListKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("ended");
        QTest::newRow("Enter takes") << int(Qt::Key_Return) << 0 << true << false;
        QTest::newRow("Escape cancels") << int(Qt::Key_Escape) << 0 << false << false;
        QTest::newRow("Ctrl+Q ends the program")
            << int(Qt::Key_Q) << int(Qt::ControlModifier) << false << true;
    }

    void checkBoxListKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, taken);
        QFETCH(bool, ended);
        QWidget main;
        main.show();
        main.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        // A bare action with nothing connected but the spy, so Ctrl+Q can be counted without
        // ending the test run.
        QAction end;
        QSignalSpy ends(&end, &QAction::triggered);
        MessageBoxDialogs dialogs;
        dialogs.setParentWidget(&main);
        dialogs.setEndAction(&end);
        QWidget* shownOver = nullptr;
        whenBoxOpens(shownOver,
                     [&](QWidget* box) { pressIn(box, key, Qt::KeyboardModifiers(modifiers)); });
        // Unequal ticks show that none of the keys changes or swaps the choice; Enter takes it as
        // it stands.
        QVector<bool> ticked{true, false};
        QCOMPARE(dialogs.chooseItems(u"競合コピーの取り込み"_s, u"取り込むものを選んでください。"_s,
                                     {u"記録: 1"_s, u"記録: 2"_s}, ticked),
                 taken);
        QCOMPARE(ticked, (QVector<bool>{true, false}));
        // The program ends after the merge has let the copies be.
        QCOMPARE(ends.count(), 0);
        // The trigger is put off to the event loop: with Ctrl+Q the count is 0 when chooseItems()
        // returns and 1 after this pass.
        QCoreApplication::processEvents();
        QCOMPARE(ends.count(), ended ? 1 : 0);
    }
};

QTEST_MAIN(TestKeyboardFocus)
#include "tst_keyboardfocus.moc"
