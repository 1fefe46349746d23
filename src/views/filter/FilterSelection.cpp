#include "views/filter/FilterSelection.h"

#include "views/common/DayNumbers.h"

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
    // Julian day 0 is a Monday; record dates have positive day numbers.
    return int((*day + 1) % 7);
}

QString weekdayName(int weekday)
{
    static const QString names[] = {
        QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"), QStringLiteral("水"),
        QStringLiteral("木"), QStringLiteral("金"), QStringLiteral("土")};
    return weekday >= 0 && weekday < 7 ? names[weekday] : QString();
}

bool takesDate(Pass pass, const Conditions& conditions, const QString& date)
{
    return pass == Pass::All || (date >= conditions.first && date <= conditions.last);
}

bool takesItem(Pass pass, const Conditions& conditions, const QString& item)
{
    return (pass != Pass::Word && pass != Pass::WordWeekday) ||
           item.contains(conditions.word, Qt::CaseSensitive);
}

bool takesWeekday(Pass pass, const Conditions& conditions, int weekday)
{
    return !testsWeekday(pass) || (weekday >= 0 && weekday == conditions.weekday);
}

bool testsWeekday(Pass pass)
{
    return pass == Pass::Weekday || pass == Pass::WordWeekday;
}

bool takes(Pass pass, const Conditions& conditions, const DiaryRecord& record, int weekday)
{
    if (pass == Pass::All)
        return true;
    return takesDate(pass, conditions, record.date) && takesItem(pass, conditions, record.item) &&
           takesWeekday(pass, conditions, weekday);
}

} // namespace FilterSelection
