#pragma once

#include <QColor>

// Colours that more than one view uses.
namespace Colours {

inline QColor rgb(int r, int g, int b)
{
    return QColor(r, g, b);
}

// The system's button face, read from the application palette.
QColor buttonFace();
// "#rrggbb", or "face" for the system button face.
QString name(const QColor& colour);

} // namespace Colours
