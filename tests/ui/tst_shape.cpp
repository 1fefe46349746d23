#include "ui/Shape.h"

#include <QTest>

class TestShape : public QObject
{
    Q_OBJECT

private slots:
    void filledWithAThinDarkBorder()
    {
        Shape shape;
        shape.resize(18, 18);
        QCOMPARE(shape.fill(), QColor(Qt::white));
        shape.setFill(QColor(255, 0, 0));
        QCOMPARE(shape.fill(), QColor(255, 0, 0));
        const QImage image = shape.grab().toImage();
        QCOMPARE(QColor(image.pixel(1, 1)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(9, 9)), QColor(255, 0, 0));
        QCOMPARE(QColor(image.pixel(0, 9)), QColor(0, 0, 0));
        QCOMPARE(QColor(image.pixel(17, 17)), QColor(0, 0, 0));
    }
};

QTEST_MAIN(TestShape)
#include "tst_shape.moc"
