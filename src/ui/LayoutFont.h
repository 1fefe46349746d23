#pragma once

#include <QFont>
#include <QString>

// The fonts the layout names, at a size in points: "ＭＳ Ｐゴシック" (proportional) and
// "ＭＳ ゴシック" (fixed). Where the system lacks them they are substituted by the installed
// Japanese fonts (see AppSetup::installFonts).
namespace LayoutFont {

inline const QString Proportional = QStringLiteral("ＭＳ Ｐゴシック");
inline const QString Fixed = QStringLiteral("ＭＳ ゴシック");

inline QFont of(const QString& family, double points, bool bold = false)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

inline QFont proportional(double points, bool bold = false)
{
    return of(Proportional, points, bold);
}

} // namespace LayoutFont
