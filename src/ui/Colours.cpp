#include "Colours.h"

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
