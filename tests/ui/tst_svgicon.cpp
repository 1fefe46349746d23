#include "ui/SvgIcon.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

// The icon draws what Qt's own SVG icon draws, at every size, mode and screen density.
class TestSvgIcon : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_square;
    QString m_wide;

    QString write(const QString& name, const QByteArray& svg)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    static QImage imageOf(const QPixmap& pixmap)
    {
        return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_square = write("square.svg",
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\">"
                         "<circle cx=\"12\" cy=\"12\" r=\"9\" fill=\"#3070c0\" stroke=\"#203040\"/>"
                         "<path d=\"M6 13 L11 17 L18 7\" fill=\"none\" stroke=\"white\"/></svg>");
        m_wide = write("wide.svg",
                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                       "<rect x=\"2\" y=\"2\" width=\"36\" height=\"16\" fill=\"#c04030\"/></svg>");
    }

    void drawsWhatQtsSvgIconDraws()
    {
        for (const QString& path : {m_square, m_wide}) {
            const QIcon ours = SvgIcon::fromFile(path);
            const QIcon qts(path);
            QVERIFY(!ours.isNull());
            for (const QSize size : {QSize(16, 16), QSize(24, 24), QSize(32, 20), QSize(13, 40)}) {
                QCOMPARE(ours.actualSize(size), qts.actualSize(size));
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected})
                    for (const qreal ratio : {1.0, 2.0}) {
                        const QPixmap mine = ours.pixmap(size, ratio, mode);
                        const QPixmap theirs = qts.pixmap(size, ratio, mode);
                        QCOMPARE(mine.devicePixelRatio(), theirs.devicePixelRatio());
                        QCOMPARE(imageOf(mine), imageOf(theirs));
                        // Asked again, from what was kept.
                        QCOMPARE(imageOf(ours.pixmap(size, ratio, mode)), imageOf(theirs));
                    }
            }
        }
    }

    void paintsIntoARectangleAsQtsIconDoes()
    {
        for (const qreal ratio : {1.0, 2.0}) {
            QImage mine(QSize(48, 48) * ratio, QImage::Format_ARGB32_Premultiplied);
            mine.setDevicePixelRatio(ratio);
            mine.fill(Qt::white);
            QImage theirs = mine;
            {
                QPainter painter(&mine);
                SvgIcon::fromFile(m_square).paint(&painter, QRect(4, 8, 30, 30));
            }
            {
                QPainter painter(&theirs);
                QIcon(m_square).paint(&painter, QRect(4, 8, 30, 30));
            }
            QCOMPARE(mine, theirs);
        }
    }

    void aMissingOrBrokenFileIsANullIcon()
    {
        const QString broken = write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"");
        for (const QString& path : {m_dir.filePath("missing.svg"), broken}) {
            const QIcon icon = SvgIcon::fromFile(path);
            QVERIFY(icon.isNull());
            QVERIFY(icon.pixmap(24).isNull());
            QCOMPARE(icon.actualSize(QSize(24, 24)), QSize());
        }
    }

    void aCopiedIconDrawsTheSame()
    {
        QIcon icon = SvgIcon::fromFile(m_wide);
        const QImage before = imageOf(icon.pixmap(QSize(40, 20)));
        QIcon copy = icon;
        copy.addPixmap(QPixmap(8, 8), QIcon::Active); // detaches: the engine is cloned
        QCOMPARE(imageOf(copy.pixmap(QSize(40, 20))), before);
        QCOMPARE(imageOf(icon.pixmap(QSize(40, 20))), before);
    }
};

QTEST_MAIN(TestSvgIcon)
#include "tst_svgicon.moc"
