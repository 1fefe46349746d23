#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QWidget;

// Real mouse and key events, as a user makes them, through QTest.
namespace InputDriver {

// Lets posted events, zero timers and deferred deletions run.
void settle();

// A left click at the centre of the control's clickable area (a check box's box and text,
// a scroll area's viewport).
void click(QWidget* control);
void clickAt(QWidget* target, const QPoint& pos);

// Clicks the entry after scrolling it into view.
void pickEntry(QListWidget* list, QListWidgetItem* item);
// Opens the drop-down and clicks the entry. False when the drop-down did not take the click.
bool pickEntry(QComboBox* combo, int index);

// Clicks into the box, selects everything and types text over it (empty text: deletes it).
void typeInto(QWidget* clickTarget, QWidget* keyTarget, const QString& text);

// "Enter", "Up", ... and "Ctrl+" (or "Ctrl+Shift+", "Alt+") with a letter or one of those
// ("Ctrl+E", "Alt+Up"), which sets modifiers. Returns false for a name it does not know.
bool keyFromName(const QString& name, Qt::Key& key);
bool keyFromName(const QString& name, Qt::Key& key, Qt::KeyboardModifiers& modifiers);
QString keyNames();
// Presses and releases the key in the control, which takes the focus first if it has not.
void pressKey(QWidget* control, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Presses on one entry, moves with the button held and releases on another.
void dragEntry(QListWidget* list, QListWidgetItem* from, QListWidgetItem* to);

} // namespace InputDriver
