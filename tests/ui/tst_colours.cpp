#include "ui/Colours.h"

#include <QApplication>
#include <QTest>

class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void name_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("name");
        QTest::newRow("rgb") << QColor(255, 192, 128) << QStringLiteral("#ffc080");
        QTest::newRow("black") << QColor(0, 0, 0) << QStringLiteral("#000000");
        QTest::newRow("unset is the face") << QColor() << QStringLiteral("face");
        QTest::newRow("the face itself") << Colours::buttonFace() << QStringLiteral("face");
    }

    void name()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, name);
        QCOMPARE(Colours::name(colour), name);
    }

    void buttonFaceFollowsThePalette()
    {
        const QPalette before = QApplication::palette();
        QPalette changed = before;
        changed.setColor(QPalette::Button, QColor(212, 208, 200));
        QApplication::setPalette(changed);
        QCOMPARE(Colours::buttonFace(), QColor(212, 208, 200));
        QCOMPARE(Colours::name(QColor(212, 208, 200)), QStringLiteral("face"));
        QApplication::setPalette(before);
    }
};

QTEST_MAIN(TestColours)
#include "tst_colours.moc"
