#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The layout is given in twips (1/1440 inch). They become pixels at the screen's logical DPI:
// 15 twips per pixel at 96 DPI.
namespace Twips {

// Set once at start-up from the primary screen; 96 unless changed.
void setLogicalDpi(double dpi);
double logicalDpi();

int toPixels(int twips);
int fromPixels(int pixels);
QRect rect(int x, int y, int width, int height);
QSize size(int width, int height);

// Names a control as the layout does and puts it at its place in its parent, in twips.
void place(QWidget* widget, const char* name, int x, int y, int width, int height);

} // namespace Twips
