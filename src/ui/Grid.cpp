#include "Grid.h"

#include "GridHeader.h"
#include "GridModel.h"
#include "ui/Colours.h"
#include "ui/FocusMark.h"
#include "ui/GridText.h"
#include "ui/LayoutFont.h"
#include "ui/Twips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontInfo>
#include <QHelpEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <algorithm>

namespace {

// The grid line colour given through the style rather than a style sheet, which would make
// every grid slower to build and to paint.
class GridLineStyle : public QProxyStyle
{
public:
    explicit GridLineStyle(QRgb colour) : m_colour(colour) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Table_GridLineColor)
            return int(m_colour);
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

private:
    QRgb m_colour;
};

QStyle* gridLineStyle(QRgb colour)
{
    static QHash<QRgb, QStyle*> styles;
    QStyle*& style = styles[colour];
    if (!style) {
        style = new GridLineStyle(colour);
        style->setParent(qApp); // goes with the application
    }
    return style;
}

// Paints a cell flat on its colours, clipped, and marks the view's current cell: with the
// focus mark while the grid has the keyboard focus, else with a thin dotted frame. A number, and in
// a grid that fits its texts every text, is drawn whole; another text wider than its cell is cut
// and shows whole in the cell's tool tip.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view) {}

    void setFitText(bool on) { m_fitText = on; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QVariant back = index.data(Qt::BackgroundRole);
        painter->fillRect(option.rect, back.isValid() ? back.value<QBrush>()
                                                      : option.palette.brush(QPalette::Base));
        // Under the text, which a short row's mark would otherwise cut into.
        const bool focused = FocusMark::isAt(m_view, index);
        if (focused)
            FocusMark::paint(painter, option.rect, option.palette);
        const QVariant fore = index.data(Qt::ForegroundRole);
        // A cell coloured without a text colour gets one that stands out from its colour.
        painter->setPen(fore.isValid()   ? fore.value<QBrush>().color()
                        : back.isValid() ? Colours::readableOn(back.value<QBrush>().color())
                                         : option.palette.color(QPalette::Text));
        const QVariant align = index.data(Qt::TextAlignmentRole);
        const QString text = index.data(Qt::DisplayRole).toString();
        QRect room = textRoom(option.rect);
        QFont font = option.font;
        if (fitsWhole(text) && width(font, text) > room.width()) {
            // The margins go first, then the size shrinks until the whole text shows.
            room = option.rect.adjusted(GridText::FittedMargin, 0, -GridText::FittedMargin, 0);
            font = GridText::fitting(font, text, room.width());
        }
        if (!text.isEmpty()) {
            painter->setFont(font);
            const Qt::Alignment alignment = align.value<Qt::Alignment>();
            if (m_fitText && font == option.font)
                drawFitted(painter, room, alignment, text);
            else
                painter->drawText(room, int(alignment) | Qt::TextSingleLine, text);
        }
        if (!focused && m_view->currentIndex() == index) {
            QPen pen(option.palette.color(QPalette::WindowText), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        const QString text = index.data(Qt::DisplayRole).toString();
        if (!text.isEmpty() && !fitsWhole(text) &&
            width(option.font, text) > textRoom(option.rect).width()) {
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
        QToolTip::hideText();
        event->ignore();
        return false;
    }

private:
    static QRect textRoom(const QRect& cell)
    {
        const int margin = GridHeader::textMargin();
        return cell.adjusted(margin, 0, -margin, 0);
    }
    bool fitsWhole(const QString& text) const { return m_fitText || GridText::isNumber(text); }

    // A text of a grid that fits its texts, laid out once per text and font and placed in its
    // room as drawText places a single line.
    void drawFitted(QPainter* painter, const QRect& room, Qt::Alignment alignment,
                    const QString& text) const
    {
        auto known = m_laidOut.find(text);
        if (known == m_laidOut.end()) {
            if (m_laidOut.size() >= MaxWidths)
                m_laidOut.clear();
            QStaticText laid(text);
            laid.setTextFormat(Qt::PlainText);
            laid.prepare(QTransform(), painter->font());
            known = m_laidOut.insert(text, laid);
        }
        const QSizeF size = known->size();
        qreal x = room.x();
        if (alignment & Qt::AlignRight)
            x = room.x() + room.width() - size.width();
        else if (alignment & Qt::AlignHCenter)
            x = room.x() + (room.width() - size.width()) / 2;
        const qreal y = room.y() + (room.height() - size.height()) / 2;
        painter->drawStaticText(QPointF(x, y), *known);
    }

    // The width of a text in the grid's font. A grid that fits its texts shows few distinct
    // ones (the numbers of a calendar): each is measured once per font.
    int width(const QFont& font, const QString& text) const
    {
        if (font != m_widthsFont) {
            m_widths.clear();
            m_laidOut.clear();
            m_widthsFont = font;
        }
        auto known = m_widths.constFind(text);
        if (known == m_widths.constEnd()) {
            if (m_widths.size() >= MaxWidths)
                m_widths.clear();
            known = m_widths.insert(text, QFontMetrics(font).horizontalAdvance(text));
        }
        return *known;
    }

    static constexpr qsizetype MaxWidths = 4096;
    QAbstractItemView* m_view;
    bool m_fitText = false;
    mutable QFont m_widthsFont;
    mutable QHash<QString, int> m_widths;
    mutable QHash<QString, QStaticText> m_laidOut;
};

// Fills the part of a view's viewport beyond its last row and column with the dark
// background.
void paintOutsideCells(QTableView* view)
{
    const QAbstractItemModel* model = view->model();
    const int rowsShown = model ? model->rowCount() : 0;
    const int colsShown = model ? model->columnCount() : 0;
    int right = 0;
    for (int c = colsShown - 1; c >= 0; --c) {
        if (!view->isColumnHidden(c)) {
            right = view->columnViewportPosition(c) + view->columnWidth(c);
            break;
        }
    }
    const int bottom =
        rowsShown > 0 ? view->rowViewportPosition(rowsShown - 1) + view->rowHeight(rowsShown - 1)
                      : 0;
    const QRect all = view->viewport()->rect();
    if (right >= all.width() && bottom >= all.height())
        return;
    QPainter painter(view->viewport());
    const QColor dark = QApplication::palette().color(QPalette::Dark);
    if (right < all.width())
        painter.fillRect(QRect(right, 0, all.width() - right, all.height()), dark);
    if (bottom < all.height())
        painter.fillRect(QRect(0, bottom, std::min(right, all.width()), all.height() - bottom),
                         dark);
}

// The fixed columns of a grid with more than one, drawn over the left of its body.
class FrozenColumns : public QTableView
{
public:
    explicit FrozenColumns(QTableView* owner) : QTableView(owner), m_owner(owner) {}

protected:
    // Scrolls as far as the grid it stands over, whose range ends with the last row at the
    // top; its own range (the last row at the bottom) would cut the grid's value short.
    void updateGeometries() override
    {
        {
            const QSignalBlocker blocker(verticalScrollBar());
            QTableView::updateGeometries();
        }
        const QScrollBar* own = m_owner->verticalScrollBar();
        verticalScrollBar()->setRange(own->minimum(), own->maximum());
        verticalScrollBar()->setValue(own->value());
        // The rows follow the value even when it did not change.
        verticalHeader()->setOffset(verticalScrollBar()->value());
        viewport()->update();
    }

    void paintEvent(QPaintEvent* event) override
    {
        QTableView::paintEvent(event);
        paintOutsideCells(this);
    }

private:
    QTableView* m_owner;
};

} // namespace

Grid::Grid(int fixedRows, int fixedCols, QWidget* parent)
    : QTableView(parent), m_model(new GridModel(fixedRows, fixedCols, this)),
      m_fixedRows(m_model->fixedRows()), m_fixedCols(m_model->fixedCols())
{
    // A new grid holds its header row and fixed columns (at least one column).
    m_model->setCols(std::max(m_fixedCols, 1));
    m_model->setRows(m_fixedRows);
    setHorizontalHeader(new GridHeader(Qt::Horizontal, this));
    setVerticalHeader(new GridHeader(Qt::Vertical, this));
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Rows scroll by whole rows with the first shown row at the top, also at the end (see
    // updateGeometries); sideways by pixels under frozen columns, else by whole columns.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(m_fixedCols >= 2 ? QAbstractItemView::ScrollPerPixel
                                             : QAbstractItemView::ScrollPerItem);
    horizontalHeader()->setVisible(m_model->headerRows() == 1);
    verticalHeader()->setVisible(m_model->headerCols() == 1);
    setStyle(gridLineStyle(qRgb(128, 128, 128)));

    auto* hh = static_cast<GridHeader*>(horizontalHeader());
    auto* vh = static_cast<GridHeader*>(verticalHeader());
    connect(hh, &GridHeader::sectionClickedByUser, this,
            [this](int section) { clickedFixedRow(section + m_model->headerCols()); });
    connect(vh, &GridHeader::sectionClickedByUser, this,
            [this](int section) { clickedFixedCol(section + m_model->headerRows()); });
    connect(this, &QAbstractItemView::clicked, this, &Grid::clickedIndex);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (m_syncingCurrent || !current.isValid())
                    return;
                m_row = m_model->gridRow(current);
                m_col = m_model->gridCol(current);
            });
    if (m_model->headerCols() == 1 && m_model->headerRows() == 1) {
        for (QAbstractButton* button :
             findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
            m_corner = button;
            button->installEventFilter(this);
        }
    }

    if (m_fixedCols >= 2) {
        m_frozen = new FrozenColumns(this);
        m_frozen->setHorizontalHeader(new GridHeader(Qt::Horizontal, m_frozen));
        m_frozen->setModel(m_model);
        QItemSelectionModel* own = m_frozen->selectionModel();
        m_frozen->setSelectionModel(selectionModel());
        delete own;
        m_frozen->setItemDelegate(new GridDelegate(m_frozen));
        m_frozen->verticalHeader()->hide();
        m_frozen->horizontalHeader()->setVisible(m_model->headerRows() == 1);
        m_frozen->setFocusPolicy(Qt::NoFocus);
        m_frozen->setAutoScroll(false);
        m_frozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_frozen->setSelectionMode(QAbstractItemView::NoSelection);
        m_frozen->setWordWrap(false);
        m_frozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setStyle(gridLineStyle(qRgb(192, 192, 192)));
        viewport()->stackUnder(m_frozen);
        connect(static_cast<GridHeader*>(m_frozen->horizontalHeader()),
                &GridHeader::sectionClickedByUser, this,
                [this](int section) { clickedFixedRow(section); });
        connect(m_frozen, &QAbstractItemView::clicked, this, &Grid::clickedIndex);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        m_frozen->show();
    }

    connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
            [this] { m_pendingTop = -1; });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this](int value) {
        // Dragging or showing a cell may stop between rows: move on to the next whole row.
        const int h = std::max(m_rowHeight, 1);
        if (!m_inGeometries && value % h != 0)
            verticalScrollBar()->setValue(
                std::min((value / h + 1) * h, verticalScrollBar()->maximum()));
    });
    // After the views' own handlers (the frozen view's header resets with the model too).
    connect(m_model, &QAbstractItemModel::modelReset, this, &Grid::afterReset);
    applyFont();
}

Grid::~Grid() = default;

void Grid::layoutNow() const
{
    auto* self = const_cast<Grid*>(this);
    m_model->flush();
    self->executeDelayedItemsLayout();
    self->updateGeometries();
}

void Grid::setRows(int count)
{
    const int old = rows();
    m_model->setRows(count);
    if (m_row >= rows())
        m_row = rows() - 1;
    if (rows() < old)
        clampScrollAfterShrink();
    renewRowHeaders(old);
}

void Grid::renewRowHeaders(int old)
{
    // A header keeps room for every row it was ever sized for, some bytes a row: after a long
    // list is let go, new headers take the place of the old ones, so that a grid left with a
    // few rows does not hold megabytes for rows it no longer has.
    constexpr int ManyRows = 10000;
    if (old < ManyRows || rows() * 8 > old)
        return;
    m_model->flush();
    const bool shown = !verticalHeader()->isHidden();
    auto* vh = new GridHeader(Qt::Vertical, this);
    setVerticalHeader(vh); // the old one goes
    vh->setVisible(shown);
    connect(vh, &GridHeader::sectionClickedByUser, this,
            [this](int section) { clickedFixedCol(section + m_model->headerRows()); });
    if (m_frozen) {
        auto* fh = new QHeaderView(Qt::Vertical, m_frozen);
        m_frozen->setVerticalHeader(fh);
        fh->hide();
    }
    applyFont();
    applyWidths();
}

int Grid::rows() const
{
    return m_model->rows();
}

void Grid::setCols(int count)
{
    m_model->setCols(count);
    if (m_col >= cols())
        m_col = std::max(cols() - 1, 0);
}

int Grid::cols() const
{
    return m_model->cols();
}

void Grid::setFontSize(double points)
{
    m_fontSize = points;
    applyFont();
}

void Grid::applyFont()
{
    const QFont f = LayoutFont::proportional(m_fontSize);
    setFont(f);
    horizontalHeader()->setFont(f);
    verticalHeader()->setFont(f);
    // Rows as high as the font's em plus a little room, as the layout's grids were drawn; on a
    // window scaled down, the row of the layout's size scaled alike, so that as many rows show.
    QFont laidOut = f;
    laidOut.setPointSizeF(m_fontSize);
    m_rowHeight = LayoutFont::scaledPixels(QFontInfo(laidOut).pixelSize() + 3);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    horizontalHeader()->setFixedHeight(m_rowHeight);
    if (m_frozen) {
        m_frozen->setFont(f);
        m_frozen->horizontalHeader()->setFont(f);
        m_frozen->verticalHeader()->setMinimumSectionSize(0);
        m_frozen->verticalHeader()->setDefaultSectionSize(m_rowHeight);
        m_frozen->horizontalHeader()->setFixedHeight(m_rowHeight);
        updateFrozenGeometry();
    }
}

void Grid::setColWidth(int col, int twips)
{
    if (col < 0)
        return;
    if (col >= static_cast<int>(m_widths.size()))
        m_widths.resize(col + 1, DefaultColWidth);
    m_widths[col] = std::max(twips, 0);
    applyWidth(col);
    updateFrozenGeometry();
}

int Grid::colWidth(int col) const
{
    if (col >= 0 && col < static_cast<int>(m_widths.size()))
        return m_widths[col];
    return DefaultColWidth;
}

void Grid::applyWidth(int col)
{
    const int px = Twips::toPixels(colWidth(col));
    const int hc = m_model->headerCols();
    if (col < hc) {
        verticalHeader()->setFixedWidth(px);
        return;
    }
    if (col - hc < horizontalHeader()->count())
        horizontalHeader()->resizeSection(col - hc, px);
    if (m_frozen && col < m_frozen->horizontalHeader()->count())
        m_frozen->horizontalHeader()->resizeSection(col, px);
}

void Grid::applyWidths()
{
    for (int c = 0; c < cols(); ++c)
        applyWidth(c);
    updateFrozenGeometry();
}

void Grid::setColAlignment(int col, Align align)
{
    m_model->setColAlignment(col, static_cast<int>(align));
}

void Grid::setFixedAlignment(int col, Align align)
{
    m_model->setFixedAlignment(col, static_cast<int>(align));
}

int Grid::colAlignment(int col) const
{
    return m_model->colAlignment(col);
}

int Grid::fixedAlignment(int col) const
{
    return m_model->fixedAlignment(col);
}

void Grid::select(int row, int col)
{
    if (!m_model->contains(row, col)) {
        qWarning("Grid: cannot select (%d, %d) of %d x %d", row, col, rows(), cols());
        return;
    }
    m_row = row;
    m_col = col;
    // During a fill the views catch up at the next flush (afterReset).
    if (!m_model->isShapeDirty())
        applyCurrent();
}

void Grid::applyCurrent()
{
    const int hr = m_model->headerRows();
    const int hc = m_model->headerCols();
    QModelIndex index;
    // Fixed cells can be current for the operations but are not marked in the views.
    if (m_row >= std::max(hr, m_fixedRows) && m_col >= std::max(hc, m_fixedCols) &&
        m_model->contains(m_row, m_col))
        index = m_model->index(m_row - hr, m_col - hc);
    if (selectionModel()->currentIndex() == index)
        return;
    // Moving the current cell from code does not scroll, as with the layout's grids.
    m_syncingCurrent = true;
    const bool scroll = hasAutoScroll();
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    setAutoScroll(scroll);
    m_syncingCurrent = false;
}

void Grid::setText(const QString& text)
{
    m_model->setText(m_row, m_col, text);
}

QString Grid::text() const
{
    return m_model->text(m_row, m_col);
}

void Grid::setCellBack(const QColor& colour)
{
    m_model->setBack(m_row, m_col, colour);
}

void Grid::setCellFore(const QColor& colour)
{
    m_model->setFore(m_row, m_col, colour);
}

void Grid::setCellText(int row, int col, const QString& text)
{
    m_model->setText(row, col, text);
}

QString Grid::cellText(int row, int col) const
{
    return m_model->text(row, col);
}

QHash<QString, QColor> Grid::setBackColours() const
{
    return m_model->backColours();
}

QHash<QString, QColor> Grid::setForeColours() const
{
    return m_model->foreColours();
}

void Grid::setFixedForeColour(const QColor& colour)
{
    m_model->setFixedForeColour(colour);
}

QColor Grid::fixedForeColour() const
{
    return m_model->fixedForeColour();
}

void Grid::setBackColour(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base,
                 colour.isValid() ? colour : QApplication::palette().color(QPalette::Base));
    // The cells' text stands out from the colour set, also where the desktop's text is light.
    pal.setColor(QPalette::Text, colour.isValid() ? Colours::readableOn(colour)
                                                  : QApplication::palette().color(QPalette::Text));
    setPalette(pal);
}

QColor Grid::backColour() const
{
    return palette().color(QPalette::Base);
}

void Grid::setFitText(bool on)
{
    m_fitText = on;
    static_cast<GridDelegate*>(itemDelegate())->setFitText(on);
    if (m_frozen)
        static_cast<GridDelegate*>(m_frozen->itemDelegate())->setFitText(on);
    viewport()->update();
}

void Grid::setTopRow(int row)
{
    layoutNow();
    applyTop(row);
    // A hidden grid does not know its final size yet: scroll again when it is shown.
    m_pendingTop = isVisible() ? -1 : row;
}

void Grid::applyTop(int row)
{
    const int dataRows = m_model->rowCount();
    if (dataRows == 0)
        return;
    const int index = std::clamp(row - m_model->headerRows(), 0, dataRows - 1);
    // The row asked for becomes the top one even in a grid whose rows all fit: the range
    // reaches it from now on.
    m_reach = index;
    if (index * m_rowHeight > verticalScrollBar()->maximum())
        updateGeometries();
    verticalScrollBar()->setValue(index * m_rowHeight);
}

int Grid::topRow() const
{
    layoutNow();
    return m_fixedRows + std::max(verticalScrollBar()->value(), 0) / std::max(m_rowHeight, 1);
}

void Grid::clampScrollAfterShrink()
{
    // The views see the new row count only at the next flush; until then keep the first
    // shown row where it would be for the new count, so a grid emptied and refilled before
    // that flush starts at its top again.
    m_pendingTop = -1;
    m_reach = std::min(m_reach, std::max(rows() - m_model->headerRows() - 1, 0));
    const int maxTop = maxTopIndex() * m_rowHeight;
    if (verticalScrollBar()->value() > maxTop)
        verticalScrollBar()->setValue(maxTop);
}

void Grid::sortRows(bool ascending, SortKind kind)
{
    m_model->sortRows(m_col, ascending, kind == SortKind::Number);
}

void Grid::removeRow(int row)
{
    const int old = rows();
    m_model->removeRow(row);
    if (rows() == old)
        return;
    if (m_row >= rows())
        m_row = rows() - 1;
    clampScrollAfterShrink();
}

void Grid::clearCells()
{
    m_model->clearCells();
}

void Grid::setHeaderFullText(int col, const QString& text)
{
    m_model->setHeaderFullText(col, text);
}

QString Grid::headerFullText(int col) const
{
    return m_model->headerFullText(col);
}

void Grid::appendRow(const QStringList& texts)
{
    m_model->appendRow(texts);
}

void Grid::setRowSource(int count, std::function<QString(int, int)> text)
{
    setRowSource(count, std::move(text), nullptr, nullptr);
}

void Grid::setRowSource(int count, std::function<QString(int, int)> text,
                        std::function<QColor(int, int)> back, std::function<QColor(int, int)> fore)
{
    const int old = rows();
    m_model->setRowSource(count, std::move(text), std::move(back), std::move(fore));
    if (m_row >= rows())
        m_row = rows() - 1;
    if (rows() < old)
        clampScrollAfterShrink();
    renewRowHeaders(old);
}

void Grid::sourceCellChanged(int row, int col)
{
    m_model->sourceCellChanged(row, col);
}

bool Grid::isSourceRow(int row) const
{
    return m_model->isSourceRow(row);
}

void Grid::sourceRowRemoved(int row)
{
    const int old = rows();
    m_model->sourceRowRemoved(row);
    if (rows() == old)
        return;
    if (m_row >= rows())
        m_row = rows() - 1;
    clampScrollAfterShrink();
}

QRect Grid::cellRect(int row, int col) const
{
    layoutNow();
    if (!m_model->contains(row, col))
        return QRect();
    const int hr = m_model->headerRows();
    const int hc = m_model->headerCols();
    if (row < hr && col < hc)
        return m_corner ? m_corner->rect() : QRect();
    if (m_frozen && col < m_fixedCols) {
        if (row < hr) {
            const QHeaderView* h = m_frozen->horizontalHeader();
            return QRect(h->sectionViewportPosition(col), 0, h->sectionSize(col), h->height());
        }
        return m_frozen->visualRect(m_model->index(row - hr, col));
    }
    if (row < hr) {
        const QHeaderView* h = horizontalHeader();
        return QRect(h->sectionViewportPosition(col - hc), 0, h->sectionSize(col - hc),
                     h->height());
    }
    if (col < hc) {
        const QHeaderView* h = verticalHeader();
        return QRect(0, h->sectionViewportPosition(row - hr), h->width(), h->sectionSize(row - hr));
    }
    return visualRect(m_model->index(row - hr, col - hc));
}

QWidget* Grid::cellWidget(int row, int col) const
{
    layoutNow();
    const int hr = m_model->headerRows();
    const int hc = m_model->headerCols();
    if (row < hr && col < hc)
        return m_corner;
    if (m_frozen && col < m_fixedCols)
        return row < hr ? m_frozen->horizontalHeader()->viewport() : m_frozen->viewport();
    if (row < hr)
        return horizontalHeader()->viewport();
    if (col < hc)
        return verticalHeader()->viewport();
    return viewport();
}

void Grid::scrollToCell(int row, int col)
{
    layoutNow();
    m_pendingTop = -1;
    if (!m_model->contains(row, col) || m_model->rowCount() == 0 || m_model->columnCount() == 0)
        return;
    const int hr = m_model->headerRows();
    const int hc = m_model->headerCols();
    // Fixed rows and columns are always in view: keep that direction as it is.
    const int modelRow = row >= hr ? row - hr : -1;
    const int modelCol = col >= std::max(hc, m_fixedCols) ? col - hc : -1;
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    scrollTo(m_model->index(std::max(modelRow, 0), std::max(modelCol, 0)), EnsureVisible);
    if (modelRow < 0)
        verticalScrollBar()->setValue(y);
    if (modelCol < 0)
        horizontalScrollBar()->setValue(x);
}

void Grid::afterReset()
{
    // A reset forgets the section sizes and hidden columns.
    applyWidths();
    if (m_frozen) {
        for (int c = 0; c < cols(); ++c)
            m_frozen->setColumnHidden(c, c >= m_fixedCols);
        updateFrozenGeometry();
    }
    applyCurrent();
}

void Grid::clickedIndex(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const int row = m_model->gridRow(index);
    const int col = m_model->gridCol(index);
    if (col < m_fixedCols) {
        clickedFixedCol(row);
        return;
    }
    m_row = row;
    m_col = col;
    applyCurrent();
    emit cellClicked();
}

void Grid::clickedFixedRow(int col)
{
    m_row = rows() > m_fixedRows ? m_fixedRows : 0;
    m_col = col;
    applyCurrent();
    emit cellClicked();
}

void Grid::clickedFixedCol(int row)
{
    m_row = row;
    m_col = cols() > m_fixedCols ? m_fixedCols : 0;
    applyCurrent();
    emit cellClicked();
}

bool Grid::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::Show:
    case QEvent::Polish:
        m_model->flush();
        break;
    default:
        break;
    }
    return QTableView::event(event);
}

bool Grid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter painter(m_corner);
        painter.setFont(font());
        GridHeader::paintCell(&painter, m_corner->rect(), m_model->text(0, 0),
                              m_model->cellAlignment(0, 0), m_model->drawnBack(0, 0),
                              m_model->drawnFore(0, 0));
        return true;
    }
    if (watched == m_corner &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
         event->type() == QEvent::MouseButtonDblClick))
        return true;
    return QTableView::eventFilter(watched, event);
}

void Grid::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (m_pendingTop >= 0) {
        layoutNow();
        applyTop(m_pendingTop);
        m_pendingTop = -1;
    }
}

void Grid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenGeometry();
}

int Grid::maxTopIndex() const
{
    const int dataRows = rows() - m_model->headerRows();
    const int longer = dataRows > rowsInView() ? dataRows - 1 : 0;
    return std::max(longer, std::min(m_reach, std::max(dataRows - 1, 0)));
}

int Grid::rowsInView() const
{
    return std::max(1, viewport()->height() / std::max(m_rowHeight, 1));
}

void Grid::updateGeometries()
{
    QScrollBar* bar = verticalScrollBar();
    const int before = bar->value();
    m_inGeometries = true;
    QTableView::updateGeometries();
    m_inGeometries = false;
    // Scroll in whole rows. A grid longer than its view scrolls until its last row is the top
    // one shown (the views bring the newest row to the top that way); a grid that fits
    // scrolls only as far as setTopRow took it.
    const int fit = rowsInView();
    const int maxTop = maxTopIndex();
    bar->setRange(0, maxTop * m_rowHeight);
    bar->setSingleStep(m_rowHeight);
    bar->setPageStep(fit * m_rowHeight);
    // Qt's own range may have cut the value short of ours.
    bar->setValue(std::min(before, bar->maximum()));
    if (m_frozen) {
        QScrollBar* frozenBar = m_frozen->verticalScrollBar();
        frozenBar->setRange(0, maxTop * m_rowHeight);
        frozenBar->setSingleStep(m_rowHeight);
        frozenBar->setPageStep(fit * m_rowHeight);
    }
    updateFrozenGeometry();
}

void Grid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    paintOutsideCells(this);
}

void Grid::updateFrozenGeometry()
{
    if (!m_frozen)
        return;
    int width = 0;
    for (int c = 0; c < std::min(m_fixedCols, cols()); ++c)
        width += Twips::toPixels(colWidth(c));
    const int headerHeight = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height();
    m_frozen->setGeometry(frameWidth(), frameWidth(), std::min(width, viewport()->width()),
                          viewport()->height() + headerHeight);
}
