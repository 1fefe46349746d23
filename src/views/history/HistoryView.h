#pragma once

#include "calc/ChartRows.h"
#include "calc/DayTallies.h"
#include "calc/ItemTallies.h"
#include "document/View.h"
#include "store/DiaryRecord.h"

#include <QColor>
#include <QVector>

class QFrame;
class Chart;
class DiaryContext;
class GraphicalButton;
class Grid;

// The history view: every record, totals per item and per calendar day, and six charts.
class HistoryView : public View
{
    Q_OBJECT
public:
    HistoryView(DiaryContext& diary, QFrame* frame);
    ~HistoryView() override;

    // The history is rebuilt while the previous view is still shown.
    void rebuild() override { DSP_RENTAI(); }
    RebuildOrder rebuildOrder() const override { return RebuildOrder::WhileOthersShown; }
    QString helpText() const override;

protected:
    void left() override;

private:
    // The chart modes, one per chart button: three of the records beside the record list,
    // three of the days beside the day table.
    enum class ChartMode
    {
        Records,     // 時系列データ
        Items,       // 項目別トータル回数
        Hours,       // 時間別トータル回数
        DaySets,     // 日別推移 （セット数）
        DayTotals,   // 日別推移 （合計）
        DayAverages, // 日別推移 （平均）
    };

    void DSP_RENTAI();
    void INIT_RENTAI();

    void cmdDay2_Click();
    void cmdTotal2_Click();
    void cmdJikan2_Click();
    void cmdHigoto_Click();
    void cmdHigoto2_Click();
    void cmdHigoto3_Click();

    void buildControls();
    // Gives the mode's button its colour and every other chart button the button face.
    void setChartMode(ChartMode mode);
    void showRecordSide(bool recordChart);
    void showDayTable(bool dayTable);
    // The day-trend charts: emptied, then one unlabelled row per day.
    enum class DayValue
    {
        Sets,
        Totals,
        Averages,
    };
    void fillDayTrend(DayValue value);
    // The record chart selected and drawn from its rows.
    void showRecordChart(ChartRows::RecordRows& rows);

    // Controls, named as in the layout.
    QFrame* fraRenTai;            // the history view's frame
    Grid* msgDayTotal2 = nullptr; // the totals per item
    Grid* msgDayList2 = nullptr;  // every record
    Grid* msgDayList3 = nullptr;  // the day table, in msgDayList2's place
    Chart* mcrMain2 = nullptr;    // the item and hour charts
    Chart* mcrMain3 = nullptr;    // the record and day-trend charts
    GraphicalButton* cmdDay2 = nullptr;
    GraphicalButton* cmdTotal2 = nullptr;
    GraphicalButton* cmdJikan2 = nullptr;
    GraphicalButton* cmdHigoto = nullptr;  // the day-trend chart of sets
    GraphicalButton* cmdHigoto2 = nullptr; // of totals
    GraphicalButton* cmdHigoto3 = nullptr; // of averages

    DiaryContext& m_diary;
    ChartMode m_chartMode = ChartMode::Records;

    // What the last rebuild found: every record and the tallies per menu entry and per day.
    QVector<DiaryRecord> m_records;
    ItemTallies m_items;
    DayTallies m_days;
};
