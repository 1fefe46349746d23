#include "ui/GraphicalCheck.h"

#include <QTest>

class TestGraphicalCheck : public QObject
{
    Q_OBJECT

private slots:
    void clickTogglesAndLooksPressedWhileTicked()
    {
        QWidget window;
        auto* check = new GraphicalCheck(&window);
        check->setGeometry(0, 0, 40, 40);
        QPixmap picture(16, 16);
        picture.fill(QColor(0, 128, 0));
        check->setPicture(QIcon(picture));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage raised = check->grab().toImage();

        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(3, 3)); // anywhere on it
        QVERIFY(check->isChecked());
        check->clearFocus();
        const QImage pressed = check->grab().toImage();
        // A raised button is lit at its top left edge, a pressed one shaded there.
        QVERIFY(qGray(raised.pixel(1, 1)) > qGray(pressed.pixel(1, 1)));
        QCOMPARE(QColor(pressed.pixel(20, 20)), QColor(0, 128, 0));

        QTest::mouseClick(check, Qt::LeftButton);
        QVERIFY(!check->isChecked());
    }
};

QTEST_MAIN(TestGraphicalCheck)
#include "tst_graphicalcheck.moc"
