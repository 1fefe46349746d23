#include "ButtonPainter.h"
#include "Colours.h"
#include "IconOutline.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>
#include <qdrawutil.h>

namespace ButtonPainter {

void paint(QPainter& painter, const QWidget& widget, const Face& face)
{
    const QRect all = widget.rect();
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Button, face.back);
    const QBrush fill(face.back);
    qDrawWinButton(&painter, all, palette, face.sunken, &fill);

    QRect content = all.adjusted(3, 3, -3, -3);
    if (face.sunken)
        content.translate(1, 1);

    // A one-line caption wider than the face (the layout scaled down for a small screen draws
    // fonts a little larger than their share) gets the size that keeps it on one line.
    QFont font = widget.font();
    if (!face.text.contains(QLatin1Char('\n')))
        while (font.pointSizeF() > 6 &&
               QFontMetrics(font).horizontalAdvance(face.text) > content.width())
            font.setPointSizeF(font.pointSizeF() - 0.5);
    const QFontMetrics metrics(font);
    const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap;
    QRect textBox;
    if (!face.text.isEmpty())
        textBox =
            metrics.boundingRect(QRect(0, 0, content.width(), content.height()), flags, face.text);
    QSize iconSize;
    if (!face.icon.isNull()) {
        iconSize = face.iconSize.isValid() ? face.iconSize : QSize(24, 24);
        const int room = content.height() - (textBox.isNull() ? 0 : textBox.height() + 2);
        if (iconSize.height() > room && room > 0)
            iconSize.scale(iconSize.width(), room, Qt::KeepAspectRatio);
    }
    const int gap = (!iconSize.isEmpty() && !textBox.isNull()) ? 2 : 0;
    const int height = (iconSize.isEmpty() ? 0 : iconSize.height()) + gap +
                       (textBox.isNull() ? 0 : textBox.height());
    int y = content.top() + std::max(0, (content.height() - height) / 2);
    if (!iconSize.isEmpty()) {
        const QIcon::Mode mode = face.enabled ? QIcon::Normal : QIcon::Disabled;
        const QPixmap pixmap = face.icon.pixmap(iconSize, widget.devicePixelRatioF(), mode);
        const QSize shown = pixmap.deviceIndependentSize().toSize();
        // The caption's colour rims a picture that would not stand out from the face.
        IconOutline::draw(painter,
                          QPointF(content.left() + (content.width() - shown.width()) / 2, y),
                          pixmap, face.back, textColour(widget, face.back, face.enabled));
        y += iconSize.height() + gap;
    }
    if (!textBox.isNull()) {
        painter.setFont(font);
        painter.setPen(textColour(widget, face.back, face.enabled));
        painter.drawText(QRect(content.left(), y, content.width(), content.bottom() - y + 1), flags,
                         face.text);
    }
    if (face.focus) {
        // Drawn whenever the button has the focus, in the highlight colour, so that the
        // keyboard's place on a row of like buttons is plain to see (the style's dotted frame
        // shows only after a key press and is faint on a picture).
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(widget.palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(all).adjusted(3, 3, -3, -3));
        painter.restore();
    }
}

QColor textColour(const QWidget& widget, const QColor& back, bool enabled)
{
    const QPalette& palette = widget.palette();
    const QColor system =
        palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    if (back == palette.color(QPalette::Button) || Colours::contrast(system, back) >= 4.5)
        return system;
    QColor pen = Colours::readableOn(back);
    if (!enabled)
        pen.setAlphaF(0.5);
    return pen;
}

} // namespace ButtonPainter
