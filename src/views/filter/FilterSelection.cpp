#include "views/filter/FilterSelection.h"

#include "views/common/DayNumbers.h"

#include <QDate>

namespace FilterSelection {

Pass choose(const Conditions& conditions)
{
    const bool word = !conditions.word.isEmpty();
    if (conditions.weekday == AnyWeekday)
        return word ? Pass::Word : Pass::Period;
    return word ? Pass::WordWeekday : Pass::Weekday;
}

int weekdayOf(QStringView date)
{
    const std::optional<qint64> day = DayNumbers::of(date);
    if (!day)
        return -1;
    return QDate::fromJulianDay(*day).dayOfWeek() % 7;
}

QString weekdayName(int weekday)
{
    static const QString names[] = {
        QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
        QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    return weekday >= 0 && weekday < 7 ? names[weekday] : QString();
}

bool takes(Pass pass, const Conditions& conditions, const DiaryRecord& record, int weekday)
{
    if (pass == Pass::All)
        return true;
    if (record.date < conditions.first || record.date > conditions.last)
        return false;
    if ((pass == Pass::Word || pass == Pass::WordWeekday) &&
        !record.item.contains(conditions.word, Qt::CaseSensitive))
        return false;
    if ((pass == Pass::Weekday || pass == Pass::WordWeekday) &&
        (weekday < 0 || weekday != conditions.weekday))
        return false;
    return true;
}

} // namespace FilterSelection
