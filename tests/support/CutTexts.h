#pragma once

// The texts a part of the window draws in less room than they need, measured as the widgets
// draw them: the day cells of month calendars, the text of combo boxes, the cells and headers
// of grids. Each cut text is one line of its own, so that runs at different screens can be
// compared line by line.

#include "ui/Grid.h"
#include "ui/GridHeader.h"
#include "ui/GridText.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QTableView>

namespace CutTexts {

// "kind<TAB>control<TAB>where<TAB>text<TAB>needed<TAB>room": the part (calendar, datebox,
// header, cell, rows), the control's name, the cell, the text, and the pixels the text needs
// and has (widths; for "rows" the whole rows in view and the view's height).
inline QString line(const char* kind, const QObject& control, const QString& where,
                    const QString& text, qreal needed, int room)
{
    return QStringList{QString::fromLatin1(kind),       control.objectName(), where, text,
                       QString::number(needed, 'f', 1), QString::number(room)}
        .join(u'\t');
}

// The day names and day numbers of the calendar's page: Qt's calendar draws a text wider than
// its cell's room as "…".
inline QStringList calendar(const QCalendarWidget& calendar)
{
    QStringList cut;
    const auto* view = calendar.findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    if (!view || !view->isVisible())
        return cut;
    // The room Qt's item delegate keeps left and right of a text.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QAbstractItemModel* model = view->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetricsF metrics(font.isValid() ? font.value<QFont>() : view->font());
            // The cell less its grid line.
            const QRect cell = view->visualRect(index);
            const QString where = QStringLiteral("%1,%2").arg(r).arg(c);
            const int room = cell.width() - 2 * margin;
            if (metrics.horizontalAdvance(text) > room)
                cut << line("calendar", calendar, where, text, metrics.horizontalAdvance(text),
                            room);
        }
    }
    return cut;
}

// The text a combo box's field shows, against the room inside the field's margins.
inline QStringList comboBox(const QComboBox& box, const char* kind)
{
    const QLineEdit* field = box.lineEdit();
    if (!field || !box.isVisible())
        return {};
    // QLineEdit keeps 2 pixels left and right of its text inside its frame.
    const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                      nullptr, field)
                                        : 0;
    const QMargins margins = field->textMargins();
    const int room =
        field->contentsRect().width() - margins.left() - margins.right() - 2 * frame - 2 * 2;
    // It scrolls a text whose width, to a whole pixel, and the cursor's pixel do not fit.
    const qreal needed = QFontMetricsF(field->font()).horizontalAdvance(field->text());
    if (qRound(needed) + 1 > room)
        return {line(kind, box, QString(), field->text(), needed, room)};
    return {};
}

// The header row and the cells in view of a grid, as its painting fits them: a number is
// drawn smaller where it must, down to the grid's smallest size; any other text is cut at its
// cell's room. Also the number of whole rows in view ("rows").
inline QStringList grid(const Grid& grid)
{
    QStringList cut;
    if (!grid.isVisible())
        return cut;
    const auto cutAt = [&](int row, int col, const char* kind) {
        const QString text = grid.cellText(row, col);
        // A body cell less its grid line, as it is drawn.
        const QRect cell = grid.cellRect(row, col);
        if (text.isEmpty() || cell.isEmpty())
            return;
        const QFont font = row == 0 ? grid.horizontalHeader()->font() : grid.font();
        int room = cell.width() - 2 * GridHeader::textMargin();
        qreal needed = QFontMetricsF(font).horizontalAdvance(text);
        // The grid measures its texts to a whole pixel: less than half a pixel more than the
        // room is a glyph's edge of blank.
        if (qRound(needed) > room && (GridText::isNumber(text) || (row > 0 && grid.fitText()))) {
            room = cell.width() - 2 * GridText::FittedMargin;
            needed = QFontMetricsF(GridText::fitting(font, text, room)).horizontalAdvance(text);
        }
        if (qRound(needed) > room)
            cut << line(kind, grid, QStringLiteral("%1,%2").arg(row).arg(col), text, needed, room);
    };
    for (int c = 0; c < grid.cols(); ++c)
        cutAt(0, c, "header");
    const int rowHeight = std::max(grid.rowHeightPixels(), 1);
    const int inView = grid.viewport()->height() / rowHeight;
    for (int r = grid.topRow(); r < std::min(grid.rows(), grid.topRow() + inView); ++r) {
        for (int c = 0; c < grid.cols(); ++c)
            cutAt(r, c, "cell");
    }
    cut << line("rows", grid, QString(), QString(), std::min(inView, grid.rows() - 1),
                grid.viewport()->height());
    return cut;
}

} // namespace CutTexts
