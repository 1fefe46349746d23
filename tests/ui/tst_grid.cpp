#include "ui/Colours.h"
#include "ui/Grid.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <memory>

using Align = Grid::Align;

namespace {

// A grid laid out as the record lists are: a header row, a number column and four more.
struct Fixture
{
    explicit Fixture(int fixedCols = 1, int dataRows = 0)
    {
        window.resize(600, 400);
        grid = new Grid(1, fixedCols, &window);
        grid->setGeometry(10, 10, 500, 200);
        grid->setCols(5);
        for (int c = 0; c < 5; ++c) {
            grid->setCellText(0, c, QStringLiteral("h%1").arg(c));
            grid->setColWidth(c, 1200);
        }
        for (int r = 1; r <= dataRows; ++r) {
            grid->setRows(r + 1);
            grid->select(r, 0);
            grid->setText(QString::number(r));
            for (int c = 1; c < 5; ++c)
                grid->setCellText(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
        }
    }
    void show()
    {
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    QWidget window;
    Grid* grid;
};

QStringList column(const Grid& grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid.rows(); ++r)
        texts << grid.cellText(r, col);
    return texts;
}

} // namespace

class TestGrid : public QObject
{
    Q_OBJECT

private slots:
    // Black text named for the fixed cells stays on a light button face and gives way to a
    // light one on a dark desktop's face.
    void fixedTextStaysReadableOnADarkFace()
    {
        const QPalette before = QApplication::palette();
        Grid grid(1, 0);
        grid.setFixedForeColour(QColor(0, 0, 0));
        QCOMPARE(grid.fixedForeColour(), QColor(0, 0, 0));
        QPalette dark = before;
        dark.setColor(QPalette::Button, QColor(49, 54, 59));
        QApplication::setPalette(dark);
        QVERIFY(Colours::contrast(grid.fixedForeColour(), QColor(49, 54, 59)) >= 4.5);
        QApplication::setPalette(before);
    }

    void init() { Twips::setLogicalDpi(96); }

    void newGridHoldsTheHeaderRowOnly()
    {
        Grid grid(1, 1);
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.cols(), 1);
        grid.setRows(0); // never below the fixed rows
        QCOMPARE(grid.rows(), 1);
        QCOMPARE(grid.topRow(), 1);
    }

    void cellsAreReadableAtOnceAndReachTheViewsAfterTheFlush()
    {
        Fixture f(1, 3);
        // Before any event is processed.
        QCOMPARE(f.grid->rows(), 4);
        QCOMPARE(f.grid->cellText(2, 0), QStringLiteral("2"));
        QCOMPARE(f.grid->cellText(3, 4), QStringLiteral("r3c4"));
        QCOMPARE(f.grid->row(), 3);
        QCOMPARE(f.grid->text(), QStringLiteral("3"));
        QCOMPARE(f.grid->cellText(9, 9), QString());
        f.grid->appendRow({QStringLiteral("4"), QStringLiteral("x")});
        QCOMPARE(f.grid->rows(), 5);
        QCOMPARE(f.grid->cellText(4, 1), QStringLiteral("x"));
        QCOMPARE(f.grid->cellText(4, 2), QString());

        QCoreApplication::processEvents();
        QAbstractItemModel* model = f.grid->model();
        // Row 0 is the horizontal header, column 0 the vertical one.
        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("r2c3"));
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("h1"));
        QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));

        // A text change alone reaches the view too.
        f.grid->setCellText(2, 3, QStringLiteral("changed"));
        f.grid->setCellText(0, 3, QStringLiteral("H3"));
        QCoreApplication::processEvents();
        QCOMPARE(model->index(1, 2).data().toString(), QStringLiteral("changed"));
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("H3"));
    }

    void rowsFromASourceAreReadAndStoredOnChange()
    {
        Fixture f(1, 0);
        int asked = 0;
        f.grid->setRowSource(100000, [&asked](int row, int col) {
            ++asked;
            return QStringLiteral("s%1c%2").arg(row).arg(col);
        });
        QCOMPARE(f.grid->rows(), 100001);
        QCOMPARE(f.grid->cellText(0, 1), QStringLiteral("h1")); // the header stays
        QCOMPARE(f.grid->cellText(77777, 3), QStringLiteral("s77777c3"));
        f.show();
        QVERIFY(asked < 1000); // only what was drawn or read
        f.grid->hide();
        QCoreApplication::processEvents();
        f.grid->setRowSource(100000, [&asked](int row, int col) {
            ++asked;
            return QStringLiteral("s%1c%2").arg(row).arg(col);
        });
        // Scrolled to its end while hidden, shown again.
        asked = 0;
        f.grid->setTopRow(f.grid->rows() - 1);
        f.grid->show();
        QCoreApplication::processEvents();
        QVERIFY(asked < 1000);
        QCOMPARE(f.grid->model()->rowCount(), 100000);
        QCOMPARE(f.grid->model()->headerData(4, Qt::Vertical).toString(), QStringLiteral("s5c0"));

        // A change stores every row first; the rows read as before.
        f.grid->setCellText(3, 2, QStringLiteral("x"));
        QCOMPARE(f.grid->cellText(3, 2), QStringLiteral("x"));
        QCOMPARE(f.grid->cellText(100000, 4), QStringLiteral("s100000c4"));
        f.grid->setRows(3);
        QCOMPARE(f.grid->rows(), 3);
        QCOMPARE(f.grid->cellText(2, 1), QStringLiteral("s2c1"));

        // A source takes the place of every row after the header; back to the header, it
        // is gone.
        f.grid->setRowSource(5, [](int, int) { return QStringLiteral("y"); });
        QCOMPARE(f.grid->rows(), 6);
        QCOMPARE(f.grid->cellText(2, 1), QStringLiteral("y"));
        f.grid->setRows(1);
        QCOMPARE(f.grid->rows(), 1);
        f.grid->appendRow({QStringLiteral("z")});
        QCOMPARE(f.grid->cellText(1, 0), QStringLiteral("z"));
    }

    // A source can colour its cells as setCellBack and setCellFore would: the colours are
    // read and drawn like set ones and stay with the rows when they are stored.
    void rowsFromASourceTakeTheirColours()
    {
        Fixture f(1, 0);
        const QColor white(255, 255, 255);
        const QColor red(255, 0, 0);
        f.grid->setRowSource(
            3, [](int row, int col) { return QStringLiteral("s%1c%2").arg(row).arg(col); },
            [&](int, int col) { return col == 1 ? white : QColor(); },
            [&](int row, int col) { return row == 3 && col >= 2 ? red : QColor(); });
        const QHash<QString, QColor> back{{"1,1", white}, {"2,1", white}, {"3,1", white}};
        const QHash<QString, QColor> fore{{"3,2", red}, {"3,3", red}, {"3,4", red}};
        QCOMPARE(f.grid->setBackColours(), back);
        QCOMPARE(f.grid->setForeColours(), fore);
        f.show();
        QAbstractItemModel* model = f.grid->model();
        // Model (1, 0) is grid cell (2, 1): column 0 is the row header.
        QCOMPARE(model->index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color(), white);
        QVERIFY(!model->index(1, 1).data(Qt::BackgroundRole).isValid());
        QCOMPARE(model->index(2, 2).data(Qt::ForegroundRole).value<QBrush>().color(), red);
        QVERIFY(!model->index(1, 2).data(Qt::ForegroundRole).isValid());

        f.grid->setCellText(2, 2, QStringLiteral("x"));
        QVERIFY(!f.grid->isSourceRow(2));
        QCOMPARE(f.grid->setBackColours(), back);
        QCOMPARE(f.grid->setForeColours(), fore);
        QCOMPARE(f.grid->cellText(3, 3), QStringLiteral("s3c3"));

        // A source without colours has none; the header row never takes the source's.
        f.grid->setRowSource(2, [](int, int) { return QStringLiteral("y"); });
        QVERIFY(f.grid->setBackColours().isEmpty());
        QVERIFY(f.grid->setForeColours().isEmpty());
        f.grid->setRows(1);
        QVERIFY(f.grid->setBackColours().isEmpty());
    }

    void rowsFromASourceFollowItsChangesWithoutBeingStored()
    {
        Fixture f(0);
        auto texts = std::make_shared<QStringList>(
            QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        int asked = 0;
        f.grid->setRowSource(3, [texts, &asked](int row, int col) {
            ++asked;
            return texts->at(row - 1) + QString::number(col);
        });
        f.show();
        QVERIFY(f.grid->isSourceRow(2));
        QVERIFY(!f.grid->isSourceRow(0));
        QVERIFY(!f.grid->isSourceRow(4));
        QAbstractItemModel* model = f.grid->model();
        QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

        (*texts)[1] = QStringLiteral("x");
        f.grid->sourceCellChanged(2, 3);
        QCOMPARE(f.grid->cellText(2, 3), QStringLiteral("x3"));
        QCoreApplication::processEvents();
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model->data(model->index(1, 3)).toString(), QStringLiteral("x3"));

        // The last row current; the row before it is dropped.
        f.grid->select(3, 1);
        texts->removeAt(1);
        f.grid->sourceRowRemoved(2);
        QCOMPARE(f.grid->rows(), 3);
        QCOMPARE(column(*f.grid, 0), QStringList({QStringLiteral("a0"), QStringLiteral("c0")}));
        QCOMPARE(f.grid->row(), 2);
        QCoreApplication::processEvents();
        QCOMPARE(model->rowCount(), 2);

        // Still drawn from the source: reading a row made its texts only.
        asked = 0;
        QCOMPARE(f.grid->cellText(1, 4), QStringLiteral("a4"));
        QCOMPARE(asked, 1);
        QVERIFY(f.grid->isSourceRow(1));

        // Stored rows are left as they are.
        f.grid->setCellText(1, 1, QStringLiteral("s"));
        QVERIFY(!f.grid->isSourceRow(1));
        f.grid->sourceRowRemoved(1);
        QCOMPARE(f.grid->rows(), 3);
        QCOMPARE(f.grid->cellText(1, 1), QStringLiteral("s"));
    }

    // A source may also give the rows' cell colours: read when drawn or dumped, and kept with
    // the texts when the rows are stored.
    void rowsFromASourceGiveTheirColours()
    {
        Fixture f(1);
        int asked = 0;
        f.grid->setRowSource(
            50000, [](int row, int col) { return QStringLiteral("s%1c%2").arg(row).arg(col); },
            [&asked](int row, int col) {
                ++asked;
                return row % 2 == 0 && col == 2 ? QColor(255, 255, 0) : QColor();
            });
        f.show();
        QVERIFY(asked < 1000); // only what was drawn
        const QImage image = f.grid->viewport()->grab().toImage();
        auto inside = [&](int row, int col) {
            const QRect r = f.grid->cellRect(row, col);
            return QColor(image.pixel(r.right() - 2, r.top() + 2));
        };
        QCOMPARE(inside(2, 2), QColor(255, 255, 0));
        QCOMPARE(inside(1, 2), QApplication::palette().color(QPalette::Base));

        f.grid->setRowSource(
            4, [](int row, int col) { return QStringLiteral("s%1c%2").arg(row).arg(col); },
            [](int row, int col) {
                return row % 2 == 0 && col == 2 ? QColor(255, 255, 0) : QColor();
            });
        QVERIFY(f.grid->isSourceRow(4));
        QCOMPARE(f.grid->setBackColours().keys().size(), 2);
        QCOMPARE(f.grid->setBackColours().value(QStringLiteral("4,2")), QColor(255, 255, 0));
        // A change stores the rows with their colours; the source is gone.
        f.grid->select(1, 3);
        f.grid->setCellBack(QColor(0, 0, 255));
        QVERIFY(!f.grid->isSourceRow(4));
        const QHash<QString, QColor> back = f.grid->setBackColours();
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.value(QStringLiteral("2,2")), QColor(255, 255, 0));
        QCOMPARE(back.value(QStringLiteral("1,3")), QColor(0, 0, 255));
        QCOMPARE(f.grid->cellText(4, 1), QStringLiteral("s4c1"));
        // Back to the header only, the colours of the source rows go with them.
        f.grid->setRowSource(
            3, [](int, int) { return QString(); }, [](int, int) { return QColor(1, 2, 3); });
        f.grid->setRows(1);
        QVERIFY(f.grid->setBackColours().isEmpty());
    }

    void withoutFixedColumnsColumnZeroIsACell()
    {
        Fixture f(0, 2);
        QCoreApplication::processEvents();
        QVERIFY(f.grid->verticalHeader()->isHidden());
        QCOMPARE(f.grid->model()->columnCount(), 5);
        QCOMPARE(f.grid->model()->index(0, 0).data().toString(), QStringLiteral("1"));
    }

    void widthsInTwipsBecomeSectionSizes()
    {
        Fixture f(1, 2);
        QCOMPARE(f.grid->colWidth(3), 1200);
        QCOMPARE(Grid(1, 1).colWidth(0), Grid::DefaultColWidth);
        f.grid->setColWidth(0, 450);
        f.grid->setColWidth(2, 2010);
        f.grid->setColWidth(4, 0);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->colWidth(2), 2010);
        QCOMPARE(f.grid->verticalHeader()->width(), Twips::toPixels(450));
        QCOMPARE(f.grid->horizontalHeader()->sectionSize(1), 134); // 2010 twips at 96 DPI
        QCOMPARE(f.grid->horizontalHeader()->sectionSize(3), 0);

        // Widths survive a rebuild of the rows.
        f.grid->setRows(1);
        f.grid->setRows(5);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->horizontalHeader()->sectionSize(1), 134);
    }

    void widthsFollowTheLogicalDpi()
    {
        Twips::setLogicalDpi(144);
        Fixture f(1, 1);
        f.grid->setColWidth(1, 1440);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->horizontalHeader()->sectionSize(0), 144);
        QCOMPARE(f.grid->colWidth(1), 1440);
    }

    void alignmentsAreReportedAndDrawn()
    {
        Fixture f(1, 2);
        f.grid->setCellText(1, 2, QStringLiteral("12"));
        QCOMPARE(f.grid->colAlignment(2), -1);
        QCOMPARE(f.grid->fixedAlignment(2), -1);
        QCoreApplication::processEvents();
        QAbstractItemModel* model = f.grid->model();
        auto drawn = [](const QVariant& v) {
            return v.value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
        };
        // Never set: numbers to the right, text to the left, headers as their column.
        QCOMPARE(drawn(model->index(0, 1).data(Qt::TextAlignmentRole)), Qt::AlignRight);
        QCOMPARE(drawn(model->index(1, 1).data(Qt::TextAlignmentRole)), Qt::AlignLeft);

        f.grid->setColAlignment(2, Align::Centre);
        f.grid->setFixedAlignment(2, Align::Right);
        f.grid->setColAlignment(0, Align::Left);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->colAlignment(2), int(Align::Centre));
        QCOMPARE(f.grid->fixedAlignment(2), int(Align::Right));
        QCOMPARE(drawn(model->index(1, 1).data(Qt::TextAlignmentRole)), Qt::AlignHCenter);
        QCOMPARE(drawn(model->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole)),
                 Qt::AlignRight);
        // Column 0 is fixed: its cells take the column's alignment until their own is set.
        QCOMPARE(drawn(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)), Qt::AlignLeft);
        f.grid->setFixedAlignment(0, Align::Centre);
        QCoreApplication::processEvents();
        QCOMPARE(drawn(model->headerData(0, Qt::Vertical, Qt::TextAlignmentRole)),
                 Qt::AlignHCenter);
    }

    void cellColoursAreRecordedAndPainted()
    {
        Fixture f(1, 3);
        f.grid->select(2, 3);
        f.grid->setCellBack(QColor(255, 255, 0));
        f.grid->setCellFore(QColor(255, 0, 0));
        f.grid->select(1, 1);
        f.grid->setCellBack(QColor(0, 0, 255));
        QCOMPARE(f.grid->row(), 1);
        const QHash<QString, QColor> back = f.grid->setBackColours();
        QCOMPARE(back.size(), 2);
        QCOMPARE(back.value(QStringLiteral("2,3")), QColor(255, 255, 0));
        QCOMPARE(back.value(QStringLiteral("1,1")), QColor(0, 0, 255));
        QCOMPARE(f.grid->setForeColours().keys(), QStringList{QStringLiteral("2,3")});

        f.show();
        const QImage image = f.grid->viewport()->grab().toImage();
        // Inside the focus mark the current cell carries while the grid has the focus.
        auto inside = [&](int row, int col) {
            const QRect r = f.grid->cellRect(row, col);
            return QColor(image.pixel(r.right() - 4, r.top() + 4));
        };
        QCOMPARE(inside(2, 3), QColor(255, 255, 0));
        QCOMPARE(inside(1, 1), QColor(0, 0, 255));
        QCOMPARE(inside(1, 2), QApplication::palette().color(QPalette::Base));
        const QImage header = f.grid->horizontalHeader()->viewport()->grab().toImage();
        const QRect h = f.grid->cellRect(0, 2);
        QCOMPARE(QColor(header.pixel(h.left() + 2, h.top() + 2)),
                 QApplication::palette().color(QPalette::Button));
        // Grid lines: dark between normal cells, light between fixed ones.
        const QRect c = f.grid->cellRect(1, 2);
        QCOMPARE(QColor(image.pixel(c.right() + 1, c.center().y())), QColor(128, 128, 128));
        QCOMPARE(QColor(header.pixel(h.right(), h.center().y())), QColor(192, 192, 192));
    }

    void backColourFillsTheCellsWithoutAColourOfTheirOwn()
    {
        Fixture f(1, 2);
        QCOMPARE(f.grid->backColour(), QApplication::palette().color(QPalette::Base));
        f.grid->setBackColour(QColor(216, 216, 216));
        f.grid->select(1, 2);
        f.grid->setCellBack(QColor(255, 255, 255));
        QCOMPARE(f.grid->backColour(), QColor(216, 216, 216));
        QCOMPARE(f.grid->setBackColours().keys(), QStringList{QStringLiteral("1,2")});

        f.show();
        const QImage image = f.grid->viewport()->grab().toImage();
        // Inside the focus mark the current cell carries while the grid has the focus.
        auto inside = [&](int row, int col) {
            const QRect r = f.grid->cellRect(row, col);
            return QColor(image.pixel(r.right() - 4, r.top() + 4));
        };
        QCOMPARE(inside(1, 2), QColor(255, 255, 255));
        QCOMPARE(inside(1, 3), QColor(216, 216, 216));
        QCOMPARE(inside(2, 1), QColor(216, 216, 216));
        const QImage header = f.grid->horizontalHeader()->viewport()->grab().toImage();
        const QRect h = f.grid->cellRect(0, 2);
        QCOMPARE(QColor(header.pixel(h.left() + 2, h.top() + 2)),
                 QApplication::palette().color(QPalette::Button));

        f.grid->setBackColour(QColor());
        QCOMPARE(f.grid->backColour(), QApplication::palette().color(QPalette::Base));
    }

    void fitTextShowsAWideTextWhole()
    {
        QWidget window;
        window.resize(300, 200);
        auto* grid = new Grid(1, 1, &window);
        grid->setGeometry(0, 0, 250, 150);
        // The current cell, marked by a dotted frame, is another one.
        grid->setCols(4);
        grid->setRows(2);
        grid->select(1, 3);
        grid->setColWidth(1, 315);
        grid->setColWidth(2, 315);
        grid->setCellText(1, 1, QStringLiteral("120"));
        grid->setCellText(1, 2, QStringLiteral("12"));
        grid->setFitText(true);
        QVERIFY(grid->fitText());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = grid->viewport()->grab().toImage();
        // The columns of a cell that hold dark ink.
        auto inked = [&](int col) {
            const QRect r = grid->cellRect(1, col);
            int left = -1, right = -1;
            for (int x = r.left(); x <= r.right(); ++x)
                for (int y = r.top() + 1; y < r.bottom(); ++y)
                    if (QColor(image.pixel(x, y)).lightness() < 128) {
                        if (left < 0)
                            left = x;
                        right = x;
                    }
            return std::make_tuple(r, left, right);
        };
        const auto [wide, wideLeft, wideRight] = inked(1);
        QVERIFY(wideLeft > wide.left());
        QVERIFY(wideRight < wide.right());
        // Three digits take more room than the two of a text that fits as it is.
        const auto [narrow, narrowLeft, narrowRight] = inked(2);
        QVERIFY(narrowLeft > narrow.left());
        QVERIFY(wideRight - wideLeft > narrowRight - narrowLeft);
    }

    // Without fitting, a number wider than its cell is drawn whole (smaller), in the body and
    // in the fixed column; another text keeps its cut and shows whole in its tool tip, as does
    // a header that stands for a longer text.
    void numbersShowWholeAndCutTextsInToolTips()
    {
        QWidget window;
        window.resize(400, 200);
        auto* grid = new Grid(1, 1, &window);
        grid->setGeometry(0, 0, 350, 150);
        grid->setCols(4);
        grid->setRows(3);
        grid->select(1, 3);
        grid->setColWidth(0, 300);
        grid->setColWidth(1, 400);
        grid->setColWidth(2, 400);
        grid->setCellText(1, 0, QStringLiteral("32766"));
        grid->setCellText(1, 1, QStringLiteral("1234.5"));
        grid->setCellText(2, 0, QStringLiteral("2"));
        grid->setCellText(2, 1, QStringLiteral("12"));
        grid->setCellText(1, 2, QStringLiteral("腕立て伏せとスクワット"));
        grid->setCellText(0, 1, QStringLiteral("回"));
        grid->setCellText(0, 2, QStringLiteral("腕立て"));
        grid->setHeaderFullText(2, QStringLiteral("腕立て伏せ"));
        QCOMPARE(grid->headerFullText(2), QStringLiteral("腕立て伏せ"));
        grid->setColAlignment(1, Align::Right);
        grid->setFixedAlignment(0, Align::Right);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // A number drawn whole in a narrow cell is drawn smaller: its digits are lower than
        // those of a number that fits (a number cut at its cell keeps their height).
        auto inkHeight = [](QWidget* widget, const QRect& r) {
            const QImage image = widget->grab().toImage();
            int top = -1, bottom = -1;
            for (int y = r.top() + 1; y < r.bottom(); ++y)
                for (int x = r.left() + 1; x < r.right(); ++x)
                    if (QColor(image.pixel(x, y)).lightness() < 100) {
                        if (top < 0)
                            top = y;
                        bottom = y;
                    }
            return top < 0 ? 0 : bottom - top + 1;
        };
        QWidget* body = grid->viewport();
        QWidget* rowHeader = grid->verticalHeader()->viewport();
        const int digits = inkHeight(body, grid->cellRect(2, 1));
        QVERIFY(digits > 4);
        QVERIFY(inkHeight(body, grid->cellRect(1, 1)) > 0);
        QVERIFY(inkHeight(body, grid->cellRect(1, 1)) < digits);
        QCOMPARE(inkHeight(rowHeader, grid->cellRect(2, 0)), digits);
        QVERIFY(inkHeight(rowHeader, grid->cellRect(1, 0)) > 0);
        QVERIFY(inkHeight(rowHeader, grid->cellRect(1, 0)) < digits);

        // The cells without a tool tip first: one shown stays a moment after it is hidden.
        auto toolTipAt = [](QWidget* widget, const QRect& r) {
            QHelpEvent help(QEvent::ToolTip, r.center(), widget->mapToGlobal(r.center()));
            QApplication::sendEvent(widget, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(toolTipAt(grid->viewport(), grid->cellRect(1, 1)), QString());
        QCOMPARE(toolTipAt(grid->horizontalHeader()->viewport(), grid->cellRect(0, 1)), QString());
        QCOMPARE(toolTipAt(grid->viewport(), grid->cellRect(1, 2)),
                 QStringLiteral("腕立て伏せとスクワット"));
        QCOMPARE(toolTipAt(grid->horizontalHeader()->viewport(), grid->cellRect(0, 2)),
                 QStringLiteral("腕立て伏せ"));
        QToolTip::hideText();
        // Emptied, the header stands for nothing longer.
        grid->clearCells();
        QCOMPARE(grid->headerFullText(2), QString());
    }

    void fixedCellTextColour()
    {
        Fixture f(0, 1);
        QCOMPARE(f.grid->fixedForeColour(), QApplication::palette().color(QPalette::ButtonText));
        f.grid->setFixedForeColour(QColor(0, 0, 0));
        QCoreApplication::processEvents();
        const QVariant fore = f.grid->model()->headerData(1, Qt::Horizontal, Qt::ForegroundRole);
        QCOMPARE(fore.value<QBrush>().color(), QColor(0, 0, 0));
    }

    void sortRows_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("ascending");
        QTest::addColumn<bool>("numbers");
        QTest::addColumn<QStringList>("expected");
        const QStringList values{"9", "10", "1.5", "abc", "", "9"};
        // Texts that are no number count as 0; equal keys keep their order (see "9").
        QTest::newRow("numbers ascending")
            << values << true << true << QStringList{"abc", "", "1.5", "9", "9", "10"};
        QTest::newRow("numbers descending")
            << values << false << true << QStringList{"10", "9", "9", "1.5", "abc", ""};
        QTest::newRow("texts ascending")
            << values << true << false << QStringList{"", "1.5", "10", "9", "9", "abc"};
        QTest::newRow("texts descending")
            << values << false << false << QStringList{"abc", "9", "9", "10", "1.5", ""};
        QTest::newRow("texts are compared by code, capitals first")
            << QStringList{"b", "B", "あ", "a"} << true << false
            << QStringList{"B", "a", "b", "あ"};
    }

    void sortRows()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, ascending);
        QFETCH(bool, numbers);
        QFETCH(QStringList, expected);
        Fixture f;
        f.grid->setRows(values.size() + 1);
        for (int i = 0; i < values.size(); ++i) {
            f.grid->setCellText(i + 1, 0, QString::number(i + 1));
            f.grid->setCellText(i + 1, 2, values[i]);
        }
        // The first of the two "9" rows is coloured: the colour goes with it.
        f.grid->select(1, 2);
        f.grid->setCellBack(QColor(1, 2, 3));
        f.grid->select(1, 2);
        f.grid->sortRows(ascending, numbers ? Grid::SortKind::Number : Grid::SortKind::Text);
        QCOMPARE(column(*f.grid, 2), expected);
        QCOMPARE(f.grid->cellText(0, 2), QStringLiteral("h2")); // the header stays
        const int moved = column(*f.grid, 0).indexOf(QStringLiteral("1")) + 1;
        QCOMPARE(f.grid->setBackColours().keys(), QStringList{QStringLiteral("%1,2").arg(moved)});
        QCOMPARE(f.grid->row(), 1);
        QCOMPARE(f.grid->col(), 2);
    }

    void removeRowMovesTheRowsBelowUp()
    {
        Fixture f(1, 5);
        f.grid->select(4, 2);
        f.grid->setCellBack(QColor(9, 9, 9));
        f.grid->select(5, 1);
        f.grid->removeRow(3);
        QCOMPARE(f.grid->rows(), 5);
        QCOMPARE(column(*f.grid, 0), (QStringList{"1", "2", "4", "5"}));
        QCOMPARE(f.grid->setBackColours().keys(), QStringList{QStringLiteral("3,2")});
        QCOMPARE(f.grid->row(), 4); // was on the last row
        QTest::ignoreMessage(QtWarningMsg, "Grid: cannot remove row 0 of 5");
        f.grid->removeRow(0);
        QCOMPARE(f.grid->rows(), 5);
    }

    void clearEmptiesEveryCellAndKeepsTheCounts()
    {
        Fixture f(1, 3);
        f.grid->select(2, 2);
        f.grid->setCellFore(QColor(255, 0, 0));
        f.grid->clearCells();
        QCOMPARE(f.grid->rows(), 4);
        QCOMPARE(f.grid->cols(), 5);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(f.grid->cellText(r, c), QString());
        QVERIFY(f.grid->setForeColours().isEmpty());
        // Rows dropped by a smaller count lose their colours too.
        f.grid->select(3, 1);
        f.grid->setCellBack(QColor(1, 1, 1));
        f.grid->setRows(2);
        f.grid->setRows(4);
        QVERIFY(f.grid->setBackColours().isEmpty());
        QCOMPARE(f.grid->cellText(3, 1), QString());
    }

    void topRow()
    {
        Fixture f(1, 60);
        f.show();
        QCOMPARE(f.grid->topRow(), 1);
        f.grid->setTopRow(20);
        QCOMPARE(f.grid->topRow(), 20);
        QCOMPARE(f.grid->cellRect(20, 1).top(), 0);

        // The last row becomes the top one shown, with the empty area below it.
        f.grid->setTopRow(f.grid->rows() - 1);
        QCOMPARE(f.grid->topRow(), 60);
        QCOMPARE(f.grid->cellRect(60, 1).top(), 0);
        QVERIFY(f.grid->viewport()->rect().contains(f.grid->cellRect(60, 1)));

        // Emptied and refilled with more than a page before the views hear of it: back at
        // the top.
        f.grid->setRows(1);
        f.grid->setRows(40);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->topRow(), 1);
    }

    void topRowOfAGridWhoseRowsAllFit()
    {
        // Five rows in a view of about ten: the last one still becomes the top one shown.
        Fixture f(3, 5);
        f.show();
        f.grid->setTopRow(f.grid->rows() - 1);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->topRow(), 5);
        QCOMPARE(f.grid->cellRect(5, 3).top(), 0);
        // Cut to its header and filled again, it starts at its top and does not scroll.
        f.grid->setRows(1);
        f.grid->setRows(6);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->topRow(), 1);
        QCOMPARE(f.grid->verticalScrollBar()->maximum(), 0);
    }

    void topRowSetWhileHiddenHoldsWhenShown()
    {
        Fixture f(1, 40);
        f.grid->hide();
        f.show();
        f.grid->setTopRow(20);
        f.grid->show();
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->topRow(), 20);
    }

    void selectingFromCodeDoesNotScroll()
    {
        Fixture f(1, 40);
        f.show();
        f.grid->select(39, 2);
        QCoreApplication::processEvents();
        QCOMPARE(f.grid->topRow(), 1);
        QCOMPARE(f.grid->currentIndex(), f.grid->model()->index(38, 1));
    }

    void clickMakesTheCellCurrent_data()
    {
        QTest::addColumn<int>("fixedCols");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("currentCol");
        QTest::newRow("cell") << 1 << 3 << 2 << 3 << 2;
        QTest::newRow("last column") << 1 << 1 << 4 << 1 << 4;
        QTest::newRow("no fixed column") << 0 << 2 << 0 << 2 << 0;
        QTest::newRow("fixed column picks the row") << 1 << 4 << 0 << 4 << 1;
        QTest::newRow("header picks the first row") << 1 << 0 << 3 << 1 << 3;
        QTest::newRow("frozen fixed columns") << 3 << 2 << 1 << 2 << 3;
        QTest::newRow("beside frozen columns") << 3 << 2 << 3 << 2 << 3;
    }

    void clickMakesTheCellCurrent()
    {
        QFETCH(int, fixedCols);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, currentRow);
        QFETCH(int, currentCol);
        Fixture f(fixedCols, 5);
        for (int c = 0; c < 5; ++c)
            f.grid->setColWidth(c, 1000);
        f.show();
        f.grid->select(1, 1);
        int rowAtSignal = -1;
        int colAtSignal = -1;
        QSignalSpy spy(f.grid, &Grid::cellClicked);
        connect(f.grid, &Grid::cellClicked, this, [&] {
            rowAtSignal = f.grid->row();
            colAtSignal = f.grid->col();
        });
        QWidget* target = f.grid->cellWidget(row, col);
        const QRect rect = f.grid->cellRect(row, col);
        QVERIFY(target->rect().contains(rect.center()));
        QTest::mouseClick(target, Qt::LeftButton, {}, rect.center());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(rowAtSignal, currentRow);
        QCOMPARE(colAtSignal, currentCol);
    }

    void keyboardMovesTheCurrentCellAfterAClick()
    {
        Fixture f(1, 5);
        f.show();
        QTest::mouseClick(f.grid->cellWidget(2, 1), Qt::LeftButton, {},
                          f.grid->cellRect(2, 1).center());
        QCOMPARE(f.grid->row(), 2);
        QTest::keyClick(f.grid, Qt::Key_Down);
        QTest::keyClick(f.grid, Qt::Key_Right);
        QCOMPARE(f.grid->row(), 3);
        QCOMPARE(f.grid->col(), 2);
    }

    void frozenColumnsStayWhenTheOthersScroll()
    {
        Fixture f(3, 3);
        f.grid->setCols(30);
        f.grid->setCellText(2, 1, QStringLiteral("08/03"));
        f.show();
        const QRect before = f.grid->cellRect(2, 1);
        const QPoint atBefore = f.grid->cellWidget(2, 1)->mapTo(&f.window, before.center());
        f.grid->scrollToCell(2, 29);
        QVERIFY(f.grid->horizontalScrollBar()->value() > 0);
        const QRect after = f.grid->cellRect(2, 1);
        QCOMPARE(f.grid->cellWidget(2, 1)->mapTo(&f.window, after.center()), atBefore);
        // The fixed cells are drawn on the button face, unless a view colours them.
        f.grid->select(2, 2);
        f.grid->setCellBack(QColor(255, 255, 255));
        QCoreApplication::processEvents();
        const QImage image = f.grid->cellWidget(2, 1)->grab().toImage();
        QCOMPARE(QColor(image.pixel(f.grid->cellRect(2, 1).topLeft() + QPoint(2, 2))),
                 QApplication::palette().color(QPalette::Button));
        QCOMPARE(QColor(image.pixel(f.grid->cellRect(2, 2).topLeft() + QPoint(2, 2))),
                 QColor(255, 255, 255));
    }
};

QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
