#include "shell/ChartRows.h"

#include "shell/surfaces/Grid.h"
#include "store/Numbers.h"

#include <array>

namespace ChartRows {

QVector<Chart::Row> fromGrid(const Grid& grid, int labelColumn, int valueColumn)
{
    const int labelLength = grid.rows() <= 17 ? 2 : 1;
    QVector<Chart::Row> rows;
    rows.reserve(std::max(grid.rows() - 1, 0));
    for (int i = 1; i < grid.rows(); ++i)
        rows.append(
            {grid.cellText(i, labelColumn).left(labelLength), grid.cellText(i, valueColumn)});
    return rows;
}

QVector<Chart::Row> hourTotals(const Grid& grid, int timeColumn, int countColumn)
{
    // Hours 0 to 24; hour 24 is summed but not charted.
    std::array<qint64, 25> totals{};
    for (int i = 1; i < grid.rows(); ++i) {
        const qint64 hour =
            Numbers::roundHalfEven(Numbers::leadingNumber(grid.cellText(i, timeColumn).left(2)));
        // A time the program did not write has no place among the hours.
        if (hour < 0 || hour > 24)
            continue;
        float count = 0.0f;
        Numbers::parseCount(grid.cellText(i, countColumn), count);
        totals[hour] = Numbers::addRounded(totals[hour], count);
    }
    QVector<Chart::Row> rows;
    rows.reserve(24);
    for (int h = 0; h < 24; ++h)
        rows.append({QStringLiteral(" ") + QString::number(h), QString::number(totals[h])});
    return rows;
}

} // namespace ChartRows
