#pragma once

#include <QProxyStyle>

// The application's style, with the left and right arrow icons and the menu bar's extension
// arrows looked up only when one is first drawn. Qt's calendar widget asks for both arrows as it
// is made, for the month buttons of its navigation bar; the style then searches the desktop's
// icon theme and decodes three sizes of each, about a tenth of the window's start, for buttons
// the month calendar never shows (it draws its own). A menu bar asks for its extension arrows
// as it is made too, for the button shown only when its menus do not fit, and the first such
// icon loads Qt's image readers (2-3 ms of a start). Everything else is the base style's.
class DeferredArrowsStyle : public QProxyStyle
{
public:
    // The style named `key` (QStyle::name()), as QStyleFactory makes it.
    explicit DeferredArrowsStyle(const QString& key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
