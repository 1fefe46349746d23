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

// The contrast ratio of two colours as the Web Content Accessibility Guidelines measure it:
// from 1 (equal) to 21 (black and white); text wants at least 4.5.
double contrast(const QColor& a, const QColor& b);
// Black or white, whichever stands out more on back: the text colour where a background is
// fixed and no text colour is, so that a dark desktop's light text does not meet it.
QColor readableOn(const QColor& back);
// A text colour a view chose, on a background the desktop chose: kept where it stands out
// 4.5:1, and kept on a light background (the layout's own colours are for one); on a dark one
// made lighter along its own hue until it stands out, so that a dark desktop shows a light red
// where a light one shows red.
QColor keptReadable(const QColor& fore, const QColor& back);

} // namespace Colours
