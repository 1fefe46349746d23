#include "GridModel.h"

#include "Colours.h"

#include <QApplication>
#include <QBrush>
#include <QPalette>
#include <algorithm>
#include <numeric>

GridModel::GridModel(int fixedRows, int fixedCols, QObject* parent)
    : QAbstractTableModel(parent), m_fixedRows(std::max(fixedRows, 0)),
      m_fixedCols(std::max(fixedCols, 0))
{
}

void GridModel::setRowSource(int count, std::function<QString(int, int)> text,
                             std::function<QColor(int, int)> back,
                             std::function<QColor(int, int)> fore)
{
    m_cells.resize(std::min<size_t>(m_cells.size(), size_t(m_fixedRows)));
    m_source = std::move(text);
    m_sourceBack = std::move(back);
    m_sourceFore = std::move(fore);
    m_sourceRows = std::max(count, 0);
    if (m_sourceRows == 0)
        dropSource();
    markShape();
}

void GridModel::dropSource()
{
    m_source = nullptr;
    m_sourceBack = nullptr;
    m_sourceFore = nullptr;
    m_sourceRows = 0;
}

QColor GridModel::sourceColour(int row, int col, bool fore) const
{
    const auto& colour = fore ? m_sourceFore : m_sourceBack;
    return colour ? colour(row, col) : QColor();
}

void GridModel::sourceCellChanged(int row, int col)
{
    if (isSourceRow(row) && col >= 0 && col < m_cols)
        markData(row, col);
}

void GridModel::sourceRowRemoved(int row)
{
    if (!isSourceRow(row))
        return;
    if (--m_sourceRows == 0)
        dropSource();
    markShape();
}

void GridModel::materialize()
{
    if (m_sourceRows == 0)
        return;
    const int first = static_cast<int>(m_cells.size());
    const int count = m_sourceRows;
    const auto source = std::move(m_source);
    const auto back = std::move(m_sourceBack);
    const auto fore = std::move(m_sourceFore);
    dropSource();
    m_cells.resize(first + count);
    for (int r = first; r < first + count; ++r) {
        Row& row = m_cells[r];
        row.cells.resize(m_cols);
        for (int c = 0; c < m_cols; ++c) {
            row.cells[c] = source(r, c);
            if (back)
                if (const QColor colour = back(r, c); colour.isValid())
                    row.back.emplace_back(c, colour);
            if (fore)
                if (const QColor colour = fore(r, c); colour.isValid())
                    row.fore.emplace_back(c, colour);
        }
    }
}

void GridModel::setRows(int count)
{
    count = std::max(count, m_fixedRows);
    if (count == rows())
        return;
    if (count <= static_cast<int>(m_cells.size()))
        dropSource();
    materialize();
    if (count < rows()) {
        m_cells.erase(m_cells.begin() + count, m_cells.end());
    } else {
        const int old = rows();
        m_cells.resize(count);
        for (int r = old; r < count; ++r)
            m_cells[r].cells.resize(m_cols);
    }
    markShape();
}

void GridModel::setCols(int count)
{
    count = std::max(count, m_fixedCols);
    if (count == m_cols)
        return;
    materialize();
    m_cols = count;
    for (Row& row : m_cells) {
        row.cells.resize(count);
        auto outside = [count](const std::pair<int, QColor>& p) { return p.first >= count; };
        std::erase_if(row.back, outside);
        std::erase_if(row.fore, outside);
    }
    markShape();
}

QString GridModel::text(int row, int col) const
{
    if (!contains(row, col))
        return QString();
    if (row >= static_cast<int>(m_cells.size()))
        return m_source(row, col);
    return m_cells[row].cells[col];
}

void GridModel::setText(int row, int col, const QString& text)
{
    if (!contains(row, col)) {
        qWarning("Grid: cell (%d, %d) outside %d x %d", row, col, rows(), m_cols);
        return;
    }
    materialize();
    QString& cell = m_cells[row].cells[col];
    if (cell == text && !cell.isNull())
        return;
    cell = text;
    markData(row, col);
}

void GridModel::appendRow(const QStringList& texts)
{
    materialize();
    Row row;
    row.cells.resize(m_cols);
    const int n = std::min<int>(texts.size(), m_cols);
    for (int c = 0; c < n; ++c)
        row.cells[c] = texts[c];
    m_cells.push_back(std::move(row));
    markShape();
}

void GridModel::removeRow(int row)
{
    if (row < m_fixedRows || row >= rows()) {
        qWarning("Grid: cannot remove row %d of %d", row, rows());
        return;
    }
    materialize();
    m_cells.erase(m_cells.begin() + row);
    markShape();
}

void GridModel::clearCells()
{
    materialize();
    for (Row& row : m_cells) {
        for (QString& cell : row.cells)
            cell.clear();
        row.back.clear();
        row.fore.clear();
    }
    m_headerFull.clear();
    if (!m_cells.empty() && m_cols > 0) {
        markData(0, 0);
        markData(rows() - 1, m_cols - 1);
    }
}

void GridModel::setHeaderFullText(int col, const QString& text)
{
    if (col < 0)
        return;
    if (col >= static_cast<int>(m_headerFull.size()))
        m_headerFull.resize(size_t(col) + 1);
    m_headerFull[size_t(col)] = text;
}

QString GridModel::headerFullText(int col) const
{
    return col >= 0 && col < static_cast<int>(m_headerFull.size()) ? m_headerFull[size_t(col)]
                                                                   : QString();
}

void GridModel::sortRows(int col, bool ascending, bool numeric)
{
    if (col < 0 || col >= m_cols || rows() - m_fixedRows < 2)
        return;
    materialize();
    const int first = m_fixedRows;
    const int n = rows() - first;
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), first);
    if (numeric) {
        std::vector<double> keys(rows());
        for (int r = first; r < rows(); ++r)
            keys[r] = m_cells[r].cells[col].toDouble(); // not a number: 0
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? keys[a] < keys[b] : keys[b] < keys[a];
        });
    } else {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const int cmp = QString::compare(m_cells[a].cells[col], m_cells[b].cells[col]);
            return ascending ? cmp < 0 : cmp > 0;
        });
    }
    std::vector<Row> sorted;
    sorted.reserve(rows());
    for (int r = 0; r < first; ++r)
        sorted.push_back(std::move(m_cells[r]));
    for (int r : order)
        sorted.push_back(std::move(m_cells[r]));
    m_cells = std::move(sorted);
    markShape();
}

QColor GridModel::findColour(const std::vector<std::pair<int, QColor>>& list, int col)
{
    for (const auto& [c, colour] : list)
        if (c == col)
            return colour;
    return QColor();
}

void GridModel::putColour(std::vector<std::pair<int, QColor>>& list, int col, const QColor& colour)
{
    for (auto& entry : list) {
        if (entry.first == col) {
            entry.second = colour;
            return;
        }
    }
    list.emplace_back(col, colour);
}

QColor GridModel::back(int row, int col) const
{
    if (!contains(row, col))
        return QColor();
    return row < static_cast<int>(m_cells.size()) ? findColour(m_cells[row].back, col)
                                                  : sourceColour(row, col, false);
}

QColor GridModel::fore(int row, int col) const
{
    if (!contains(row, col))
        return QColor();
    return row < static_cast<int>(m_cells.size()) ? findColour(m_cells[row].fore, col)
                                                  : sourceColour(row, col, true);
}

void GridModel::setBack(int row, int col, const QColor& colour)
{
    if (!contains(row, col))
        return;
    materialize();
    putColour(m_cells[row].back, col, colour);
    markData(row, col);
}

void GridModel::setFore(int row, int col, const QColor& colour)
{
    if (!contains(row, col))
        return;
    materialize();
    putColour(m_cells[row].fore, col, colour);
    markData(row, col);
}

static QString cellKey(int row, int col)
{
    return QString::number(row) + QLatin1Char(',') + QString::number(col);
}

QHash<QString, QColor> GridModel::colours(bool fore) const
{
    QHash<QString, QColor> result;
    for (int r = 0; r < static_cast<int>(m_cells.size()); ++r)
        for (const auto& [c, colour] : fore ? m_cells[r].fore : m_cells[r].back)
            result.insert(cellKey(r, c), colour);
    if (const auto& source = fore ? m_sourceFore : m_sourceBack) {
        for (int r = static_cast<int>(m_cells.size()); r < rows(); ++r) {
            for (int c = 0; c < m_cols; ++c) {
                if (const QColor colour = source(r, c); colour.isValid())
                    result.insert(cellKey(r, c), colour);
            }
        }
    }
    return result;
}

QHash<QString, QColor> GridModel::backColours() const
{
    return colours(false);
}

QHash<QString, QColor> GridModel::foreColours() const
{
    return colours(true);
}

static void putAlign(std::vector<int>& list, int col, int align)
{
    if (col < 0)
        return;
    if (col >= static_cast<int>(list.size()))
        list.resize(col + 1, GridModel::General);
    list[col] = align;
}

static int getAlign(const std::vector<int>& list, int col)
{
    return col >= 0 && col < static_cast<int>(list.size()) ? list[col] : GridModel::General;
}

void GridModel::setColAlignment(int col, int align)
{
    putAlign(m_colAlign, col, align);
    if (m_cols > 0 && !m_cells.empty()) {
        markData(0, std::min(col, m_cols - 1));
        markData(rows() - 1, std::min(col, m_cols - 1));
    }
}

void GridModel::setFixedAlignment(int col, int align)
{
    putAlign(m_fixedAlign, col, align);
    if (m_cols > 0 && !m_cells.empty()) {
        markData(0, std::min(col, m_cols - 1));
        markData(rows() - 1, std::min(col, m_cols - 1));
    }
}

int GridModel::colAlignment(int col) const
{
    return getAlign(m_colAlign, col);
}

int GridModel::fixedAlignment(int col) const
{
    return getAlign(m_fixedAlign, col);
}

Qt::Alignment GridModel::cellAlignment(int row, int col) const
{
    int align = General;
    if (isFixed(row, col))
        align = fixedAlignment(col);
    // Fixed cells follow the column's alignment until their own is set.
    if (align == General)
        align = colAlignment(col);
    switch (align) {
    case Left:
        return Qt::AlignLeft | Qt::AlignVCenter;
    case Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    default:
        break;
    }
    // General: numbers to the right, other text to the left.
    bool number = false;
    text(row, col).toDouble(&number);
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

void GridModel::setFixedForeColour(const QColor& colour)
{
    m_fixedFore = colour;
    if (!m_cells.empty() && m_cols > 0) {
        markData(0, 0);
        markData(rows() - 1, m_cols - 1);
    }
}

QColor GridModel::fixedForeColour() const
{
    const QPalette palette = QApplication::palette();
    if (!m_fixedFore.isValid())
        return palette.color(QPalette::ButtonText);
    // The colour a view names for the fixed cells stands on the desktop's button face: where
    // that face is dark (a dark desktop), a light text takes its place.
    const QColor face = palette.color(QPalette::Button);
    return Colours::contrast(m_fixedFore, face) >= 4.5 ? m_fixedFore : Colours::readableOn(face);
}

QColor GridModel::drawnBack(int row, int col) const
{
    const QColor own = back(row, col);
    if (own.isValid())
        return own;
    const QPalette palette = QApplication::palette();
    return palette.color(isFixed(row, col) ? QPalette::Button : QPalette::Base);
}

QColor GridModel::drawnFore(int row, int col) const
{
    const QColor own = fore(row, col);
    const QColor ownBack = back(row, col);
    // A pair of colours the view chose is drawn as chosen, the same on every desktop.
    if (own.isValid())
        return ownBack.isValid() ? own : Colours::keptReadable(own, drawnBack(row, col));
    const QColor desktop =
        isFixed(row, col) ? fixedForeColour() : QApplication::palette().color(QPalette::Text);
    // On a background the view chose the desktop's text stays only where it stands out: a
    // dark desktop's light grey on a white cell gives way to black.
    if (!ownBack.isValid() || Colours::contrast(desktop, ownBack) >= 4.5)
        return desktop;
    return Colours::readableOn(ownBack);
}

void GridModel::markShape()
{
    m_shapeDirty = true;
    m_dataDirty = false;
    postFlush();
}

void GridModel::markData(int row, int col)
{
    if (m_shapeDirty)
        return;
    if (!m_dataDirty) {
        m_dataDirty = true;
        m_dirtyTop = m_dirtyBottom = row;
        m_dirtyLeft = m_dirtyRight = col;
    } else {
        m_dirtyTop = std::min(m_dirtyTop, row);
        m_dirtyBottom = std::max(m_dirtyBottom, row);
        m_dirtyLeft = std::min(m_dirtyLeft, col);
        m_dirtyRight = std::max(m_dirtyRight, col);
    }
    postFlush();
}

void GridModel::postFlush()
{
    if (m_flushPosted)
        return;
    m_flushPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_flushPosted = false;
            flush();
        },
        Qt::QueuedConnection);
}

void GridModel::flush()
{
    if (m_shapeDirty) {
        beginResetModel();
        m_shownRows = rows();
        m_shownCols = m_cols;
        m_shapeDirty = false;
        m_dataDirty = false;
        endResetModel();
        return;
    }
    if (!m_dataDirty)
        return;
    m_dataDirty = false;
    const int hr = headerRows();
    const int hc = headerCols();
    const int top = std::max(m_dirtyTop - hr, 0);
    const int bottom = m_dirtyBottom - hr;
    const int left = std::max(m_dirtyLeft - hc, 0);
    const int right = m_dirtyRight - hc;
    if (bottom >= top && right >= left)
        emit dataChanged(index(top, left), index(bottom, right));
    if (m_dirtyTop < hr && right >= left)
        emit headerDataChanged(Qt::Horizontal, left, right);
    if (m_dirtyLeft < hc && bottom >= top)
        emit headerDataChanged(Qt::Vertical, top, bottom);
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_shownRows - headerRows(), 0);
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(m_shownCols - headerCols(), 0);
}

QVariant GridModel::cellData(int row, int col, int role) const
{
    // Between a change and the next flush the views may ask for cells that are gone.
    if (!contains(row, col))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return text(row, col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(cellAlignment(row, col));
    case Qt::BackgroundRole:
        if (isFixed(row, col) || back(row, col).isValid())
            return QBrush(drawnBack(row, col));
        return QVariant();
    case Qt::ForegroundRole:
        if (isFixed(row, col) || fore(row, col).isValid() || back(row, col).isValid())
            return QBrush(drawnFore(row, col));
        return QVariant();
    case Qt::ToolTipRole:
        if (row == 0 && !headerFullText(col).isEmpty())
            return headerFullText(col);
        return QVariant();
    default:
        return QVariant();
    }
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    return cellData(gridRow(index), gridCol(index), role);
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        if (headerRows() == 0)
            return QVariant();
        return cellData(0, section + headerCols(), role);
    }
    if (headerCols() == 0)
        return QVariant();
    return cellData(section + headerRows(), 0, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
