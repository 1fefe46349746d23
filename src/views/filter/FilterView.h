#pragma once

#include "calc/ItemTallies.h"
#include "document/View.h"
#include "store/DiaryRecord.h"
#include "views/filter/FilterSelection.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QStringListModel;
class Chart;
class ColourLabel;
class DiaryContext;
class GraphicalButton;
class Grid;

// The filter view: the records narrowed by item or search word, weekday and period, the
// totals per menu item of what is listed, and three charts of it.
class FilterView : public View
{
    Q_OBJECT
public:
    FilterView(DiaryContext& diary, QFrame* frame);
    ~FilterView() override;

    // Opening: every record listed, then every condition back to "全部".
    void rebuild() override;
    QString helpText() const override;

protected:
    void left() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chart modes, one per chart button.
    enum class ChartMode
    {
        Records, // 時系列
        Items,   // 項目別
        Hours,   // 時間別
    };
    // The period group's choices: "全部", the eight period buttons in the order of their
    // names (cmdKikan1 .. cmdKikan8), "任意".
    enum class Period
    {
        None,
        All,
        Kikan1,
        Kikan2,
        Kikan3,
        Kikan4,
        Kikan5,
        Kikan6,
        Kikan7,
        Kikan8,
        Free,
    };

    void INIT_BUNSEKI();
    void DSP_TAIJYU();
    void SEL_TAIJYU();
    void SEL_KIKAN();
    void SEL_KEY();
    void SEL_WEEK();
    void SEL_KEYWEEK();
    void CLR_KIKAN();

    // Item and search word.
    void cmdAllact_Click();
    void lstAct2_Click();
    void txtKey_GotFocus();
    void txtKey_KeyPress_Enter();
    void cmdKensaku_Click();
    // Weekday.
    void cmdAllWeek_Click();
    void cmdWeek_Click(int index);
    // Period.
    void cmdAllDay_Click();
    void cmdKikan_Click(Period period);
    void cmdKikanF_Click();
    // Charts.
    void cmdDay3_Click();
    void cmdTotal3_Click();
    void cmdJikan3_Click();

    // The period button's days before today for the first day.
    static int periodDays(Period period);

    void buildControls();
    // READ_MENU's part for this view: the items of lstAct2.
    void fillMenu();
    // The conditions as the controls hold them.
    FilterSelection::Conditions conditions() const;
    // The pass common to DSP_TAIJYU and the four selections.
    void runPass(FilterSelection::Pass pass);
    void redrawChart();
    // Every record of "データ.txt" as it stands.
    QVector<DiaryRecord> fileRecords();
    // Both boxes offer m_dates.
    void setBoxText(QComboBox* box, const QString& text);
    // A period typed by hand into either box, read as a date: false, after a warning naming
    // it, when a text is no date.
    bool readTypedPeriod();
    // Widens the totals column when the widest total needs it.
    void fitTotals(const QString& widest);

    // A condition change runs with the frame hidden; nothing of that shows: no paint comes
    // between hiding and showing, the focus stays where it was and a message the pass has
    // for the user waits until the frame is back.
    void hideForPass();
    void showAfterPass();

    void setChartMode(ChartMode mode);
    void markItemGroup(bool all);
    void markWeekdayGroup(int weekdayFilter);
    void markPeriodGroup(Period period);
    GraphicalButton* periodButton(Period period) const;
    QString todayText() const;

    // Controls, named as in the layout.
    QFrame* fraTaijyu;           // the filter view's frame
    Grid* msgBunseki = nullptr;  // the records the conditions let through
    Grid* msgBunseki2 = nullptr; // their totals per menu item
    GraphicalButton* cmdDay3 = nullptr;
    GraphicalButton* cmdTotal3 = nullptr;
    GraphicalButton* cmdJikan3 = nullptr;
    Chart* mcrBunseki = nullptr;  // the record chart
    Chart* mcrBunseki2 = nullptr; // the item and hour charts
    // The group captions: Label7(0) "項目指定", Label7(1) "期間指定", Label7(2) "曜日指定".
    std::array<ColourLabel*, 3> Label7{};
    GraphicalButton* cmdAllact = nullptr;
    QListWidget* lstAct2 = nullptr;
    QLineEdit* txtKey = nullptr; // the item or search word
    GraphicalButton* cmdAllWeek = nullptr;
    std::array<GraphicalButton*, 7> cmdWeek{}; // cmdWeek(0) "日" .. cmdWeek(6) "土"
    GraphicalButton* cmdAllDay = nullptr;
    std::array<GraphicalButton*, 8> cmdKikan{}; // cmdKikan1 .. cmdKikan8 at 0 .. 7
    QComboBox* cboStdate = nullptr;
    GraphicalButton* cmdKikanF = nullptr;
    QLabel* Label4 = nullptr; // the "～" between the two period boxes
    QComboBox* cboEddate = nullptr;
    GraphicalButton* cmdKensaku = nullptr;

    DiaryContext& m_diary;
    ChartMode m_chartMode = ChartMode::Records;
    int WeekdayFilter = FilterSelection::AnyWeekday;
    QStringListModel* m_dates = nullptr; // the date lists of both period boxes
    std::array<QString, 2> m_boxTexts;   // what the view last put into cboStdate, cboEddate
    QPointer<QWidget> m_focusBeforePass;
    bool m_restoringFocus = false;

    // What the last pass listed, for the list and the charts: the records, and the totals per
    // menu entry. The list makes its texts from it as its rows are drawn.
    struct Listed;
    std::shared_ptr<Listed> m_listed;
    ItemTallies m_items;
};
