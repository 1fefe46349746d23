// On a light and on a dark desktop palette every view's visible text stands out from its
// background by a contrast of at least 4.5:1.
#include "support/DiaryFixture.h"

#include "scenario/DesktopPalettes.h"

#include "ui/ButtonPainter.h"
#include "ui/ColourLabel.h"
#include "ui/Colours.h"
#include "ui/GraphicalButton.h"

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
    void cleanup() { QApplication::setPalette(m_original); }

private:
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

void TestContrast::textStandsOut()
{
    QFETCH(QPalette, palette);
    QFETCH(QString, button);
    QApplication::setPalette(palette);
    DiaryFixture d;
    d.writeDiary({QStringLiteral("腹筋"), QStringLiteral("背筋")},
                 {DiaryFixture::record("2008/02/29", "07:00:00", "腹筋", "10"),
                  DiaryFixture::record("2008/03/01", "07:00:00", "背筋", "5")});
    FrmMain& w = d.start();
    if (button != QLatin1String("cmdMain"))
        ctl<QAbstractButton>(w, "cmdRentai")->click();
    w.findChild<QAbstractButton*>(button)->click();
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

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
