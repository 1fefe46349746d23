#include "ui/Colours.h"
#include "ui/GraphicalButton.h"

#include <QSignalSpy>
#include <QTest>

class TestGraphicalButton : public QObject
{
    Q_OBJECT

private slots:
    void backColourIsReadBack()
    {
        GraphicalButton button;
        QVERIFY(button.isFace());
        QCOMPARE(button.backColour(), Colours::buttonFace());
        button.setBackColour(QColor(255, 192, 128));
        QVERIFY(!button.isFace());
        QCOMPARE(Colours::name(button.backColour()), QStringLiteral("#ffc080"));
        button.setBackColour(Colours::buttonFace());
        QVERIFY(button.isFace());
        button.setBackColour(QColor(1, 2, 3));
        button.setBackColour(QColor());
        QVERIFY(button.isFace());
    }

    void paintsItsColourAndPicture()
    {
        QWidget window;
        auto* button = new GraphicalButton(&window);
        button->setGeometry(0, 0, 80, 60);
        button->setText(QStringLiteral("日別"));
        QPixmap picture(16, 16);
        picture.fill(QColor(0, 0, 255));
        button->setIcon(QIcon(picture));
        button->setIconSize(QSize(16, 16));
        button->setBackColour(QColor(255, 192, 128));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = button->grab().toImage();
        QCOMPARE(QColor(image.pixel(8, 8)), QColor(255, 192, 128));
        // The picture sits above the middle, the caption below it.
        int pictureTop = -1;
        for (int y = 0; y < image.height() && pictureTop < 0; ++y)
            if (QColor(image.pixel(40, y)) == QColor(0, 0, 255))
                pictureTop = y;
        QVERIFY(pictureTop > 0 && pictureTop < 30);
    }

    void clickTakesTheFocus()
    {
        QWidget window;
        auto* button = new GraphicalButton(&window);
        button->setGeometry(0, 0, 80, 60);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy spy(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(spy.count(), 1);
        QVERIFY(button->hasFocus());
    }
};

QTEST_MAIN(TestGraphicalButton)
#include "tst_graphicalbutton.moc"
