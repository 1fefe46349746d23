/*
 * Sums record counts into 25 slots by the hour read from the time, then hands back the first 24.
 */
#include "calc/HourTotals.h"

#include "store/Numbers.h"

namespace HourTotals {

namespace {

void add(std::array<qint64, 25>& totals, const DiaryRecord& r)
{
    // Two digits, as the program writes times, are read straight away.
    const QChar* t = r.time.constData();
    // The length is checked before t[1] is read; isDigit also accepts digits of other scripts, for
    // which subtracting '0' would give no hour, hence the 0x80 bound.
    const bool digits = r.time.size() >= 2 && t[0].isDigit() && t[1].isDigit() &&
                        t[0].unicode() < 0x80 && t[1].unicode() < 0x80;
    const qint64 hour = digits ? (t[0].unicode() - '0') * 10 + (t[1].unicode() - '0')
                               : Numbers::roundHalfEven(Numbers::leadingNumber(r.time.left(2)));
    // Hour 24 passes and needs the 25th slot; hoursOf then drops it.
    if (hour < 0 || hour > 24)
        return;
    totals[hour] = Numbers::addRounded(totals[hour], r.count);
}

Hours hoursOf(const std::array<qint64, 25>& totals)
{
    Hours hours;
    std::copy_n(totals.begin(), hours.size(), hours.begin());
    return hours;
}

} // namespace

Hours of(const QVector<DiaryRecord>& records)
{
    std::array<qint64, 25> totals{};
    for (const DiaryRecord& r : records)
        add(totals, r);
    return hoursOf(totals);
}

Hours of(const QVector<DiaryRecord>& records, const std::vector<int>& places)
{
    std::array<qint64, 25> totals{};
    for (const int i : places)
        add(totals, records.at(i));
    return hoursOf(totals);
}

} // namespace HourTotals
