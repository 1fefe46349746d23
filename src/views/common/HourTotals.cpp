#include "views/common/HourTotals.h"

#include "store/Numbers.h"

namespace HourTotals {

Hours of(const QVector<DiaryRecord>& records)
{
    std::array<qint64, 25> totals{};
    for (const DiaryRecord& r : records) {
        const qint64 hour = Numbers::roundHalfEven(Numbers::leadingNumber(r.time.left(2)));
        if (hour < 0 || hour > 24)
            continue;
        totals[hour] = Numbers::addRounded(totals[hour], r.count);
    }
    Hours hours;
    std::copy_n(totals.begin(), hours.size(), hours.begin());
    return hours;
}

} // namespace HourTotals
