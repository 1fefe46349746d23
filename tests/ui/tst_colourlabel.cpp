#include "ui/ColourLabel.h"
#include "ui/Colours.h"

#include <QApplication>
#include <QTest>

class TestColourLabel : public QObject
{
    Q_OBJECT

private slots:
    void coloursAreReadBackAndPainted()
    {
        QWidget window;
        auto* label = new ColourLabel(&window);
        label->setGeometry(0, 0, 120, 24);
        QCOMPARE(Colours::name(label->back()), QStringLiteral("face"));
        QCOMPARE(label->fore(), QApplication::palette().color(QPalette::WindowText));

        label->setBack(QColor(192, 0, 0));
        label->setFore(QColor(255, 255, 255));
        label->setSingleBorder(true);
        label->setText(QStringLiteral("一言入力欄 →"));
        label->setAlignment(Qt::AlignCenter);
        QCOMPARE(label->back(), QColor(192, 0, 0));
        QCOMPARE(label->fore(), QColor(255, 255, 255));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = label->grab().toImage();
        QCOMPARE(QColor(image.pixel(3, 3)), QColor(192, 0, 0));
        QVERIFY(qGray(image.pixel(0, 0)) < 100); // the border
        bool white = false;
        for (int x = 0; x < image.width() && !white; ++x)
            white = QColor(image.pixel(x, 12)) == QColor(255, 255, 255);
        QVERIFY(white); // the text

        label->setSingleBorder(false);
        QCOMPARE(QColor(label->grab().toImage().pixel(0, 0)), QColor(192, 0, 0));
    }
};

QTEST_MAIN(TestColourLabel)
#include "tst_colourlabel.moc"
