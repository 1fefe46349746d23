#include "Picture.h"

#include <QIcon>
#include <QResizeEvent>

Picture::Picture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void Picture::setPicture(const QString& resourcePath)
{
    m_path = resourcePath;
    render();
}

void Picture::render()
{
    if (m_path.isEmpty() || size().isEmpty()) {
        clear();
        return;
    }
    QPixmap pixmap = QIcon(m_path).pixmap(size());
    // A picture drawn smaller than the control is scaled up to it.
    if (!pixmap.isNull() && pixmap.deviceIndependentSize().toSize() != size()) {
        const qreal ratio = pixmap.devicePixelRatio();
        pixmap = pixmap.scaled(size() * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        pixmap.setDevicePixelRatio(ratio);
    }
    setPixmap(pixmap);
}

void Picture::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    if (event->size() != event->oldSize())
        render();
}
