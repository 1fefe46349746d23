#pragma once

#include "shell/surfaces/Chart.h"

#include <QVector>

class Grid;

// Chart rows made from a view's grid, as the daily and history charts draw them.
namespace ChartRows {

// One row per data row of the grid: the label from labelColumn, shortened to two characters
// (one from 17 data rows on, so a crowded chart stays readable), the value text from
// valueColumn.
QVector<Chart::Row> fromGrid(const Grid& grid, int labelColumn, int valueColumn);

// 24 rows, " 0" to " 23": the counts of the grid's rows summed per hour of their time text
// (the number its first two characters give), each sum rounded to a whole number.
QVector<Chart::Row> hourTotals(const Grid& grid, int timeColumn, int countColumn);

} // namespace ChartRows
