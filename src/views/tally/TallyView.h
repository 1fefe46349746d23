#pragma once

#include "calc/PeriodTallies.h"
#include "document/View.h"
#include "store/DiaryRecord.h"

#include <QStringList>
#include <QVector>
#include <array>
#include <memory>

class QFrame;
class DiaryContext;
class GraphicalOption;
class Grid;

// The tally view: a monthly and a daily table with one column per menu item, every cell
// tallying counts, sets or both as the chosen option says.
class TallyView : public View
{
    Q_OBJECT
public:
    // What the cells tally, one kind per option button.
    enum class TallyKind
    {
        Counts, // 回数 （トータル数）集計　表示
        Sets,   // 件数 （セット数）集計　表示
        Both,   // 回数 ＆ 件数　集計　表示: "30 (3)"
    };

    TallyView(DiaryContext& diary, QFrame* frame);
    ~TallyView() override;

    // Opening always shows the count tables, whatever was chosen before.
    void rebuild() override;
    QString helpText() const override;

private:
    void left() override;

    // Rebuilds both tables for the kind of option index (0 to 2) and shows the frame.
    void optList2_Click(int index);

    // The menu items as the daily view's item list holds them.
    void GET_KOUMOKU();
    // The daily table (msgKakei2) and the monthly table (msgKakei1), each laid out anew and
    // filled from the records read for this rebuild; a table longer than its grid shows is
    // scrolled to its last row.
    void DSP_DAY_KAISU(const QVector<DiaryRecord>& records);
    void DSP_DAY_KENSU(const QVector<DiaryRecord>& records);
    void DSP_DAY_BOTH(const QVector<DiaryRecord>& records);
    void DSP_MONTH_KAISU(const QVector<DiaryRecord>& records);
    void DSP_MONTH_KENSU(const QVector<DiaryRecord>& records);
    void DSP_MONTH_BOTH(const QVector<DiaryRecord>& records);

    void buildControls();
    // Tallies the records for one table and shows them there.
    void fillTable(Grid* grid, PeriodTallies::Unit unit, TallyKind kind,
                   const QVector<DiaryRecord>& records);
    // Lays the grid out, then shows one row per period (and, monthly, the totals row) of the
    // tallies, whose cells are made as they are drawn; none without tallies (an empty diary).
    void showTable(Grid* grid, PeriodTallies::Unit unit, TallyKind kind,
                   std::shared_ptr<const PeriodTallies> tallies);

    // Controls, named as in the layout.
    QFrame* fraSyuukei;
    std::array<GraphicalOption*, 3> optList2{};
    Grid* msgKakei1 = nullptr; // the monthly table
    Grid* msgKakei2 = nullptr; // the daily table

    // The menu items of the last rebuild, counted from 0.
    QStringList ItemNames;
    int ItemCount = 0;

    DiaryContext& m_diary;
    TallyKind m_kind = TallyKind::Counts;
};
