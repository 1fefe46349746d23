#include "ui/DeferredArrowsStyle.h"

#include <QCalendarWidget>
#include <QMenuBar>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

// The style hands out its arrows unmade; drawn, they are the base style's own, and every other
// icon is the base style's from the start.
class TestDeferredArrowsStyle : public QObject
{
    Q_OBJECT

    static QImage imageOf(const QIcon& icon, int side, qreal ratio = 1.0)
    {
        return icon.pixmap(QSize(side, side), ratio)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void iconsAreTheBaseStylesOwn()
    {
        DeferredArrowsStyle style(QStringLiteral("Fusion"));
        std::unique_ptr<QStyle> base(QStyleFactory::create(QStringLiteral("Fusion")));
        for (const QStyle::StandardPixmap which :
             {QStyle::SP_ArrowLeft, QStyle::SP_ArrowRight,
              QStyle::SP_ToolBarHorizontalExtensionButton,
              QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_MessageBoxWarning,
              QStyle::SP_ArrowUp}) {
            const QIcon icon = style.standardIcon(which);
            QVERIFY(!icon.isNull());
            for (const int side : {16, 24, 32}) {
                QCOMPARE(icon.actualSize(QSize(side, side)),
                         base->standardIcon(which).actualSize(QSize(side, side)));
                for (const qreal ratio : {1.0, 2.0}) // on a high-density screen too
                    QCOMPARE(imageOf(icon, side, ratio),
                             imageOf(base->standardIcon(which), side, ratio));
            }
        }
    }

    void calendarMonthButtonsShowTheArrows()
    {
        DeferredArrowsStyle* style = new DeferredArrowsStyle(QStringLiteral("Fusion"));
        QApplication::setStyle(style);
        QCalendarWidget calendar;
        const QToolButton* previous = calendar.findChild<QToolButton*>("qt_calendar_prevmonth");
        QVERIFY(previous);
        QCOMPARE(imageOf(previous->icon(), 16),
                 imageOf(style->baseStyle()->standardIcon(QStyle::SP_ArrowLeft), 16));
    }

    void menuBarExtensionShowsTheArrows()
    {
        DeferredArrowsStyle* style = new DeferredArrowsStyle(QStringLiteral("Fusion"));
        QApplication::setStyle(style);
        QMenuBar bar;
        const QToolButton* extension = bar.findChild<QToolButton*>("qt_menubar_ext_button");
        QVERIFY(extension);
        QCOMPARE(
            imageOf(extension->icon(), 16),
            imageOf(style->baseStyle()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton),
                    16));
    }
};

QTEST_MAIN(TestDeferredArrowsStyle)
#include "tst_deferredarrowsstyle.moc"
