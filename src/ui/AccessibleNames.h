#pragma once

#include <QList>
#include <QString>

class QWidget;

// Names for assistive technology (screen readers) of the controls a user operates, from one
// table by the controls' objectName: what the control holds or does, unique within its view
// (the toolbar and the menu bar count in every view). A control the table does not list gets
// no name, so that a test finds it, rather than one guessed from what stands near it.
namespace AccessibleNames {

// The controls below root (root included) that a user operates: buttons, boxes, lists,
// grids and calendars; not the parts of a list or a box (its headers, its text field).
QList<QWidget*> operable(QWidget* root);
// Whether w is one of them.
bool isOperable(const QWidget* w);

// The name the table gives a control of that objectName; empty for one it does not list.
QString of(const QString& objectName);

// Gives every control below root (root included) that the table lists its name, and the text
// field inside a combo box or a number box a name of its own. A combo box keeps its name on
// the accessibility bus too (Qt's own tells its text there).
void apply(QWidget* root);

} // namespace AccessibleNames
