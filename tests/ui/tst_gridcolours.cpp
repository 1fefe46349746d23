// The colours a grid cell is drawn with on a light and on a dark desktop: a background the
// view fixed gets a text that stands out from it, a text colour the view fixed stays readable
// on the desktop's background, and a pair the view chose is drawn as chosen.
#include "ui/Colours.h"
#include "ui/GridModel.h"

#include <QApplication>
#include <QTest>

class TestGridColours : public QObject
{
    Q_OBJECT
private slots:
    void drawnText_data();
    void drawnText();
    void cleanup() { QApplication::setPalette(m_original); }

private:
    QPalette m_original = QApplication::palette();
};

namespace {

// A dark desktop as Qt's GTK theme hands Adwaita dark over: light grey text everywhere.
QPalette darkDesktop()
{
    QPalette p(QColor(53, 53, 53));
    p.setColor(QPalette::Base, QColor(45, 45, 45));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, QColor(238, 238, 236));
    return p;
}

QPalette lightDesktop()
{
    QPalette p(QColor(239, 239, 239));
    p.setColor(QPalette::Base, Qt::white);
    return p;
}

const QColor White(255, 255, 255);
const QColor Black(0, 0, 0);
const QColor Red(255, 0, 0);
const QColor Pink(255, 192, 192);

} // namespace

void TestGridColours::drawnText_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<QColor>("back");
    QTest::addColumn<QColor>("fore");
    // Invalid: any colour of the view's own hue that stands out 4.5:1.
    QTest::addColumn<QColor>("drawn");
    // The tally's day table: white date and subtotal cells in the fixed columns.
    QTest::newRow("white fixed cell, dark") << darkDesktop() << true << White << QColor() << Black;
    QTest::newRow("white fixed cell, light")
        << lightDesktop() << true << White << QColor() << Black;
    QTest::newRow("coloured cell, dark") << darkDesktop() << false << Pink << QColor() << Black;
    QTest::newRow("plain cell, dark")
        << darkDesktop() << false << QColor() << QColor() << QColor(238, 238, 236);
    // The tally's red totals on the desktop's background.
    QTest::newRow("red text, light") << lightDesktop() << false << QColor() << Red << Red;
    QTest::newRow("red text, dark") << darkDesktop() << false << QColor() << Red << QColor();
    // The view's own pair: the same on every desktop.
    QTest::newRow("red on white, dark") << darkDesktop() << true << White << Red << Red;
}

void TestGridColours::drawnText()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, fixed);
    QFETCH(QColor, back);
    QFETCH(QColor, fore);
    QFETCH(QColor, drawn);
    QApplication::setPalette(palette);
    GridModel cells(1, 2);
    cells.setCols(4);
    cells.setRows(3);
    const int col = fixed ? 1 : 3;
    cells.setBack(2, col, back);
    cells.setFore(2, col, fore);
    const QColor text = cells.drawnFore(2, col);
    const QColor background = cells.drawnBack(2, col);
    QCOMPARE(background,
             back.isValid() ? back : palette.color(fixed ? QPalette::Button : QPalette::Base));
    if (drawn.isValid()) {
        QCOMPARE(text, drawn);
    } else {
        QVERIFY2(Colours::contrast(text, background) >= 4.5, qPrintable(text.name()));
        QCOMPARE(text.hslHue(), fore.hslHue());
    }
    // The view is handed the same colour, or none for the desktop's own text.
    cells.flush();
    const QVariant handed = cells.data(
        cells.index(2 - cells.headerRows(), col - cells.headerCols()), Qt::ForegroundRole);
    QCOMPARE(handed.isValid() ? handed.value<QBrush>().color() : palette.color(QPalette::Text),
             text);
}

QTEST_MAIN(TestGridColours)
#include "tst_gridcolours.moc"
