#include "GridHeader.h"

#include "ui/GridText.h"
#include "ui/LayoutFont.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

GridHeader::GridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(false);
    setSectionsMovable(false);
    setHighlightSections(false);
    setMinimumSectionSize(0);
    setSectionResizeMode(QHeaderView::Fixed);
}

int GridHeader::textMargin()
{
    return LayoutFont::scaledPixels(3);
}

QColor GridHeader::lineColour()
{
    return QColor(192, 192, 192);
}

void GridHeader::paintCell(QPainter* painter, const QRect& rect, const QString& text,
                           Qt::Alignment align, const QColor& back, const QColor& fore)
{
    if (rect.isEmpty())
        return;
    painter->fillRect(rect, back);
    painter->setPen(fore);
    const int margin = textMargin();
    QRect room = rect.adjusted(margin, 0, -margin, -1);
    // A number (a row's number in a long list) is drawn whole, smaller if need be.
    if (GridText::isNumber(text) && painter->fontMetrics().horizontalAdvance(text) > room.width()) {
        room = rect.adjusted(GridText::FittedMargin, 0, -GridText::FittedMargin, -1);
        painter->setFont(GridText::fitting(painter->font(), text, room.width()));
    }
    painter->drawText(room, int(align) | Qt::TextSingleLine, text);
    painter->setPen(lineColour());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QAbstractItemModel* m = model();
    // Qt paints every section when its first and last ones fall outside the painted area (as
    // just after a long grid was scrolled to its end while hidden): only the ones in view are
    // drawn.
    if (!m || !rect.intersects(viewport()->rect()))
        return;
    const Qt::Orientation o = orientation();
    const QString text = m->headerData(logicalIndex, o, Qt::DisplayRole).toString();
    const QVariant alignData = m->headerData(logicalIndex, o, Qt::TextAlignmentRole);
    const Qt::Alignment align =
        alignData.isValid() ? alignData.value<Qt::Alignment>() : (Qt::AlignLeft | Qt::AlignVCenter);
    const QVariant backData = m->headerData(logicalIndex, o, Qt::BackgroundRole);
    const QVariant foreData = m->headerData(logicalIndex, o, Qt::ForegroundRole);
    const QColor back =
        backData.isValid() ? backData.value<QBrush>().color() : palette().color(QPalette::Button);
    const QColor fore = foreData.isValid() ? foreData.value<QBrush>().color()
                                           : palette().color(QPalette::ButtonText);
    painter->save();
    painter->setFont(font());
    paintCell(painter, rect, text, align, back, fore);
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logicalIndex) const
{
    // The grid gives the fixed column its width and every row its height: the texts of a long
    // column need not be measured.
    if (orientation() == Qt::Vertical)
        return QSize(width(), defaultSectionSize());
    return QHeaderView::sectionSizeFromContents(logicalIndex);
}

bool GridHeader::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip || !model())
        return QHeaderView::viewportEvent(event);
    // A text cut by its cell, or one that stands for a longer one, shows whole.
    const auto* help = static_cast<QHelpEvent*>(event);
    const int section =
        logicalIndexAt(orientation() == Qt::Horizontal ? help->pos().x() : help->pos().y());
    QString tip;
    if (section >= 0) {
        const QString text = model()->headerData(section, orientation()).toString();
        const QString whole =
            model()->headerData(section, orientation(), Qt::ToolTipRole).toString();
        const int room =
            (orientation() == Qt::Horizontal ? sectionSize(section) : width()) - 2 * textMargin();
        if (!whole.isEmpty() && whole != text)
            tip = whole;
        else if (!GridText::isNumber(text) && fontMetrics().horizontalAdvance(text) > room)
            tip = text;
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(help->globalPos(), tip, viewport());
    return true;
}

void GridHeader::paintEvent(QPaintEvent* event)
{
    const bool horizontal = orientation() == Qt::Horizontal;
    const int end = length() - offset();
    // A repaint that lies wholly beyond the last cell (a long grid scrolled to its end) has no
    // section to draw; the base class would still walk every section to find none.
    const int areaStart = horizontal ? event->rect().left() : event->rect().top();
    if (areaStart < end)
        QHeaderView::paintEvent(event);
    // Beyond the last cell the grid shows its dark background, as the body does.
    const int extent = horizontal ? viewport()->width() : viewport()->height();
    if (end < extent) {
        QPainter painter(viewport());
        const QRect rest = horizontal ? QRect(end, 0, extent - end, viewport()->height())
                                      : QRect(0, end, viewport()->width(), extent - end);
        painter.fillRect(rest, QApplication::palette().color(QPalette::Dark));
    }
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    const int pos = orientation() == Qt::Horizontal ? event->position().toPoint().x()
                                                    : event->position().toPoint().y();
    m_pressed = event->button() == Qt::LeftButton ? logicalIndexAt(pos) : -1;
    event->accept();
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    const int pos = orientation() == Qt::Horizontal ? event->position().toPoint().x()
                                                    : event->position().toPoint().y();
    const int pressed = m_pressed;
    m_pressed = -1;
    event->accept();
    if (event->button() == Qt::LeftButton && pressed >= 0 && logicalIndexAt(pos) == pressed)
        emit sectionClickedByUser(pressed);
}

void GridHeader::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}
