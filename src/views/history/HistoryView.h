#pragma once

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVector>

class QFrame;
class Chart;
class FrmMain;
class GraphicalButton;
class Grid;

// The history view: every record, totals per item and per calendar day, and six charts.
class HistoryView : public QObject
{
    Q_OBJECT
public:
    HistoryView(FrmMain& host, QFrame* frame);
    ~HistoryView() override;

    void DSP_RENTAI();
    void INIT_RENTAI();
    QString helpText() const;

    void cmdDay2_Click();
    void cmdTotal2_Click();
    void cmdJikan2_Click();
    void cmdHigoto_Click();
    void cmdHigoto2_Click();
    void cmdHigoto3_Click();

    QFrame* fraRenTai;
    Grid* msgDayTotal2 = nullptr;
    Grid* msgDayList2 = nullptr;
    Grid* msgDayList3 = nullptr;
    Chart* mcrMain2 = nullptr;
    Chart* mcrMain3 = nullptr;
    GraphicalButton* cmdDay2 = nullptr;
    GraphicalButton* cmdTotal2 = nullptr;
    GraphicalButton* cmdJikan2 = nullptr;
    GraphicalButton* cmdHigoto = nullptr;
    GraphicalButton* cmdHigoto2 = nullptr;
    GraphicalButton* cmdHigoto3 = nullptr;

private:
    void buildControls();
    // Gives the pressed button its colour and every other chart button the button face.
    void pressChartButton(GraphicalButton* pressed, const QColor& colour);
    void showRecordSide(bool recordChart);
    void showDayTable(bool dayTable);
    // The record and item charts: one row per grid row, labels shortened.
    // The day-trend charts: emptied, then one unlabelled row per day.
    void fillDayTrend(int valueColumn);

    FrmMain& m_host;

    // Per-item tallies, window-level and refilled by every rebuild.
    QStringList ItemNames;
    QVector<int> ItemSets;
    QVector<qint64> ItemTotals;
    QVector<qint64> ItemMaxima;
    QVector<float> ItemAverages;
};
