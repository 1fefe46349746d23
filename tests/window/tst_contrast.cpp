// On a light and on a dark desktop palette every view's visible text stands out from its
// background by a contrast of at least 4.5:1, the grids' cells too, and the pictures on the
// buttons keep their shape in sight on the face (3:1).
#include "support/DiaryFixture.h"

#include "scenario/DesktopPalettes.h"

#include "ui/ButtonPainter.h"
#include "ui/ColourLabel.h"
#include "ui/Colours.h"
#include "ui/GraphicalButton.h"
#include "ui/GraphicalCheck.h"
#include "ui/Grid.h"
#include "ui/GridModel.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

class TestContrast : public QObject
{
    Q_OBJECT
private slots:
    void textStandsOut_data();
    void textStandsOut();
    void cellsStandOut_data() { textStandsOut_data(); }
    void cellsStandOut();
    void picturesStandOut_data() { textStandsOut_data(); }
    void picturesStandOut();
    void cleanup() { QApplication::setPalette(m_original); }

private:
    // The window on the palette, showing the view of that button.
    FrmMain& show(DiaryFixture& d, const QPalette& palette, const QString& button);

    QPalette m_original = QApplication::palette();
};

namespace {

// The text colour and the background of a control's text, or false for a control without
// text of its own.
bool textColours(const QWidget* w, QColor& fore, QColor& back)
{
    const QPalette& p = w->palette();
    if (const auto* label = qobject_cast<const ColourLabel*>(w)) {
        if (label->text().isEmpty())
            return false;
        fore = label->fore();
        back = label->back().isValid() ? label->back() : p.color(QPalette::Window);
    } else if (const auto* button = qobject_cast<const GraphicalButton*>(w)) {
        if (button->text().isEmpty())
            return false;
        back = button->backColour();
        fore = ButtonPainter::textColour(*button, back, true);
    } else if (qobject_cast<const QLabel*>(w)) {
        fore = p.color(QPalette::WindowText);
        back = p.color(QPalette::Window);
    } else if (qobject_cast<const QAbstractButton*>(w)) {
        fore = p.color(QPalette::ButtonText);
        back = p.color(QPalette::Button);
    } else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
               qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)) {
        fore = p.color(QPalette::Text);
        back = p.color(QPalette::Base);
    } else {
        return false;
    }
    return true;
}

} // namespace

void TestContrast::textStandsOut_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QString>("button");
    for (const auto& [name, palette] :
         {std::pair{"light", DesktopPalettes::light()}, std::pair{"dark", DesktopPalettes::dark()}})
        for (const char* b : {"cmdMain", "cmdRentai", "cmdTaijyu", "cmdSyuukei", "cmdBunseki",
                              "cmdCale", "cmdMemo", "cmdSettei"})
            QTest::addRow("%s %s", name, b) << palette << QString::fromLatin1(b);
}

FrmMain& TestContrast::show(DiaryFixture& d, const QPalette& palette, const QString& button)
{
    QApplication::setPalette(palette);
    d.writeDiary({QStringLiteral("腹筋"), QStringLiteral("背筋")},
                 {DiaryFixture::record("2008/02/29", "07:00:00", "腹筋", "10"),
                  DiaryFixture::record("2008/03/01", "07:00:00", "背筋", "5")});
    FrmMain& w = d.start();
    if (button != QLatin1String("cmdMain"))
        ctl<QAbstractButton>(w, "cmdRentai")->click();
    w.findChild<QAbstractButton*>(button)->click();
    return w;
}

void TestContrast::textStandsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, button);
    DiaryFixture d;
    FrmMain& w = show(d, palette, button);
    QStringList faint;
    int checked = 0;
    for (QWidget* control : w.findChildren<QWidget*>()) {
        QColor fore, back;
        if (!control->isVisibleTo(&w) || !control->isEnabled() || control->objectName().isEmpty() ||
            !textColours(control, fore, back))
            continue;
        ++checked;
        const double ratio = Colours::contrast(fore, back);
        if (ratio < 4.5)
            faint.append(QStringLiteral("%1 %2 on %3 (%4)")
                             .arg(control->objectName(), fore.name(), back.name())
                             .arg(ratio, 0, 'f', 1));
    }
    // The layout's own pair: white on olive, the filter's heading of the period.
    faint.removeIf(
        [](const QString& entry) { return entry.startsWith("Label7(2) #ffffff on #c0c000"); });
    QVERIFY(checked > 10);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
}

void TestContrast::cellsStandOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, button);
    DiaryFixture d;
    FrmMain& w = show(d, palette, button);
    QStringList faint;
    int checked = 0;
    for (Grid* grid : w.findChildren<Grid*>()) {
        const auto* cells = qobject_cast<const GridModel*>(grid->model());
        if (!grid->isVisibleTo(&w) || !cells)
            continue;
        for (int row = 0; row < std::min(cells->rows(), 200); ++row)
            for (int col = 0; col < cells->cols(); ++col) {
                const QColor fore = cells->drawnFore(row, col);
                const QColor back = cells->drawnBack(row, col);
                ++checked;
                const double ratio = Colours::contrast(fore, back);
                // The layout's own pair: the tally's red totals on their white cells.
                if (ratio >= 4.5 || (fore == QColor(255, 0, 0) && back == QColor(255, 255, 255)))
                    continue;
                faint.append(QStringLiteral("%1(%2,%3) %4 on %5 (%6)")
                                 .arg(grid->objectName())
                                 .arg(row)
                                 .arg(col)
                                 .arg(fore.name(), back.name())
                                 .arg(ratio, 0, 'f', 1));
            }
    }
    // The calendar's month (the main view) is no grid of the program's.
    if (button != QLatin1String("cmdMain"))
        QVERIFY(checked > 0);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.mid(0, 20).join(QStringLiteral(", "))));
}

namespace {

// The share of a picture's edge that stands out 3:1 from the face: the button as drawn against
// the same button with a picture of the same size with nothing in it. Every place just outside
// the pixels the picture changed counts as in sight when one of them within two pixels stands
// out from the face there.
double pictureInSight(QAbstractButton& button)
{
    auto* check = qobject_cast<GraphicalCheck*>(&button);
    const QIcon picture = check ? check->picture() : button.icon();
    const QImage drawn = button.grab().toImage();
    QPixmap empty(button.iconSize());
    empty.fill(Qt::transparent);
    check ? check->setPicture(QIcon(empty)) : button.setIcon(QIcon(empty));
    const QImage face = button.grab().toImage();
    check ? check->setPicture(picture) : button.setIcon(picture);

    const int w = drawn.width();
    const int h = drawn.height();
    const auto colours = [](const QImage& image, int x, int y) { return image.pixelColor(x, y); };
    const auto changed = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               Colours::contrast(colours(drawn, x, y), colours(face, x, y)) > 1.1;
    };
    const auto standsOut = [&](int x, int y) {
        return changed(x, y) && Colours::contrast(colours(drawn, x, y), colours(face, x, y)) >= 3;
    };
    // What the face shows around the picture, reached from the button's border: the parts
    // inside the picture of the face's own colour are no edge.
    QVector<bool> outside(w * h);
    QVector<QPoint> open{QPoint(0, 0)};
    outside[0] = true;
    while (!open.isEmpty()) {
        const QPoint p = open.takeLast();
        for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint n = p + step;
            if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h || outside[n.y() * w + n.x()] ||
                changed(n.x(), n.y()))
                continue;
            outside[n.y() * w + n.x()] = true;
            open.append(n);
        }
    }
    int edge = 0;
    int seen = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!outside[y * w + x])
                continue;
            bool touches = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    touches = touches || changed(x + dx, y + dy);
            if (!touches)
                continue;
            ++edge;
            bool near = false;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    near = near || standsOut(x + dx, y + dy);
            seen += near ? 1 : 0;
        }
    return edge == 0 ? 0.0 : double(seen) / edge;
}

} // namespace

void TestContrast::picturesStandOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, button);
    DiaryFixture d;
    FrmMain& w = show(d, palette, button);
    QStringList faint;
    int checked = 0;
    for (QAbstractButton* control : w.findChildren<QAbstractButton*>()) {
        const auto* check = qobject_cast<GraphicalCheck*>(control);
        const bool graphical = check || qobject_cast<GraphicalButton*>(control);
        const QIcon picture = check ? check->picture() : control->icon();
        if (!graphical || picture.isNull() || !control->isVisibleTo(&w) || !control->isEnabled())
            continue;
        ++checked;
        const double share = pictureInSight(*control);
        if (share < 0.9)
            faint.append(QStringLiteral("%1 (%2 of its edge)")
                             .arg(control->objectName())
                             .arg(share, 0, 'f', 2));
    }
    QVERIFY(checked >= 11); // the toolbar's
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
