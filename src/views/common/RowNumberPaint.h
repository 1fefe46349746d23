#pragma once

#include <QObject>

class Grid;
class QHeaderView;

// Keeps the row numbers of a long grid quick to repaint. A grid scrolled so that its last row
// stands at the top shows only empty space below that row; when just that space is to be
// repainted (after the grid scrolled by a row, or a window above it went away), the header
// underneath looks for the first row in that space, finds none and draws every row of the
// grid, which takes a fifth of a second at 30,000 rows. This guard paints the empty space
// itself (the dark background the grid shows beyond its last cell) and lets every other
// repaint through. It lives as long as the grid's row numbers.
class RowNumberPaint : public QObject
{
    Q_OBJECT
public:
    static void install(Grid* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit RowNumberPaint(QHeaderView* header);
    QHeaderView* m_header;
};
