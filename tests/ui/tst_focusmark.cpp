// The focus mark of the lists, the grids and the month calendar: the current entry, cell or
// day carries it while the control has the keyboard focus, in a light palette and a dark one,
// and loses it with the focus.
#include "ui/FocusMark.h"
#include "ui/Grid.h"
#include "ui/MonthCalendar.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// Text, base and highlight are set outright, because the test compares drawn pixels with the
// view's Text and Base colours.
QPalette darkPalette()
{
    QPalette dark(QColor(49, 54, 59), QColor(35, 38, 41));
    dark.setColor(QPalette::Base, QColor(27, 30, 32));
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    return dark;
}

// A control with a current place and where that place is drawn.
struct Marked
{
    QAbstractItemView* view = nullptr;
    // A function rather than a stored rectangle: the place is known only once the control has its
    // geometry and has been shown.
    std::function<QRect()> place;
};

Marked listOf(QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->addItems({QStringLiteral("腕立て"), QStringLiteral("腹筋"), QStringLiteral("背筋")});
    FocusMark::onList(list);
    list->setCurrentRow(1);
    return {list, [list] { return list->visualItemRect(list->item(1)); }};
}

Marked gridOf(QWidget* parent)
{
    auto* grid = new Grid(1, 1, parent);
    grid->setCols(4);
    grid->setRows(4);
    // 900 twips are 60 pixels at 96 DPI, wide enough for the sampled frame pixels to lie well
    // inside the cell.
    for (int c = 0; c < 4; ++c)
        grid->setColWidth(c, 900);
    // Row 0 and column 0 are fixed and drawn by the headers, so the cell must lie beyond them to
    // appear in the viewport that is grabbed.
    grid->select(2, 2);
    return {grid, [grid] { return grid->cellRect(2, 2); }};
}

Marked calendarOf(QWidget* parent)
{
    auto* calendar = new MonthCalendar(parent);
    calendar->setSelected(QDate(2008, 3, 12));
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    // The view is the table inside the calendar, not the calendar itself; the test allows for this
    // when it places the control.
    return {days, [calendar, days] {
                const QPoint centre = calendar->dayCellCentre(QDate(2008, 3, 12));
                return days->visualRect(days->indexAt(centre));
            }};
}

} // namespace

class TestFocusMark : public QObject
{
    Q_OBJECT

private slots:
    // The palette belongs to the whole application, so a dark row must not leave it to the next
    // one.
    void cleanup() { QApplication::setPalette(QPalette()); }

    void markedOnlyWithTheFocus_data()
    {
        // The column holds a factory, as the control needs the window that the test function
        // creates.
        QTest::addColumn<std::function<Marked(QWidget*)>>("make");
        QTest::addColumn<bool>("dark");
        const std::pair<const char*, std::function<Marked(QWidget*)>> kinds[] = {
            {"list", listOf}, {"grid", gridOf}, {"calendar", calendarOf}};
        for (const auto& [name, make] : kinds) {
            QTest::addRow("%s, light", name) << make << false;
            QTest::addRow("%s, dark", name) << make << true;
        }
    }

    void markedOnlyWithTheFocus()
    {
        QFETCH(std::function<Marked(QWidget*)>, make);
        QFETCH(bool, dark);
        // Set before the controls are made, so that they are built under the palette being tested.
        if (dark)
            QApplication::setPalette(darkPalette());
        QWidget window;
        window.resize(360, 240);
        const Marked marked = make(&window);
        // The list and the grid are direct children of the window. The calendar's table is not, so
        // its parent is sized instead and lays the table out.
        QWidget* control =
            marked.view->parentWidget() == &window ? marked.view : marked.view->parentWidget();
        control->setGeometry(10, 10, 220, 180);
        auto* elsewhere = new QLineEdit(&window);
        elsewhere->setGeometry(240, 10, 100, 24);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        const QPalette palette = marked.view->palette();
        const QColor text = palette.color(QPalette::Text);
        const QColor base = palette.color(QPalette::Base);
        // Grabs a fresh image at each call, so the retrying checks see the current state. With a
        // cell starting at x = 60 it samples x = 61, the second pixel of the outer line, and x =
        // 62, the inner line.
        auto edge = [&] {
            // The frame's outer line two pixels wide, the inner one a pixel inside it.
            const QImage image = marked.view->viewport()->grab().toImage();
            const QRect r = marked.place();
            const int y = r.center().y();
            return std::pair{QColor(image.pixel(r.left() + 1, y)),
                             QColor(image.pixel(r.left() + 2, y))};
        };
        marked.view->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(marked.view->hasFocus());
        // Expecting both colours, text outside and base inside, tells the frame from a cell merely
        // filled with one colour.
        QTRY_COMPARE(edge(), (std::pair{text, base}));

        elsewhere->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(elsewhere->hasFocus());
        // Only the outer line is checked: what remains there may be base or a selection colour, as
        // long as it is not the mark's.
        QTRY_VERIFY(edge().first != text);
    }
};

QTEST_MAIN(TestFocusMark)
#include "tst_focusmark.moc"
