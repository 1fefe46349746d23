#pragma once

// The seven bands a day falls into by its number of sets (records): band 0 no sets, bands 1 to
// 5 two numbers each (1-2 ... 9-10), band 6 eleven or more. The calendar view and the streaks
// window's year colour a day by its band.
namespace DayBands {

constexpr int Count = 7;

// The band of a day with that many sets; 0 for none (or a number below 1).
int of(int sets);

} // namespace DayBands
