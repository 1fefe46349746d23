// A picture on a button face keeps its shape in sight: a rim of the caption's colour where too
// little of its edge stands out from the face, none where its own outline does.
#include "ui/Colours.h"
#include "ui/IconOutline.h"

#include <QPainter>
#include <QTest>

class TestIconOutline : public QObject
{
    Q_OBJECT
private slots:
    void rimOnlyWhereTheShapeIsLost_data();
    void rimOnlyWhereTheShapeIsLost();
};

namespace {

const QColor DarkFace(49, 54, 59);
const QColor LightFace(239, 239, 239);
const QColor Navy(52, 64, 90);

// A 28-pixel picture: a disc of fill, with an outline of its own when outline is valid and
// a hole of hole's colour in its middle when that is valid.
QPixmap disc(const QColor& fill, const QColor& outline, const QColor& hole = QColor())
{
    QPixmap picture(28, 28);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(outline.isValid() ? QPen(outline, 2) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawEllipse(QRectF(3, 3, 22, 22));
    if (hole.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(hole);
        painter.drawEllipse(QRectF(9, 9, 10, 10));
    }
    return picture;
}

} // namespace

void TestIconOutline::rimOnlyWhereTheShapeIsLost_data()
{
    QTest::addColumn<QPixmap>("picture");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("rim");
    QTest::addColumn<bool>("rimmed");
    QTest::newRow("dark on a dark face")
        << disc(Navy, QColor()) << DarkFace << QColor(239, 240, 241) << true;
    QTest::newRow("outlined on a light face")
        << disc(QColor(255, 200, 100), Navy) << LightFace << QColor(0, 0, 0) << false;
    QTest::newRow("light on a light face")
        << disc(QColor(250, 250, 250), QColor()) << LightFace << QColor(0, 0, 0) << true;
    // The face's own colour inside the picture is no edge of it.
    QTest::newRow("outlined with a face-coloured middle")
        << disc(Navy, QColor(), LightFace) << LightFace << QColor(0, 0, 0) << false;
    QTest::newRow("light on a dark face")
        << disc(QColor(255, 200, 100), QColor()) << DarkFace << QColor(239, 240, 241) << false;
}

void TestIconOutline::rimOnlyWhereTheShapeIsLost()
{
    QFETCH(QPixmap, picture);
    QFETCH(QColor, face);
    QFETCH(QColor, rim);
    QFETCH(bool, rimmed);
    const QPixmap drawn = IconOutline::onFace(picture, face, rim);
    QCOMPARE(drawn.size() != picture.size(), rimmed);
    QVERIFY(IconOutline::edgeInSight(drawn.toImage(), face) >= 0.9);
    if (rimmed) {
        QVERIFY(IconOutline::edgeInSight(picture.toImage(), face) < 0.9);
        // The picture itself sits unchanged in the middle of its rim.
        const int margin = (drawn.width() - picture.width()) / 2;
        QCOMPARE(drawn.toImage().pixelColor(margin + 14, margin + 14),
                 picture.toImage().pixelColor(14, 14));
    }
}

QTEST_MAIN(TestIconOutline)
#include "tst_iconoutline.moc"
