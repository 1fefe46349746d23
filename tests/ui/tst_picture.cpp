#include "ui/Picture.h"

#include <QTemporaryDir>
#include <QTest>

class TestPicture : public QObject
{
    Q_OBJECT

private slots:
    void pictureIsScaledToTheControl_data()
    {
        QTest::addColumn<bool>("svg");
        QTest::newRow("raster picture") << false;
        QTest::newRow("SVG picture (the face marks)") << true;
    }

    void pictureIsScaledToTheControl()
    {
        QFETCH(bool, svg);
        QTemporaryDir dir;
        const QString path =
            dir.filePath(svg ? QStringLiteral("face.svg") : QStringLiteral("face.png"));
        if (svg) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                       "<rect width=\"8\" height=\"8\" fill=\"#ff0000\"/></svg>");
        } else {
            QImage small(8, 8, QImage::Format_RGB32);
            small.fill(QColor(255, 0, 0));
            QVERIFY(small.save(path));
        }

        Picture picture;
        picture.resize(40, 40);
        picture.setPicture(path);
        QCOMPARE(picture.picture(), path);
        QCOMPARE(picture.pixmap().deviceIndependentSize().toSize(), QSize(40, 40));
        QCOMPARE(QColor(picture.grab().toImage().pixel(35, 35)), QColor(255, 0, 0));

        picture.resize(64, 64);
        QCOMPARE(QColor(picture.grab().toImage().pixel(60, 60)), QColor(255, 0, 0));
        QCOMPARE(picture.pixmap().deviceIndependentSize().toSize(), QSize(64, 64));
        picture.setPicture(QString());
        QVERIFY(picture.pixmap().isNull());
    }
};

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
