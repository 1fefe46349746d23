#include "shell/AppSetup.h"

#include "ui/Twips.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>

namespace AppSetup {

void installFonts()
{
    const QString proportional = QStringLiteral("ＭＳ Ｐゴシック");
    const QString fixed = QStringLiteral("ＭＳ ゴシック");
    const QStringList families = QFontDatabase::families();
    if (!families.contains(proportional))
        QFont::insertSubstitutions(proportional,
                                   {QStringLiteral("Noto Sans CJK JP"),
                                    QStringLiteral("Noto Sans JP"), QStringLiteral("IPAPGothic")});
    if (!families.contains(fixed))
        QFont::insertSubstitutions(fixed, {QStringLiteral("Noto Sans Mono CJK JP"),
                                           QStringLiteral("Noto Sans CJK JP"),
                                           QStringLiteral("IPAGothic")});
    QFont font(proportional);
    font.setPointSizeF(9);
    QApplication::setFont(font);
}

void takeScreenScale()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        Twips::setLogicalDpi(screen->logicalDotsPerInch());
}

} // namespace AppSetup
