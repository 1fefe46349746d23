#include "views/common/Tally.h"

#include "store/Numbers.h"

void Tally::add(float count)
{
    ++sets;
    // A whole count (the usual one) adds exactly while the total stays far below 2^53, and is
    // its own rounding; any other goes through the rounding.
    constexpr double WholeLimit = 2147483648.0; // 2^31
    constexpr qint64 TotalLimit = qint64(1) << 52;
    const double value = count;
    if (value > -WholeLimit && value < WholeLimit && total > -TotalLimit && total < TotalLimit) {
        const qint64 whole = qint64(value);
        if (double(whole) == value) {
            total += whole;
            if (value > double(maximum))
                maximum = whole;
            return;
        }
    }
    total = Numbers::addRounded(total, count);
    if (double(count) > double(maximum))
        maximum = Numbers::roundHalfEven(count);
}

float Tally::average() const
{
    return sets > 0 ? float(total) / float(sets) : 0.0f;
}
