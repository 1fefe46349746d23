#pragma once

#include "calc/YearDays.h"
#include "store/RestFile.h"

#include <QStringList>
#include <QWidget>
#include <array>

class ColourLabel;
class DiaryContext;
class QComboBox;
class QLabel;
class QPushButton;
class YearSquares;

// 一年の記録, a page of the streaks window: a year of days as squares (YearSquares) for the
// whole diary or one item, coloured by the day's sets in the calendar view's bands, rest days
// struck through and today outlined. ◀ and ▶ (PageUp and PageDown on the squares) turn the year;
// the day the keyboard is on is told below the squares, its records in the tool tip.
class YearPage : public QWidget
{
    Q_OBJECT
public:
    YearPage(DiaryContext& diary, QWidget* parent);

    // The menu's items to choose from and the rest days as they are now: the year and the
    // item shown stay (an item gone from the menu gives the whole diary), today moves on.
    void refresh(const QStringList& items, const RestList& rest);
    // The year holding that day shown, the keyboard on it.
    void showDay(const QDate& day);
    int year() const { return m_days.year; }
    const YearDays& days() const { return m_days; }

    // The lines of a square's tool tip: its day, its records, their count and total.
    QString tipOf(int index) const;
    // The day the keyboard is on in one line (lblYearDay).
    QString dayLine(int index) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void showYear(int year, const QDate& current);
    void turn(int step);
    void fill();
    void showCurrent();
    QString item() const;

    DiaryContext& m_diary;
    QComboBox* cboYearItem = nullptr;
    QPushButton* cmdYearPrev = nullptr;
    QLabel* lblYear = nullptr;
    QPushButton* cmdYearNext = nullptr;
    YearSquares* picYear = nullptr;
    QLabel* lblYearDay = nullptr;
    std::array<ColourLabel*, 7> lblYearBand{};
    QLabel* lblYearMarks = nullptr;

    RestList m_rest;
    YearDays m_days;
    qint64 m_today = 0;
};
