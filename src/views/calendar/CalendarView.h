#pragma once

#include "shell/View.h"

#include <QVector>
#include <array>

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

    // The month calendar and the band labels.
    void DSP_CALE();
    // The weekly list and the weekday charts.
    void DSP_CALE_W();

    // Controls, named as in the layout.
    QFrame* fraCale;
    std::array<ColourLabel*, 7> lblHan{}; // lblHan(0) .. lblHan(6)
    Grid* msgCale = nullptr;
    Grid* msgCale_w = nullptr;
    Chart* mcrKensu = nullptr;
    Chart* mcrKingaku = nullptr;
    std::array<QFrame*, 2> Frame8{};  // the charts' captions
    std::array<QLabel*, 2> Label14{}; // their texts

private:
    // A record of the history: its day number and count.
    struct Entry
    {
        qint64 day;
        float count;
    };

    void buildControls();
    // The records dated from StartDate to LastDate, in file order; none when StartDate is
    // empty (the file is not read then).
    QVector<Entry> readHistory();
    void showMonths(const QVector<Entry>& history);
    void showWeeks(const QVector<Entry>& history);

    DiaryContext& m_diary;
};
