#include "views/common/DayNumbers.h"

#include <QDate>
#include <array>

namespace DayNumbers {

namespace {

std::optional<QDate> dateOf(QStringView text)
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
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace

std::optional<qint64> of(QStringView date)
{
    const std::optional<QDate> d = dateOf(date);
    if (!d)
        return std::nullopt;
    return d->toJulianDay();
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
