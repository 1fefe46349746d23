#pragma once

#include <QAccessibleWidget>

class QComboBox;

// The accessible interfaces the program gives Qt's widgets where Qt's own would mislead a
// screen reader.
namespace AccessibleFaces {

// Makes every combo box and month calendar of the program answer through these from now on.
void install();

} // namespace AccessibleFaces

// The accessible face of a combo box that tells the name the program gave it. Qt's own, on
// this platform, tells the box's text as its name (a date box reads as 「2004/10/23」); this
// one tells the name, and the text as the box's value, with the same children (the drop-down
// list, then the text field of an editable box) and the same action (opening the list).
class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QWidget* box);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    QStringList actionNames() const override;
    QString localizedActionDescription(const QString& action) const override;
    void doAction(const QString& action) override;
    QStringList keyBindingsForAction(const QString& action) const override;

private:
    QComboBox* box() const;
};

// A month calendar's face: a group of its own widgets, the title bar's buttons and the table
// of days. Qt's face of a calendar has Qt's own title bar, which this calendar hides, and the
// days: the month and year buttons would be out of a screen reader's reach.
class CalendarAccessible : public QAccessibleWidget
{
public:
    explicit CalendarAccessible(QWidget* calendar);
};
