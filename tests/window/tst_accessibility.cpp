// Every control a user operates has a name for assistive technology, in every view and
// window: its own, from the table of names, as the accessibility tree tells it.
#include "support/AccessibleNameCheck.h"
#include "support/DiaryFixture.h"
#include "support/NamedWindows.h"

#include "ui/AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    void everyOperableControlIsNamed_data();
    void everyOperableControlIsNamed();
    void namesOfTheRecordEntryAndToolbar_data();
    void namesOfTheRecordEntryAndToolbar();
    void namesOnTheAccessibilityTree_data();
    void namesOnTheAccessibilityTree();

private:
    FrmMain& start(DiaryFixture& d) { return NamedWindows::start(d); }
};

void TestAccessibility::everyOperableControlIsNamed_data()
{
    QTest::addColumn<QString>("button");
    for (const char* b : {"cmdMain", "cmdRentai", "cmdTaijyu", "cmdSyuukei", "cmdBunseki",
                          "cmdCale", "cmdMemo", "cmdSettei"})
        QTest::newRow(b) << QString::fromLatin1(b);
}

void TestAccessibility::everyOperableControlIsNamed()
{
    QFETCH(QString, button);
    DiaryFixture d;
    FrmMain& w = start(d);
    if (button != QLatin1String("cmdMain"))
        ctl<QAbstractButton>(w, "cmdRentai")->click();
    w.findChild<QAbstractButton*>(button)->click();
    QStringList unnamed;
    int checked = 0;
    for (QWidget* control : AccessibleNames::operable(&w)) {
        if (!control->isVisibleTo(&w))
            continue;
        ++checked;
        if (control->accessibleName().trimmed().isEmpty())
            unnamed.append(control->objectName() + QLatin1Char(' ') +
                           QString::fromLatin1(control->metaObject()->className()));
    }
    QVERIFY(checked > 11); // the toolbar and the view's own
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
}

void TestAccessibility::namesOfTheRecordEntryAndToolbar_data()
{
    QTest::addColumn<QString>("name");
    const std::pair<const char*, const char*> rows[] = {
        {"cmdTaiHozon", "保存"},
        {"cmdDn", "回数を1減らす"},
        {"cmdUp", "回数を1増やす"},
        {"txtTaiInp", "回数"},
        {"lstAct", "メニュー"},
        {"cmdMain", "メイン"},
        {"cmdRentai", "全グラフ"},
        {"cmdSettei", "編集"},
        {"cmdHelp", "ヘルプ"},
        {"cmdOwari", "終了"},
        {"mtvmain", "日付を選ぶカレンダー"},
    };
    for (const auto& [control, name] : rows)
        QTest::newRow(control) << QString::fromUtf8(name);
}

void TestAccessibility::namesOfTheRecordEntryAndToolbar()
{
    QFETCH(QString, name);
    DiaryFixture d;
    FrmMain& w = start(d);
    QWidget* control = w.findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->accessibleName(), name);
}

namespace {

bool operatedRole(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::PageTab:
    case QAccessible::Slider:
        return true;
    default:
        return false;
    }
}

// What the control holds, which its name must not be.
QStringList valuesOf(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return {edit->text()};
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return {combo->currentText()};
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return {spin->text()};
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(w))
        return {text->toPlainText()};
    QStringList cells;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel& m = *view->model();
        for (int r = 0; r < std::min(m.rowCount(), 50); ++r)
            for (int c = 0; c < m.columnCount(); ++c)
                cells.append(m.index(r, c).data().toString());
    }
    return cells;
}

// The controls a user operates on the window's accessibility tree, as a screen reader walks
// it: down from the window through every widget shown, not into the cells of a list. A text
// shown to be read (the help) counts with them.
void walk(QAccessibleInterface* node, QList<NamedControl>& found)
{
    auto* w = qobject_cast<QWidget*>(node->object());
    if (!w || !w->isVisible())
        return;
    if (operatedRole(node->role()) || AccessibleNames::isOperable(w))
        found.append({w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                : w->objectName(),
                      node->text(QAccessible::Name), valuesOf(w)});
    if (qobject_cast<QAbstractItemView*>(w))
        return;
    for (int i = 0; i < node->childCount(); ++i)
        if (QAccessibleInterface* child = node->child(i))
            walk(child, found);
}

} // namespace

void TestAccessibility::namesOnTheAccessibilityTree_data()
{
    QTest::addColumn<QString>("open");
    for (const QString& row : NamedWindows::all())
        QTest::newRow(qPrintable(row)) << row;
}

void TestAccessibility::namesOnTheAccessibilityTree()
{
    QFETCH(QString, open);
    DiaryFixture d;
    NamedWindows::start(d);
    std::unique_ptr<MergeWindow> merge;
    QWidget* window = NamedWindows::open(d, open, merge);
    QVERIFY(window && window->isVisible());
    QCoreApplication::processEvents();

    QList<NamedControl> found;
    walk(QAccessible::queryAccessibleInterface(window), found);
    QStringList faults = nameFaults(found);
    // Every name from the table, none guessed.
    for (QWidget* control : AccessibleNames::operable(window))
        if (control->isVisible() && AccessibleNames::of(control->objectName()).isEmpty())
            faults.append(control->objectName() + QLatin1Char(' ') +
                          QString::fromLatin1(control->metaObject()->className()) +
                          QStringLiteral(": not in the table of names"));
    QVERIFY(!found.isEmpty());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
