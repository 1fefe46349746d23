#include "calc/DayNumbers.h"

#include <QDate>
#include <array>

namespace DayNumbers {

namespace {

// Year, month and day of a record date's text, not yet checked against the calendar.
std::optional<std::array<int, 3>> partsOf(QStringView text)
{
    std::array<int, 3> parts{};
    std::array<int, 3> digits{};
    int part = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('/')) {
            if (++part > 2)
                return std::nullopt;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits[part] > 4)
            return std::nullopt;
        parts[part] = parts[part] * 10 + (c.unicode() - '0');
    }
    if (part != 2 || digits[0] != 4 || digits[1] == 0 || digits[1] > 2 || digits[2] == 0 ||
        digits[2] > 2)
        return std::nullopt;
    return parts;
}

std::optional<QDate> dateOf(QStringView text)
{
    const std::optional<std::array<int, 3>> parts = partsOf(text);
    if (!parts)
        return std::nullopt;
    const QDate date((*parts)[0], (*parts)[1], (*parts)[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The Julian day number of 1970/01/01 and the days from 0000/03/01 to it.
constexpr qint64 UnixEpochDay = 2440588;
constexpr qint64 EpochFromMarch0 = 719468;

} // namespace

// The Gregorian calendar worked out directly: a record date's four-digit year (1 to 9999;
// there is no year 0), its month and its day give the same number as QDate, which is slower
// for a long diary's thousands of dates.
std::optional<qint64> of(QStringView date)
{
    const std::optional<std::array<int, 3>> parts = partsOf(date);
    if (!parts)
        return std::nullopt;
    int y = (*parts)[0];
    const int m = (*parts)[1];
    const int d = (*parts)[2];
    static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > (m == 2 && isLeapYear(y) ? 29 : monthDays[m - 1]))
        return std::nullopt;
    // Years counted from March, so that the leap day ends a year.
    y -= m <= 2 ? 1 : 0;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return qint64(era) * 146097 + dayOfEra - EpochFromMarch0 + UnixEpochDay;
}

int monthNumber(qint64 dayNumber)
{
    const qint64 z = dayNumber - UnixEpochDay + EpochFromMarch0;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    const qint64 yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 shifted = (5 * dayOfYear + 2) / 153;
    const qint64 month = shifted < 10 ? shifted + 3 : shifted - 9;
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return int(year * 12 + month - 1);
}

QString text(qint64 dayNumber)
{
    return QDate::fromJulianDay(dayNumber).toString(QStringLiteral("yyyy/MM/dd"));
}

std::optional<qint64> dayIndex(QStringView start, QStringView date)
{
    const std::optional<qint64> first = of(start);
    const std::optional<qint64> day = of(date);
    if (!first || !day)
        return std::nullopt;
    return *day - *first;
}

std::optional<int> monthIndex(QStringView start, QStringView date)
{
    const std::optional<QDate> first = dateOf(start);
    const std::optional<QDate> day = dateOf(date);
    if (!first || !day)
        return std::nullopt;
    return (day->year() - first->year()) * 12 + (day->month() - first->month());
}

} // namespace DayNumbers
