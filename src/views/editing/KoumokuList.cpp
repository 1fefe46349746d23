#include "views/editing/KoumokuList.h"

void KoumokuList::mousePressEvent(QMouseEvent* event)
{
    QListWidget::mousePressEvent(event);
    emit mouseDown();
}

void KoumokuList::mouseReleaseEvent(QMouseEvent* event)
{
    QListWidget::mouseReleaseEvent(event);
    emit mouseUp();
}
