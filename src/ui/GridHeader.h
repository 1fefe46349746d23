#pragma once

#include <QHeaderView>

class GridModel;

// The fixed cells of a Grid shown as a header: the header row (horizontal) or fixed column 0
// (vertical). Paints every section flat on its cell colours with light grid lines, and reports
// clicks on a section itself instead of selecting rows or columns.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    GridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The grid line colour between fixed cells.
    static QColor lineColour();
    // Paints one fixed cell (also used for the corner cell).
    static void paintCell(QPainter* painter, const QRect& rect, const QString& text,
                          Qt::Alignment align, const QColor& back, const QColor& fore);
    // Horizontal room left and right of a cell's text: 3 pixels, scaled with the layout.
    static int textMargin();

signals:
    void sectionClickedByUser(int logicalIndex);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int m_pressed = -1;
};
