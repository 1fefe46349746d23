#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QTableView>
#include <QVector>

class GridModel;

// A grid of text cells addressed by row and column from 0, row 0 the header. Fixed rows and
// columns stay in place when the other cells scroll and have the system button face. The
// operations are the ones the views use; widths are in twips.
class Grid : public QTableView
{
    Q_OBJECT
public:
    enum class Align { Left, Centre, Right };
    enum class SortKind { Number, Text };

    // fixedRows is 1 for every grid of the program; fixedCols 0, 1 or 3.
    Grid(int fixedRows, int fixedCols, QWidget* parent = nullptr);
    ~Grid() override;

    int fixedRows() const { return m_fixedRows; }
    int fixedCols() const { return m_fixedCols; }

    void setRows(int count); // 1 keeps the header row only
    int rows() const;
    void setCols(int count);
    int cols() const;

    void setFontSize(double points);
    double fontSize() const { return m_fontSize; }

    void setColWidth(int col, int twips);
    int colWidth(int col) const;
    void setColAlignment(int col, Align align);
    void setFixedAlignment(int col, Align align);
    // nullopt-like: -1 when never set.
    int colAlignment(int col) const;
    int fixedAlignment(int col) const;

    // The current cell.
    void select(int row, int col);
    int row() const { return m_row; }
    int col() const { return m_col; }
    void setText(const QString& text);
    QString text() const;
    void setCellBack(const QColor& colour); // current cell
    void setCellFore(const QColor& colour); // current cell

    void setCellText(int row, int col, const QString& text); // does not move the current cell
    QString cellText(int row, int col) const;
    // Colours the views set, keyed by "row,col" (for state dumps).
    QHash<QString, QColor> setBackColours() const;
    QHash<QString, QColor> setForeColours() const;

    // Scrolls so that row is the first non-fixed row shown.
    void setTopRow(int row);
    int topRow() const;

    // Sorts the non-fixed rows by the current column.
    void sortRows(bool ascending, SortKind kind);
    void removeRow(int row);
    // Empties every cell; the row and column counts stay.
    void clearCells();

    // Appends one row at the end with its texts (a fast path for rebuilds).
    void appendRow(const QStringList& texts);

    // The area of a cell in viewport coordinates (header cells in their header's).
    QRect cellRect(int row, int col) const;
    // The widget a click on that cell goes to (the viewport or a header's viewport).
    QWidget* cellWidget(int row, int col) const;

signals:
    // A click on a cell; the current cell is the clicked one.
    void cellClicked();

private:
    GridModel* m_model;
    int m_fixedRows;
    int m_fixedCols;
    double m_fontSize = 9;
    int m_row = 0;
    int m_col = 0;
};
