#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class DiaryContext;
class QListWidget;
class StatusLine;

// What the main window's status line says, where records are made: the whole diary's current
// and longest run and this week's days, and for the item last picked in the daily view's menu
// list (kept after a save clears the pick, until the item leaves the menu) its run, this week's
// days against its weekly goal and today's total against its daily goal. It is worked out
// again, from the records the document's cache holds, as soon as every completed write and
// every change from outside (filesChanged) is through, and when the day turns.
class RunStatus : public QObject
{
    Q_OBJECT
public:
    RunStatus(DiaryContext& diary, StatusLine* line, QObject* parent = nullptr);

    // The list whose picked item the line names.
    void followList(QListWidget* menu);
    // Start-up is over: the line is worked out, and from now on follows the files (start-up's
    // own writes, the missing files made, are not followed: the first paint comes first).
    void start();
    // Off, the line keeps what it says (for timing the saves without it).
    void setFollowing(bool on);
    // Worked out now for today.
    void refresh();

    QString item() const { return m_item; }

private:
    void armDayTurn();

    DiaryContext& m_diary;
    StatusLine* m_line;
    QString m_item;
    bool m_started = false;
    bool m_following = true;
    QTimer m_pending;
    QTimer m_dayTurn;
};
