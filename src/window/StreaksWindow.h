#pragma once

#include "calc/Streaks.h"
#include "store/GoalFile.h"

#include <QWidget>

class DiaryContext;
class Grid;
class QLabel;
class QLineEdit;
class QPushButton;

// 連続記録と目標: a window of its own with one row per menu item and one for the whole
// diary: the current and the longest streak (with its days), this week's days against the
// weekly goal and today's total against the daily goal, each with a small bar. A click on a
// goal cell of an item, or Enter or F2 on the cell the arrows reached, edits it in place (Enter
// saves into 目標.txt, Escape leaves it); an empty box removes the goal. Figures are of the clock's
// today when the window is opened and follow every change of the records and the menu while it is
// shown.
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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveGoal();
    void cancelEdit();
    void tellGoalTrouble(const ReadResult<GoalList>& read);

    DiaryContext& m_diary;
    QLabel* lblStreaksDay = nullptr;
    Grid* msgStreaks = nullptr;
    QLineEdit* txtGoal = nullptr;
    QLabel* lblGoalHint = nullptr;
    QPushButton* cmdStreaksClose = nullptr;

    StreakTable m_table;
    GoalList m_goals;
    bool m_goalsReadable = true;
    QString m_toldGoalTrouble;
    int m_editRow = 0;
    int m_editCol = 0;
};
