/*
 * Completes the tally: the rounding path that Tally::add takes for fractional or very large
 * values, and the average.
 */
#include "calc/Tally.h"

#include "store/Numbers.h"

void Tally::addRounded(float count)
{
    ++sets;
    total = Numbers::addRounded(total, count);
    // Compared before rounding: 2.5 passes a maximum of 2, then rounds half to even, back to 2.
    if (double(count) > double(maximum))
        maximum = Numbers::roundHalfEven(count);
}

float Tally::average() const
{
    return sets > 0 ? float(total) / float(sets) : 0.0f;
}
