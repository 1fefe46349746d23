#include "views/filter/FilterSelection.h"

#include "views/common/DayNumbers.h"
#include "views/common/Weekdays.h"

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
    return day ? Weekdays::of(*day) - 1 : -1;
}

QString weekdayName(int weekday)
{
    return weekday >= 0 && weekday < 7 ? Weekdays::label(weekday + 1) : QString();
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
