#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// Dates of the records as numbers to count with. A record's date is the text "yyyy/mm/dd"
// (month and day also read with one digit); a text that names no calendar date has no number.
namespace DayNumbers {

// The day's Julian day number.
std::optional<qint64> of(QStringView date);
// 12 x year + month - 1 of a day of the years 1 to 9999 (the ones a record date names).
int monthNumber(qint64 dayNumber);
// "yyyy/mm/dd" of a day number.
QString text(qint64 dayNumber);

// Days from start to date (0 for the same day), both record dates.
std::optional<qint64> dayIndex(QStringView start, QStringView date);
// Calendar months from start's month to date's month (0 for the same month); the day of the
// month plays no part.
std::optional<int> monthIndex(QStringView start, QStringView date);

} // namespace DayNumbers
