#include "views/filter/FilterSelection.h"

#include "calc/DayNumbers.h"
#include "calc/Weekdays.h"

#include <QDate>
#include <QRegularExpression>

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

std::optional<QString> typedDate(const QString& text)
{
    // Full-width digits and signs read as the plain ones.
    const QString plain = text.normalized(QString::NormalizationForm_KC).trimmed();
    static const QRegularExpression form(QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(plain);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

bool takesDate(Pass pass, const Conditions& conditions, const QString& date)
{
    return pass == Pass::All ||
           (!conditions.periodUnreadable && date >= conditions.first && date <= conditions.last);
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
