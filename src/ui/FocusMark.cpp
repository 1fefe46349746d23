#include "ui/FocusMark.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace FocusMark {
namespace {

class ListDelegate : public QStyledItemDelegate
{
public:
    explicit ListDelegate(QAbstractItemView* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The style's own focus frame is faint or, in some styles, drawn only after Tab: the
        // mark takes its place.
        QStyleOptionViewItem plain = option;
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (isAt(m_list, index))
            FocusMark::paint(painter, option.rect, option.palette);
    }

private:
    QAbstractItemView* m_list;
};

} // namespace

void paint(QPainter* painter, const QRect& cell, const QPalette& palette)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    QPen outer(palette.color(QPalette::Text), 2);
    outer.setJoinStyle(Qt::MiterJoin);
    painter->setPen(outer);
    // A pen two pixels wide covers the rectangle's line and the pixel after it.
    painter->drawRect(QRectF(cell).adjusted(1, 1, -1, -1));
    painter->setPen(QPen(palette.color(QPalette::Base), 1));
    painter->drawRect(cell.adjusted(2, 2, -3, -3));
    painter->restore();
}

bool isAt(const QAbstractItemView* view, const QModelIndex& index)
{
    return view && index.isValid() && view->hasFocus() && view->currentIndex() == index;
}

void onList(QAbstractItemView* list)
{
    list->setItemDelegate(new ListDelegate(list));
}

} // namespace FocusMark
