#include "Picture.h"

#include "ui/SvgIcon.h"

#include <QResizeEvent>

Picture::Picture(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void Picture::setPicture(const QString& resourcePath)
{
    if (resourcePath != m_path) {
        m_path = resourcePath;
        if (m_path.isEmpty())
            m_icon = QIcon();
        else if (m_path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            m_icon = SvgIcon::fromFile(m_path);
        else
            m_icon = QIcon(m_path);
    }
    render();
}

void Picture::render()
{
    if (m_path.isEmpty() || size().isEmpty()) {
        clear();
        return;
    }
    QPixmap pixmap = m_icon.pixmap(size());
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
