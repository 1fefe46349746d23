#pragma once

#include <QCalendarWidget>
#include <QDate>

// One month with one selected date; Sunday first, Japanese day names.
class MonthCalendar : public QCalendarWidget
{
    Q_OBJECT
public:
    explicit MonthCalendar(QWidget* parent = nullptr);

    // Turns to the date's month and selects it, without raising dateClicked.
    void setSelected(const QDate& date);
    QDate selected() const { return selectedDate(); }

    // For driving a click: turns to the date's month and gives the widget and the point of
    // its day cell.
    QWidget* dayCellWidget();
    QPoint dayCellCentre(const QDate& date);

signals:
    // The user clicked a day; it is already the selected date.
    void dateClicked(const QDate& date);
};
