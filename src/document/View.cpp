#include "document/View.h"

#include <QEvent>
#include <QFrame>

View::View(QFrame* frame) : QObject(frame), m_frame(frame)
{
    frame->installEventFilter(this);
}

bool View::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::Hide && !event->spontaneous())
        left();
    return QObject::eventFilter(watched, event);
}
