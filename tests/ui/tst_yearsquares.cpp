// The year of squares: each day painted as its square holds it (the band's fill, the palette's
// base for none, faint outside the year, a stroke for a rest day, the outline of today) in a
// light palette and a dark one, the squares placed week by week, the keys that move the day,
// leave the squares and turn the year, a click, and the focus mark.
#include "ui/YearSquares.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

const QVector<QColor> Bands = {QColor(),
                               QColor(255, 192, 192),
                               QColor(255, 224, 192),
                               QColor(255, 255, 192),
                               QColor(192, 255, 192),
                               QColor(192, 255, 255),
                               QColor(192, 192, 255)};

QPalette darkPalette()
{
    QPalette dark(QColor(49, 54, 59), QColor(35, 38, 41));
    dark.setColor(QPalette::Base, QColor(27, 30, 32));
    dark.setColor(QPalette::Text, QColor(252, 252, 252));
    dark.setColor(QPalette::WindowText, QColor(252, 252, 252));
    dark.setColor(QPalette::Highlight, QColor(61, 174, 233));
    dark.setColor(QPalette::Mid, QColor(80, 85, 90));
    return dark;
}

QPalette lightPalette()
{
    QPalette light(QColor(239, 239, 239), QColor(255, 255, 255));
    light.setColor(QPalette::Base, QColor(255, 255, 255));
    light.setColor(QPalette::Text, QColor(0, 0, 0));
    light.setColor(QPalette::WindowText, QColor(0, 0, 0));
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    light.setColor(QPalette::Mid, QColor(160, 160, 160));
    return light;
}

// 2008: its first week begins on Sunday 2007/12/30.
const QDate First(2007, 12, 30);

int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

} // namespace

class TestYearSquares : public QObject
{
    Q_OBJECT

private slots:
    void squaresPaintTheirDays_data();
    void squaresPaintTheirDays();
    void placedWeekByWeek();
    void keys_data();
    void keys();
    void clickAndFocusMark();
};

void TestYearSquares::squaresPaintTheirDays_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// A table of days: their squares as set, and what is painted at the square's centre and edge.
void TestYearSquares::squaresPaintTheirDays()
{
    QFETCH(bool, dark);
    const QPalette palette = dark ? darkPalette() : lightPalette();
    using S = YearSquares;
    const struct
    {
        QDate day;
        quint8 band;
        quint8 flags;
    } days[] = {
        {QDate(2007, 12, 31), 3, S::Outside},
        {QDate(2008, 1, 1), 1, 0},
        {QDate(2008, 1, 2), 0, 0},
        {QDate(2008, 3, 5), 6, S::Today},
        {QDate(2008, 8, 12), 0, S::Rest},
        {QDate(2008, 8, 13), 4, S::Rest},
        {QDate(2008, 12, 31), 2, 0},
        {QDate(2009, 1, 3), 5, S::Outside},
    };
    S::Squares squares{};
    for (const auto& d : days)
        squares[First.daysTo(d.day)] = {d.band, d.flags};

    YearSquares year;
    year.setPalette(palette);
    year.setBandColours(Bands);
    year.setSquares(First, squares);
    year.resize(year.sizeHint());
    const QImage image = year.grab().toImage();
    const QColor base = palette.color(QPalette::Base);
    for (const auto& d : days) {
        const int index = year.indexOf(d.day);
        QCOMPARE(year.dateAt(index), d.day);
        QCOMPARE(year.square(index), (S::Square{d.band, d.flags}));
        const QRect r = year.squareRect(index);
        const QColor fill = d.band > 0 ? Bands[d.band] : base;
        QCOMPARE(year.fillOf(index), fill);
        // Off the centre, away from the rest day's stroke that runs corner to corner.
        const QColor centre = image.pixelColor(r.center() + QPoint(r.width() / 4, r.height() / 4));
        const QByteArray what = d.day.toString(Qt::ISODate).toLatin1();
        if (d.flags & S::Outside)
            // Faint: between the fill and the window behind it.
            QVERIFY2(distance(centre, fill) > 40, what);
        else
            QVERIFY2(distance(centre, fill) < 6, what);
        if (d.flags & S::Rest) {
            // The stroke stands out from the fill.
            const QColor stroke = image.pixelColor(r.center());
            QVERIFY2(distance(stroke, fill) > 200, what);
        }
        // Today's outline in the highlight colour; other squares' edges are their frame.
        const QColor edge = image.pixelColor(QPoint(r.left(), r.center().y()));
        if (d.flags & S::Today)
            QVERIFY2(distance(edge, palette.color(QPalette::Highlight)) < 30, what);
        else
            QVERIFY2(distance(edge, palette.color(QPalette::Highlight)) > 30, what);
    }
}

void TestYearSquares::placedWeekByWeek()
{
    YearSquares year;
    year.setSquares(First, {});
    year.resize(year.sizeHint());
    // Sunday at the top of the first column, Saturday at its foot, the next Sunday to its right.
    const QRect sunday = year.squareRect(0);
    QCOMPARE(year.squareRect(6).left(), sunday.left());
    QVERIFY(year.squareRect(6).top() > sunday.top());
    QCOMPARE(year.squareRect(7).top(), sunday.top());
    QVERIFY(year.squareRect(7).left() > sunday.right());
    QVERIFY(year.rect().contains(year.squareRect(YearSquares::Count - 1)));
    for (int index : {0, 6, 7, 200, YearSquares::Count - 1})
        QCOMPARE(year.indexAt(year.squareRect(index).center()), index);
    QCOMPARE(year.indexAt(QPoint(0, 0)), -1);
    QCOMPARE(year.indexOf(QDate(2008, 3, 5)), 66);
    QCOMPARE(year.indexOf(QDate(2007, 12, 29)), -1);
}

void TestYearSquares::keys_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");          // the current square after, or -1 when it stays
    QTest::addColumn<QString>("outside"); // the day asked for past the squares
    QTest::addColumn<int>("turned");      // the year's step asked for, 0 none
    QTest::newRow("Down: the next day") << 66 << int(Qt::Key_Down) << 67 << "" << 0;
    QTest::newRow("Up: the day before") << 66 << int(Qt::Key_Up) << 65 << "" << 0;
    QTest::newRow("Right: a week on") << 66 << int(Qt::Key_Right) << 73 << "" << 0;
    QTest::newRow("Left: a week back") << 66 << int(Qt::Key_Left) << 59 << "" << 0;
    QTest::newRow("Saturday to the next column's Sunday") << 6 << int(Qt::Key_Down) << 7 << "" << 0;
    QTest::newRow("Left from the first week") << 3 << int(Qt::Key_Left) << -1 << "2007-12-26" << 0;
    QTest::newRow("Up from the first day") << 0 << int(Qt::Key_Up) << -1 << "2007-12-29" << 0;
    QTest::newRow("Right from the last week")
        << 368 << int(Qt::Key_Right) << -1 << "2009-01-08" << 0;
    QTest::newRow("PageUp") << 66 << int(Qt::Key_PageUp) << -1 << "" << -1;
    QTest::newRow("PageDown") << 66 << int(Qt::Key_PageDown) << -1 << "" << 1;
}

void TestYearSquares::keys()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    QFETCH(QString, outside);
    QFETCH(int, turned);
    YearSquares year;
    year.setSquares(First, {});
    year.setCurrent(from);
    QSignalSpy moved(&year, &YearSquares::currentChanged);
    QSignalSpy left(&year, &YearSquares::dayOutside);
    QSignalSpy turns(&year, &YearSquares::yearTurned);
    QTest::keyClick(&year, Qt::Key(key));
    QCOMPARE(year.current(), to >= 0 ? to : from);
    QCOMPARE(moved.size(), to >= 0 ? 1 : 0);
    QCOMPARE(left.size(), outside.isEmpty() ? 0 : 1);
    if (!outside.isEmpty())
        QCOMPARE(left.first().first().toDate(), QDate::fromString(outside, Qt::ISODate));
    QCOMPARE(turns.size(), turned ? 1 : 0);
    if (turned)
        QCOMPARE(turns.first().first().toInt(), turned);
}

void TestYearSquares::clickAndFocusMark()
{
    QWidget window;
    auto* year = new YearSquares(&window);
    year->setPalette(lightPalette());
    year->setSquares(First, {});
    year->resize(year->sizeHint());
    window.resize(year->size());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(year, Qt::LeftButton, {}, year->squareRect(100).center());
    QCOMPARE(year->current(), 100);
    QVERIFY(year->hasFocus());
    // The mark around the current square, in the text colour, only while it has the focus.
    const QRect around = year->squareRect(100).adjusted(-3, -3, 3, 3);
    const QPoint corner = around.topLeft() + QPoint(0, 1);
    QCOMPARE(year->grab().toImage().pixelColor(corner), QColor(0, 0, 0));
    year->clearFocus();
    QVERIFY(year->grab().toImage().pixelColor(corner) != QColor(0, 0, 0));
}

QTEST_MAIN(TestYearSquares)
#include "tst_yearsquares.moc"
