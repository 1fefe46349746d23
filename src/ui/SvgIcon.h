#pragma once

#include <QIcon>
#include <QString>

// An icon drawn from an SVG file (the program's resources), read the first time it is drawn or
// measured and parsed only once. Qt's own SVG icon parses the file when the icon is made, to
// check it, and again for every size and mode it draws: twice for each of the window's
// buttons before its first paint, about 2 ms of a start. The pictures are Qt's SVG renderer's,
// the same as Qt's icon draws.
namespace SvgIcon {

QIcon fromFile(const QString& path);

} // namespace SvgIcon
