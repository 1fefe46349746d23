#pragma once

#include "store/DiaryRecord.h"

#include <QVector>
#include <array>
#include <vector>

// The counts of records summed per hour of their time, hours 0 to 23, each sum a whole number
// rounded after every addition. The hour is the number the time's first two characters give;
// a time the program did not write (an hour below 0 or above 24) has no place, and hour 24 is
// summed but not among the hours.
namespace HourTotals {

using Hours = std::array<qint64, 24>;

Hours of(const QVector<DiaryRecord>& records);
// The same for the records at these places of the list, in that order.
Hours of(const QVector<DiaryRecord>& records, const std::vector<int>& places);

} // namespace HourTotals
