#pragma once

#include <QCalendarWidget>
#include <QDate>

class QLabel;
class QTableView;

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

    // The year and month shown in the title ("2008年3月").
    QString titleText() const;

signals:
    // The user clicked a day; it is already the selected date.
    void dateClicked(const QDate& date);

private:
    void updateTitle(int year, int month);
    QTableView* dayView() const;

    QLabel* m_title = nullptr;
};
