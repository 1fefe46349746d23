#include "views/common/RowNumberPaint.h"

#include "ui/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

RowNumberPaint::RowNumberPaint(Grid* grid) : QObject(grid), m_grid(grid) {}

void RowNumberPaint::install(Grid* grid)
{
    auto* guard = new RowNumberPaint(grid);
    grid->verticalHeader()->viewport()->installEventFilter(guard);
}

bool RowNumberPaint::eventFilter(QObject* watched, QEvent* event)
{
    QHeaderView* header = m_grid->verticalHeader();
    if (watched != header->viewport() || event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    if (header->count() == 0 || header->offset() + area.top() < header->length())
        return QObject::eventFilter(watched, event);
    QPainter painter(header->viewport());
    painter.fillRect(area, QApplication::palette().color(QPalette::Dark));
    return true;
}
