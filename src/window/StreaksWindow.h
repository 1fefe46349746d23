#pragma once

#include "calc/Streaks.h"
#include "store/GoalFile.h"
#include "store/RestFile.h"

#include <QWidget>

class DiaryContext;
class Grid;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTabWidget;
class RestPage;
class YearPage;

// 連続記録と目標: a window of its own with one row per menu item and one for the whole
// diary: the current and the longest streak (with its days), this week's days against the
// weekly goal and today's total against the daily goal, each with a small bar. A click on a
// goal cell of an item, or Enter or F2 on the cell the arrows reached, edits it in place (Enter
// saves into 目標.txt, Escape leaves it); an empty box removes the goal. Below the table, in
// tabs: the year at a glance (YearPage), the weekly goals' weeks item by item (GoalWeeks), and
// the rest days, shown and edited (RestPage). Figures are of the clock's today when the window is
// opened and follow every change of the records, the menu and the rest days while it is shown.
// On a screen too small for it the window's contents scroll.
class StreaksWindow : public QWidget
{
    Q_OBJECT
public:
    // The columns of msgStreaks.
    enum Column
    {
        ItemCol,
        CurrentCol,
        LongestCol,
        PeriodCol,
        WeekCol,
        WeekGoalCol,
        TodayCol,
        DayGoalCol,
        ColumnCount
    };

    StreaksWindow(DiaryContext& diary, QWidget* parent);

    // Reads the records, the menu and the goals again and shows them for today.
    void refresh();
    // Opens the goal editor over a goal cell (row from 1, an item's row).
    bool editGoal(int row, int col);

    // How full a bar cell is (0..1) and whether its goal is met; none without a goal.
    struct Bar
    {
        double fill = -1.0; // below 0: no bar
        bool met = false;
    };
    Bar barAt(int row, int col) const;

    // The columns of msgGoalWeeks, one row per item with a weekly goal.
    enum WeeksColumn
    {
        WeeksItemCol,
        WeeksGoalCol,
        WeeksMetCol,
        WeeksMissedCol,
        WeeksLast4Col,
        WeeksLast12Col,
        WeeksLast52Col,
        WeeksLongestCol,
        WeeksColumnCount
    };

    YearPage* yearPage() const { return m_yearPage; }
    RestPage* restPage() const { return m_restPage; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveGoal();
    void cancelEdit();
    void tellGoalTrouble(const ReadResult<GoalList>& read);
    void tellRestTrouble(const ReadResult<RestList>& read);
    void fillGoalWeeks();

    DiaryContext& m_diary;
    QLabel* lblStreaksDay = nullptr;
    Grid* msgStreaks = nullptr;
    QLineEdit* txtGoal = nullptr;
    QLabel* lblGoalHint = nullptr;
    QPushButton* cmdStreaksClose = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_contents = nullptr;
    QTabWidget* tabStreaks = nullptr;
    YearPage* m_yearPage = nullptr;
    Grid* msgGoalWeeks = nullptr;
    QLabel* lblGoalWeeksNote = nullptr;
    RestPage* m_restPage = nullptr;

    StreakTable m_table;
    GoalList m_goals;
    bool m_goalsReadable = true;
    QString m_toldGoalTrouble;
    QString m_toldRestTrouble;
    int m_editRow = 0;
    int m_editCol = 0;
};
