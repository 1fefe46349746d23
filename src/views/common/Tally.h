#pragma once

#include <QtGlobal>

// Sets, count total and largest count of a group of records (an item, a day, a month...).
// The total is a whole number, rounded after every addition.
struct Tally
{
    int sets = 0;
    qint64 total = 0;
    qint64 maximum = 0;

    void add(float count)
    {
        // A whole count (the usual one) adds exactly while the total stays far below 2^53,
        // and is its own rounding; any other goes through the rounding.
        constexpr double WholeLimit = 2147483648.0; // 2^31
        constexpr qint64 TotalLimit = qint64(1) << 52;
        const double value = count;
        if (value > -WholeLimit && value < WholeLimit && total > -TotalLimit &&
            total < TotalLimit) {
            const qint64 whole = qint64(value);
            if (double(whole) == value) {
                ++sets;
                total += whole;
                if (value > double(maximum))
                    maximum = whole;
                return;
            }
        }
        addRounded(count);
    }
    // total / sets in single precision; 0 without sets.
    float average() const;

private:
    void addRounded(float count);
};
