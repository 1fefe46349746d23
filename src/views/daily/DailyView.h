#pragma once

#include "calc/ItemTallies.h"
#include "document/View.h"
#include "store/DiaryRecord.h"

#include <QDate>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <array>

class QFrame;
class QLineEdit;
class QListWidget;
class ColourLabel;
class Chart;
class DiaryContext;
class GraphicalButton;
class Grid;
class MonthCalendar;
class Picture;
class Shape;

// The daily view: one day's records and totals per item, its chart in three modes, the rating
// of the day by how many different items were done, and the record entry.
class DailyView : public View
{
    Q_OBJECT
public:
    DailyView(DiaryContext& diary, QFrame* frame);
    ~DailyView() override;

    // Start-up lays out the grids and rebuilds for DisplayDate; the count buttons are
    // disabled once the window is on screen.
    void startUp() override;
    void windowShown() override;
    // Returning to the view (cmdMain_Click) shows it as it was last rebuilt, unless the records
    // changed since: then it is rebuilt for DisplayDate.
    void rebuild() override;
    // Today shown and an item picked, the count box focused with the last count in it, as a
    // click on the item leaves it: the item of the latest record on the menu, else the
    // menu's first.
    void readyEntry();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chart modes, one per chart button.
    enum class ChartMode
    {
        Records, // 時系列データ
        Items,   // 項目別合計
        Hours,   // 時間別合計
    };

    void disableCountButtons();

    void INIT_DAYGRID();
    void DSP_MAIN();

    // The chart modes.
    void cmdDay_Click();
    void cmdTotal_Click();
    void cmdJikan_Click();

    // Record entry.
    void lstAct_Click();
    void cmdUp_Click();
    void cmdDn_Click();
    void cmdTaiHozon_Click();
    void txtTaiInp_KeyPress_Enter();

    void buildControls();
    // READ_MENU's part for this view: the items of lstAct.
    void fillMenu();
    // The daily view follows DisplayDate when another part of the program sets it.
    void showDisplayDate();
    void mtvmain_DateClick(const QDate& date);
    void showRating(int kinds);
    void setChartMode(ChartMode mode);
    void stepCount(double delta);
    QString displayDateText() const;

    // Controls, named as in the layout.
    QFrame* fraMain;
    // The face marks of the rating: no item, one, two, three or more kinds of items.
    Picture* imgNashi;
    Picture* imgkana;
    Picture* imgniko;
    Picture* imgwara;
    ColourLabel* lblMHyouka;      // the rating's text
    std::array<Shape*, 7> shpLed; // shpLed(1) .. shpLed(7) at 0 .. 6
    Grid* msgDayTotal;            // the day's totals per item
    Grid* msgDayList;             // the day's records
    GraphicalButton* cmdDay;
    GraphicalButton* cmdTotal;
    GraphicalButton* cmdJikan;
    Chart* mcrMain;
    MonthCalendar* mtvmain;
    ColourLabel* lblMenu;
    QListWidget* lstAct;
    ColourLabel* lblKaisuu;
    QLineEdit* txtTaiInp; // the count of the next record
    GraphicalButton* cmdDn;
    GraphicalButton* cmdUp;
    GraphicalButton* cmdTaiHozon; // saves the next record

    DiaryContext& m_diary;
    ChartMode m_chartMode = ChartMode::Records;
    // What the last rebuild found: the day's records and its tallies per menu entry.
    QVector<DiaryRecord> m_dayRecords;
    ItemTallies m_dayItems;
    QString m_selectedItem;
    float m_dayMaxCount = 0.0f;
    int m_kinds = 0;
    // A view changed "データ.txt" since the last rebuild.
    bool m_recordsChanged = false;
};
