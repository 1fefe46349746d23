// Texts wider than where they are shown: numbers drawn whole in grids and one-line boxes,
// other texts of labels and lists cut and shown whole in a tool tip; the layout's fonts and
// the calendar's days on a window scaled down.

#include "ui/BoxFit.h"
#include "ui/ColourLabel.h"
#include "ui/GridText.h"
#include "ui/LayoutFont.h"
#include "ui/ListTips.h"
#include "ui/MonthCalendar.h"
#include "ui/Twips.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QTableView>
#include <QTest>
#include <QToolTip>

namespace {

// The tool tip a widget shows for a hover at pos; empty when it shows none. A tool tip that
// was shown stays a moment after it is hidden: ask where none is expected first.
QString toolTipAt(QWidget* widget, const QPoint& pos)
{
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The layout drawn at a scale for the life of the object, as on a small screen.
class LayoutScale
{
public:
    explicit LayoutScale(double scale)
    {
        Twips::setLogicalDpi(96 * scale);
        LayoutFont::scale() = scale;
    }
    ~LayoutScale()
    {
        Twips::setLogicalDpi(96);
        LayoutFont::scale() = 1;
    }
    LayoutScale(const LayoutScale&) = delete;
    LayoutScale& operator=(const LayoutScale&) = delete;
};

} // namespace

class TestFittedTexts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The layout's font as the program substitutes it.
        QFont::insertSubstitutions(LayoutFont::Proportional, {QStringLiteral("Noto Sans CJK JP"),
                                                              QStringLiteral("IPAPGothic")});
    }

    void cleanup() { QToolTip::hideText(); }

    void numberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("whole") << "32766" << true;
        QTest::newRow("fraction") << "1234.5" << true;
        QTest::newRow("negative") << "-3" << true;
        QTest::newRow("count and sets") << "30 (3)" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("only signs") << "( - )" << false;
        QTest::newRow("date") << "2008/03/01" << false;
        QTest::newRow("time") << "07:05:00" << false;
        QTest::newRow("item") << "腕立て伏せ" << false;
        QTest::newRow("full-width digits") << "１２" << false;
    }

    void numberTexts()
    {
        QFETCH(QString, text);
        QTEST(GridText::isNumber(text), "number");
    }

    void fittingShrinksToTheWidth()
    {
        const QFont font(QStringLiteral("Noto Sans CJK JP"), 9);
        const QString text = QStringLiteral("1234.5");
        const int full = QFontMetrics(font).horizontalAdvance(text);
        QCOMPARE(GridText::fitting(font, text, full), font);
        const QFont smaller = GridText::fitting(font, text, full * 2 / 3);
        QVERIFY(smaller.pointSizeF() < font.pointSizeF());
        QVERIFY(QFontMetrics(smaller).horizontalAdvance(text) <= full * 2 / 3);
        // Never below the smallest size.
        QCOMPARE(GridText::fitting(font, text, 1).pointSizeF(), GridText::MinFitPoints);
    }

    void boxKeepsItsTextWhole()
    {
        QWidget window;
        auto* box = new QLineEdit(&window);
        box->setGeometry(0, 0, 41, 25); // the count box: 615 x 375 twips
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QFont laidOut = box->font();
        laidOut.setPointSizeF(14.25);
        box->setFont(laidOut);
        BoxFit::keepTextWhole(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        box->setText(QStringLiteral("5"));
        QCOMPARE(box->font().pointSizeF(), 14.25);
        box->setText(QStringLiteral("1234.5"));
        QVERIFY(box->font().pointSizeF() < 14.25);
        // The whole text has room inside the frame and the box's own margins.
        QVERIFY(box->fontMetrics().horizontalAdvance(box->text()) < box->width() - 4);
        // Typed over, back to a short text: the laid-out size again.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("20"));
        QCOMPARE(box->text(), QStringLiteral("20"));
        QCOMPARE(box->font().pointSizeF(), 14.25);
    }

    void scaledFontStaysInItsShare_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("points");
        // The scales of 1920 x 1080 at 2, 1366 x 768 at 1.5 and the smallest one.
        for (const double scale : {0.844, 0.795, 0.75})
            for (const double points : {9.0, 11.25, 12.0, 14.25})
                QTest::addRow("%g pt at %g", points, scale) << scale << points;
    }

    void scaledFontStaysInItsShare()
    {
        QFETCH(double, scale);
        QFETCH(double, points);
        const QString text = QStringLiteral("2008/03/01 ダンベルカール");
        const qreal laidOut =
            QFontMetricsF(LayoutFont::proportional(points)).horizontalAdvance(text);
        QCOMPARE(LayoutFont::proportional(points).pointSizeF(), points);
        const LayoutScale scaled(scale);
        // A text takes no more than its scaled share of the room laid out for it (to the
        // fraction of a pixel its glyphs round to), and not much less: the font is drawn at the
        // whole pixel below the scaled size.
        const qreal drawn = QFontMetricsF(LayoutFont::proportional(points)).horizontalAdvance(text);
        QVERIFY2(drawn <= laidOut * scale + 0.5,
                 qPrintable(QStringLiteral("%1 > %2 x %3").arg(drawn).arg(laidOut).arg(scale)));
        QVERIFY(drawn > laidOut * scale * 0.85);
    }

    void calendarDaysStayWhole_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("smaller");
        // The main view's calendar, 2385 twips wide; one narrower than its days at the font's
        // own size.
        QTest::newRow("laid out") << 1.0 << 2385 << false;
        QTest::newRow("1920x1080 at 2") << 0.844 << 2385 << false;
        QTest::newRow("1366x768 at 1.5") << 0.795 << 2385 << false;
        QTest::newRow("smallest scale") << 0.75 << 2385 << false;
        QTest::newRow("narrow") << 1.0 << 1800 << true;
    }

    void calendarDaysStayWhole()
    {
        QFETCH(double, scale);
        QFETCH(int, width);
        QFETCH(bool, smaller);
        const LayoutScale scaled(scale);
        QWidget window;
        auto* calendar = new MonthCalendar(&window);
        const double laidOut = calendar->font().pointSizeF();
        calendar->setGeometry(Twips::rect(0, 0, width, 2220));
        // A month with every day from 24 to 31 on its page.
        calendar->setSelected(QDate(2008, 3, 1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
        QVERIFY(days);
        // Qt's calendar draws a text wider than its cell less the delegate's margins as "…".
        const int margin = days->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, days);
        const QAbstractItemModel* model = days->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const QString text = index.data().toString();
                const QFontMetricsF metrics(index.data(Qt::FontRole).value<QFont>());
                const int room = days->visualRect(index).width() - 2 * (margin + 1);
                QVERIFY2(metrics.horizontalAdvance(text) <= room,
                         qPrintable(QStringLiteral("%1: %2 > %3")
                                        .arg(text)
                                        .arg(metrics.horizontalAdvance(text))
                                        .arg(room)));
            }
        }
        // Smaller only where the days do not fit at the calendar's own size.
        QCOMPARE(days->font().pointSizeF() < laidOut, smaller);
    }

    void labelShowsACutTextInItsToolTip()
    {
        QWidget window;
        auto* label = new ColourLabel(&window);
        label->setGeometry(0, 0, 120, 24);
        label->setAlignment(Qt::AlignCenter);
        auto* headed = new ColourLabel(&window);
        headed->setGeometry(0, 30, 60, 24);
        headed->setToolTip(QStringLiteral("見出し"));
        headed->setText(QStringLiteral("とても長い見出しの文字列"));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        label->setText(QStringLiteral("休みの日"));
        QCOMPARE(toolTipAt(label, QPoint(60, 12)), QString());
        label->setText(
            QStringLiteral("今日はお休みの日です。ゆっくり休んで明日また頑張りましょう"));
        QCOMPARE(toolTipAt(label, QPoint(60, 12)), label->text());
        // A tool tip of its own stays.
        QCOMPARE(toolTipAt(headed, QPoint(30, 12)), QStringLiteral("見出し"));
    }

    void listShowsACutEntryInItsToolTip()
    {
        QWidget window;
        auto* list = new QListWidget(&window);
        list->setGeometry(0, 0, 120, 120);
        list->addItems(
            {QStringLiteral("腹筋"), QStringLiteral("スクワット（ゆっくり深く、膝を曲げて）")});
        ListTips::showCutEntries(list);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget* area = list->viewport();
        const QPoint shortEntry = list->visualItemRect(list->item(0)).center();
        QPoint longEntry = list->visualItemRect(list->item(1)).topLeft() + QPoint(10, 5);
        QCOMPARE(toolTipAt(area, shortEntry), QString());
        QCOMPARE(toolTipAt(area, longEntry), list->item(1)->text());
    }
};

QTEST_MAIN(TestFittedTexts)
#include "tst_fittedtexts.moc"
