#include "Twips.h"

#include <QWidget>
#include <QtGlobal>

namespace Twips {

namespace {
double g_dpi = 96.0;
}

void setLogicalDpi(double dpi)
{
    if (dpi > 0)
        g_dpi = dpi;
}

double logicalDpi()
{
    return g_dpi;
}

int toPixels(int twips)
{
    return qRound(twips * g_dpi / 1440.0);
}

int fromPixels(int pixels)
{
    return qRound(pixels * 1440.0 / g_dpi);
}

QRect rect(int x, int y, int width, int height)
{
    return QRect(toPixels(x), toPixels(y), toPixels(width), toPixels(height));
}

QSize size(int width, int height)
{
    return QSize(toPixels(width), toPixels(height));
}

void place(QWidget* widget, const char* name, int x, int y, int width, int height)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(rect(x, y, width, height));
}

} // namespace Twips
