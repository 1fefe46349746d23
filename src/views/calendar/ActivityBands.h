#pragma once

#include "calc/DayBands.h"

#include <QColor>
#include <QString>

// The seven colour bands a day falls into by its number of sets (records, DayBands): the month
// calendar and the weekly list colour a day cell by its band; a label per band counts the days.
// The streaks window's year takes the same colours.
namespace ActivityBands {

constexpr int Count = DayBands::Count;

// The band of a day with that many sets; 0 for none (or a number below 1).
inline int of(int sets)
{
    return DayBands::of(sets);
}
// The band's colour: the day cell's background (band 0 leaves the cell uncoloured) and its
// label's, white for band 0.
QColor colour(int band);
// The band label's caption for n days: "0回：n日", "1-2回：n日" ... "9-10回：n日", "10超：n日".
QString caption(int band, qint64 days);

} // namespace ActivityBands
