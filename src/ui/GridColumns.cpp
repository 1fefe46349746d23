#include "ui/GridColumns.h"

void layOutColumns(Grid& grid, double points, std::initializer_list<GridColumn> columns)
{
    grid.setFontSize(points);
    grid.setRows(1);
    grid.setCols(int(columns.size()));
    int c = 0;
    for (const GridColumn& column : columns) {
        grid.setCellText(0, c, QString::fromUtf8(column.header));
        grid.setColWidth(c, column.width);
        grid.setFixedAlignment(c, Grid::Align::Centre);
        grid.setColAlignment(c, column.align);
        ++c;
    }
}
