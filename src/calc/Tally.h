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
        // A whole count, as nearly every count is, adds exactly: rounding changes nothing.
        constexpr double Exact = 4503599627370496.0; // 2^52: sums stay below 2^53
        const double c = count;
        if (c > -Exact && c < Exact && total > -qint64(Exact) && total < qint64(Exact)) {
            const qint64 whole = qint64(c);
            if (double(whole) == c) {
                ++sets;
                total += whole;
                if (whole > maximum)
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
