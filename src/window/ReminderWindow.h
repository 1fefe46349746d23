#pragma once

#include "document/DiaryContext.h"
#include "store/ReminderFile.h"
#include "window/ReminderTimer.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimeEdit;

// リマインダー: the daily reminder's settings of the open diary, named by its folder (on or
// off, the time in a time box, the weekdays and the conditions as check boxes), saved into
// リマインダー.txt beside the goals. The
// check itself runs without the program (polarino --remind, started by the systemd user timer
// the package installs, for every diary whose reminder is on: turning one on remembers its
// folder in the user's configuration). The window tells whether that timer is there and
// enabled, with the command that enables it, and offers an autostart entry where no systemd
// runs the session.
class ReminderWindow : public QWidget
{
    Q_OBJECT
public:
    ReminderWindow(DiaryContext& diary, const ReminderPlaces& places, QWidget* parent);

    // Shows the settings as the file holds them now, and asks after the timer again.
    void load();

    // Remembers the diary among those the check looks at (on), or forgets it; empty when done
    // (or when the places keep no list), else what went wrong, for the user.
    static QString keepTrack(DiaryContext& diary, const ReminderPlaces& places, bool on);

private:
    void save();
    void showEnabled();
    void showTimer();
    void makeAutostart();
    bool offersAutostart() const;

    DiaryContext& m_diary;
    ReminderPlaces m_places;
    ReminderTimer* m_timer = nullptr;
    QLabel* lblRemindFolder = nullptr;
    QLabel* lblRemindTimer = nullptr;
    QPushButton* cmdRemindAutostart = nullptr;
    QCheckBox* chkRemindOn = nullptr;
    QTimeEdit* tmeRemindTime = nullptr;
    std::array<QCheckBox*, 7> chkRemindDay{};
    // 記録なし, 目標未達, 連続が途切れそう
    std::array<QCheckBox*, 3> chkRemindWhen{};
    QLabel* lblRemindNote = nullptr;
    QPushButton* cmdRemindSave = nullptr;
    QPushButton* cmdRemindClose = nullptr;
};
