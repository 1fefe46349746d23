#pragma once

#include "store/RecordFile.h"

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
class FrmMain;
class GraphicalButton;
class Grid;
class MonthCalendar;
class Picture;
class Shape;

// The daily view: one day's records and totals per item, its chart in three modes, the rating
// of the day by how many different items were done, and the record entry.
class DailyView : public QObject
{
    Q_OBJECT
public:
    DailyView(FrmMain& host, QFrame* frame);
    ~DailyView() override;

    // READ_MENU's part for this view: the items of lstAct.
    void setMenuItems(const QStringList& items);
    // Selects the day in mtvmain without raising its click.
    void selectDate(const QDate& date);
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

    // Values of the last rebuild.
    float dayMaxCount() const { return m_dayMaxCount; }
    int kinds() const { return m_kinds; }
    const QString& selectedItem() const { return m_selectedItem; }

    // Controls, named as in the layout.
    QFrame* fraMain;
    Picture* imgNashi;
    Picture* imgkana;
    Picture* imgniko;
    Picture* imgwara;
    ColourLabel* lblMHyouka;
    std::array<Shape*, 7> shpLed; // shpLed(1) .. shpLed(7) at 0 .. 6
    Grid* msgDayTotal;
    Grid* msgDayList;
    GraphicalButton* cmdDay;
    GraphicalButton* cmdTotal;
    GraphicalButton* cmdJikan;
    Chart* mcrMain;
    MonthCalendar* mtvmain;
    ColourLabel* lblMenu;
    QListWidget* lstAct;
    ColourLabel* lblKaisuu;
    QLineEdit* txtTaiInp;
    GraphicalButton* cmdDn;
    GraphicalButton* cmdUp;
    GraphicalButton* cmdTaiHozon;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void mtvmain_DateClick(const QDate& date);
    void showRating(int kinds);
    void pressChartButton(GraphicalButton* pressed);
    void stepCount(double delta);
    QString displayDateText() const;

    FrmMain& m_host;
    QString m_selectedItem;
    float m_dayMaxCount = 0.0f;
    int m_kinds = 0;
};
