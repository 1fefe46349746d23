#pragma once

#include <QtGlobal>

// Sets, count total and largest count of a group of records (an item, a day, a month...).
// The total is a whole number, rounded after every addition.
struct Tally
{
    int sets = 0;
    qint64 total = 0;
    qint64 maximum = 0;

    void add(float count);
    // total / sets in single precision; 0 without sets.
    float average() const;
};
