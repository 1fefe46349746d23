#include "ui/StatusLine.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

StatusLine::StatusLine(QWidget* parent) : QLabel(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

int StatusLine::heightFor(const QFont& font)
{
    return QFontMetrics(font).height() + 7;
}

QSize StatusLine::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(text()) + 2 * Margin, heightFor(font()));
}

QSize StatusLine::minimumSizeHint() const
{
    return QSize(0, heightFor(font()));
}

void StatusLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Window));
    // The rule that parts the line from the client area above it.
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 0, width() - 1, 0);
    p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    const QRect room = rect().adjusted(Margin, 1, -Margin, 0);
    p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}

void StatusLine::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

bool StatusLine::event(QEvent* event)
{
    // A line cut short shows whole above it, before the tool tip of its own.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const bool cut = fontMetrics().horizontalAdvance(text()) > width() - 2 * Margin;
        const QString tip = cut ? text() + QStringLiteral("\n\n") + toolTip() : toolTip();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this, rect());
        return true;
    }
    return QLabel::event(event);
}
