#pragma once

#include "document/View.h"

#include <QVector>
#include <array>
#include <memory>

class QFrame;
class QLabel;
class Chart;
class ColourLabel;
class DiaryContext;
class Grid;

// The calendar view: the whole history as one row per month with each day coloured by its
// number of sets, the number of days in each colour band, a weekly list coloured the same way
// and the sets and count totals per weekday in two charts.
class CalendarView : public View
{
    Q_OBJECT
public:
    CalendarView(DiaryContext& diary, QFrame* frame);
    ~CalendarView() override;

    // Opening the view rebuilds the month calendar, then the weekly list and charts.
    void rebuild() override;
    QString helpText() const override;

private:
    // What the calendar shows of the records dated from StartDate to LastDate (the history):
    // the sets of every day, the weekday tallies and the day of the last of them in file order.
    // The grids draw their cells from it.
    struct History;

    // The month calendar and the band labels.
    void DSP_CALE();
    // The weekly list and the weekday charts.
    void DSP_CALE_W();

    void buildControls();
    // The history as the file holds it; empty when StartDate is empty (the file is not read
    // then).
    std::shared_ptr<const History> readHistory();
    void showMonths(const std::shared_ptr<const History>& history);
    void showWeeks(const std::shared_ptr<const History>& history);

    // Controls, named as in the layout.
    QFrame* fraCale;
    std::array<ColourLabel*, 7> lblHan{}; // lblHan(0) .. lblHan(6): the days in each band
    Grid* msgCale = nullptr;              // one row per month
    Grid* msgCale_w = nullptr;            // one row per week
    Chart* mcrKensu = nullptr;            // the sets per weekday
    Chart* mcrKingaku = nullptr;          // the count totals per weekday
    std::array<QFrame*, 2> Frame8{};      // the charts' captions
    std::array<QLabel*, 2> Label14{};     // their texts

    DiaryContext& m_diary;
};
