/*
 * Works out weekdays from day numbers by remainder and names them.
 */
#include "calc/Weekdays.h"

namespace Weekdays {

// Adding 7 after the first remainder keeps negative days in range: day -3 gives -2, then 5, so 6,
// a Friday.
int of(qint64 dayNumber)
{
    // Julian day 0 is a Monday.
    return int(((dayNumber + 1) % 7 + 7) % 7) + 1;
}

QString label(int weekday)
{
    static const QString labels[] = {
        QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
        QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    return weekday >= 1 && weekday <= 7 ? labels[weekday - 1] : QString();
}

} // namespace Weekdays
