#pragma once

#include "ui/Grid.h"

#include <initializer_list>

// One column of a table as a view lays it out: its header text (UTF-8), its width in twips and
// the alignment of its cells.
struct GridColumn
{
    const char* header;
    int width;
    Grid::Align align;
};

// Lays the grid out as an empty table: the font size, the header row alone, and per column its
// header text (centred), width and cell alignment. The current cell stays where it was.
void layOutColumns(Grid& grid, double points, std::initializer_list<GridColumn> columns);
