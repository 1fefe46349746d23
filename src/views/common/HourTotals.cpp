#include "views/common/HourTotals.h"

#include "store/Numbers.h"

namespace HourTotals {

Hours of(const QVector<DiaryRecord>& records)
{
    std::array<qint64, 25> totals{};
    for (const DiaryRecord& r : records) {
        // Two digits, as the program writes times, are read straight away.
        const QChar* t = r.time.constData();
        const bool digits = r.time.size() >= 2 && t[0].isDigit() && t[1].isDigit() &&
                            t[0].unicode() < 0x80 && t[1].unicode() < 0x80;
        const qint64 hour = digits ? (t[0].unicode() - '0') * 10 + (t[1].unicode() - '0')
                                   : Numbers::roundHalfEven(Numbers::leadingNumber(r.time.left(2)));
        if (hour < 0 || hour > 24)
            continue;
        totals[hour] = Numbers::addRounded(totals[hour], r.count);
    }
    Hours hours;
    std::copy_n(totals.begin(), hours.size(), hours.begin());
    return hours;
}

} // namespace HourTotals
