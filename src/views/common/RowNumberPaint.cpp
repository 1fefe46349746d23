#include "views/common/RowNumberPaint.h"

#include "ui/Grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

RowNumberPaint::RowNumberPaint(QHeaderView* header) : QObject(header->viewport()), m_header(header)
{
}

void RowNumberPaint::install(Grid* grid)
{
    auto* guard = new RowNumberPaint(grid->verticalHeader());
    grid->verticalHeader()->viewport()->installEventFilter(guard);
}

bool RowNumberPaint::eventFilter(QObject* watched, QEvent* event)
{
    // Only a paint is looked at: other events also come while the grid is being taken down.
    if (event->type() != QEvent::Paint)
        return QObject::eventFilter(watched, event);
    QHeaderView* header = m_header;
    const QRect area = static_cast<QPaintEvent*>(event)->rect();
    if (header->count() == 0 || header->offset() + area.top() < header->length())
        return QObject::eventFilter(watched, event);
    QPainter painter(header->viewport());
    painter.fillRect(area, QApplication::palette().color(QPalette::Dark));
    return true;
}
