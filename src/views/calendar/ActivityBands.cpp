#include "views/calendar/ActivityBands.h"

namespace ActivityBands {

QColor colour(int band)
{
    static const QColor colours[Count] = {
        QColor(255, 255, 255), QColor(255, 192, 192), QColor(255, 224, 192), QColor(255, 255, 192),
        QColor(192, 255, 192), QColor(192, 255, 255), QColor(192, 192, 255)};
    return band >= 0 && band < Count ? colours[band] : QColor();
}

QString caption(int band, qint64 days)
{
    const QString n = QString::number(days) + QStringLiteral("日");
    if (band == 0)
        return QStringLiteral("0回：") + n;
    if (band == 6)
        return QStringLiteral("10超：") + n;
    return QString::number(2 * band - 1) + QLatin1Char('-') + QString::number(2 * band) +
           QStringLiteral("回：") + n;
}

} // namespace ActivityBands
