#pragma once

class QAbstractItemView;
class QModelIndex;
class QPainter;
class QPalette;
class QRect;

// The mark of the keyboard's place in a list, a grid or the calendar while it has the keyboard
// focus: a solid frame two pixels wide in the text colour with a line one pixel wide inside it
// in the background colour. One of the two stands out from any cell colour, on a light desktop
// and on a dark one; a cell that is only current, without the focus, has no such frame.
namespace FocusMark {

void paint(QPainter* painter, const QRect& cell, const QPalette& palette);
// Whether index is where the view's keyboard focus is: the view has the focus and index is its
// current one.
bool isAt(const QAbstractItemView* view, const QModelIndex& index);
// From now on the list's current entry is marked while the list has the focus.
void onList(QAbstractItemView* list);

} // namespace FocusMark
