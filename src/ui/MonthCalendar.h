#pragma once

#include <QCalendarWidget>
#include <QDate>
#include <functional>

class QSpinBox;
class QTableView;
class QToolButton;

// One month with one selected date; Sunday first, Japanese day names. The title "2008年3月"
// picks the year (a number box) and the month (a menu); the keys move the selected day (the
// arrows, Page Up/Down a month, Home today) and Enter or Space clicks it.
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

    // Where Home takes the selected day; without it Home does what Qt's calendar does.
    void setToday(std::function<QDate()> today);

signals:
    // The user clicked a day, or pressed Enter or Space on it; it is already the selected date.
    void dateClicked(const QDate& date);

protected:
    // The selected day carries the focus mark while the days have the keyboard focus.
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void colourWeekends();
    void updateTitle(int year, int month);
    void editYear();
    void yearEdited();
    QTableView* dayView() const;

    QToolButton* m_year = nullptr;
    QToolButton* m_month = nullptr;
    QSpinBox* m_yearBox = nullptr;
    std::function<QDate()> m_today;
};
