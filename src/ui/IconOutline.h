#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointF>

class QImage;
class QPainter;

// A picture on a button face keeps its shape in sight on every desktop: where too little of its
// edge stands out 3:1 from the face (a dark picture on a dark desktop's face), it is drawn with
// a rim of the caption's colour around its shape.
namespace IconOutline {

// The share of the picture's edge (0 to 1) that stands out 3:1 from back: the places just
// outside its shape (every pixel that shows at all on back, its smoothed edge included) that
// have, within two pixels, a pixel of the picture drawn over back of that contrast. A picture
// with nothing drawn counts as in sight.
double edgeInSight(const QImage& picture, const QColor& back);

// The picture as it is drawn on back: itself, or with a rim of the colour rim, the pixmap
// then larger by the rim's width on each side. Made once for each picture, face and rim.
QPixmap onFace(const QPixmap& picture, const QColor& back, const QColor& rim);

// Draws the picture on back with its top left at topLeft, the rim (when it has one) around.
void draw(QPainter& painter, const QPointF& topLeft, const QPixmap& picture, const QColor& back,
          const QColor& rim);

} // namespace IconOutline
