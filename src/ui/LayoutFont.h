#pragma once

#include <QFont>
#include <QString>
#include <algorithm>
#include <cmath>

// The fonts the layout names, at a size in points: "ＭＳ Ｐゴシック" (proportional) and
// "ＭＳ ゴシック" (fixed). Where the system lacks them they are substituted by the installed
// Japanese fonts (see AppSetup::installFonts).
namespace LayoutFont {

inline const QString Proportional = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString Fixed = QStringLiteral("ＭＳ ゴシック");

// The factor every layout font is drawn at: 1, or less where the window is scaled down to fit a
// small screen (see AppSetup::takeScreenScale). Set once at start-up, before any control.
inline double& scale()
{
    static double factor = 1.0;
    return factor;
}

// The logical DPI fonts are drawn at (the screen's, set with the scale): 96 unless set.
inline double& fontDpi()
{
    static double dpi = 96.0;
    return dpi;
}

// A layout size in points as drawn at the scale. Fonts are drawn at a whole number of pixels,
// the nearest to the size asked for; rounded up, a scaled font would be wider than the scaled
// room laid out for its text (10 pixels where 9.5 were laid out), so a scaled size is taken down
// to a whole pixel instead.
inline double scaledPoints(double points)
{
    const double scaled = points * scale();
    if (scale() >= 1.0)
        return scaled;
    const double pixelsPerPoint = fontDpi() / 72.0;
    const double pixels = std::floor(scaled * pixelsPerPoint + 1e-6);
    return pixels > 0 ? pixels / pixelsPerPoint : scaled;
}

// A size in pixels laid out with the fonts at scale 1 (a row as high as a font plus some room),
// as drawn at the scale: taken down to a whole pixel, as the fonts are, so that what the layout
// fits in a place still fits there.
inline int scaledPixels(int pixels)
{
    if (scale() >= 1.0)
        return pixels;
    return std::max(1, int(std::floor(pixels * scale() + 1e-6)));
}

inline QFont of(const QString& family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(scaledPoints(points));
    font.setBold(bold);
    return font;
}

inline QFont proportional(double points, bool bold = false)
{
    return of(Proportional, points, bold);
}

} // namespace LayoutFont
