#pragma once

// Rest days written short for the tests of the calculations and the commands: entries joined
// by ";", each "DATE", "DATE..DATE" or "毎週:DAYS", an item's with "ITEM:" in front
// ("腕立て:毎週:土日").

#include "store/RestFile.h"

#include <QStringList>

inline RestList restOf(const QString& text)
{
    RestList list;
    for (const QString& entry : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QStringList parts = entry.trimmed().split(QLatin1Char(':'));
        QString item;
        if (parts.size() == 3 || (parts.size() == 2 && parts[0] != RestFile::WeeklyLabel))
            item = parts.takeFirst();
        if (parts[0] == RestFile::WeeklyLabel) {
            WeeklyRest weekly{item, {}};
            if (!RestFile::parseWeekdays(parts.value(1), weekly.days))
                qFatal("bad weekdays in a test");
            list.weekly.append(weekly);
            continue;
        }
        const QStringList days = parts[0].split(QStringLiteral(".."));
        list.spans.append(
            {RestFile::parseDate(days[0]), RestFile::parseDate(days.value(1, days[0])), item});
    }
    return list;
}
