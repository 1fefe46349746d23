#pragma once

#include <QProxyStyle>

// The application's style, with the left and right arrow icons looked up only when one is
// first drawn. Qt's calendar widget asks for both as it is made, for the month buttons of its
// navigation bar; the style then searches the desktop's icon theme and decodes three sizes of
// each, about a tenth of the window's start, for buttons the month calendar never shows (it
// draws its own). Everything else is the base style's.
class DeferredArrowsStyle : public QProxyStyle
{
public:
    // The style named `key` (QStyle::name()), as QStyleFactory makes it.
    explicit DeferredArrowsStyle(const QString& key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
