#include "Colours.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QPalette>
#include <QString>

namespace Colours {

QColor buttonFace()
{
    return QApplication::palette().color(QPalette::Button);
}

QString name(const QColor& colour)
{
    if (!colour.isValid() || colour.rgb() == buttonFace().rgb())
        return QStringLiteral("face");
    return colour.name(QColor::HexRgb).toLower();
}

} // namespace Colours

namespace {

double luminance(const QColor& colour)
{
    const auto channel = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

} // namespace

double Colours::contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor Colours::readableOn(const QColor& back)
{
    const QColor black(0, 0, 0);
    const QColor white(255, 255, 255);
    return contrast(back, black) >= contrast(back, white) ? black : white;
}

QColor Colours::keptReadable(const QColor& fore, const QColor& back)
{
    const QColor white(255, 255, 255);
    if (contrast(fore, back) >= 4.5 || readableOn(back) != white)
        return fore;
    QColor lighter = fore.toHsl();
    for (int l = lighter.lightness(); l <= 255; ++l) {
        lighter.setHsl(lighter.hslHue(), lighter.hslSaturation(), l);
        if (contrast(lighter, back) >= 4.5)
            return lighter.toRgb();
    }
    return white;
}
