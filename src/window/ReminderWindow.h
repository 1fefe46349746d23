#pragma once

#include "store/ReminderFile.h"

#include <QWidget>
#include <array>

class DiaryContext;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

// リマインダー: the daily reminder's settings (on or off, the time, the weekdays, the rule),
// saved into リマインダー.txt beside the goals. The check itself runs without the program
// (polarino --remind, started by the systemd user timer the package installs), so turning it
// on or off here is all there is to do.
class ReminderWindow : public QWidget
{
    Q_OBJECT
public:
    ReminderWindow(DiaryContext& diary, QWidget* parent);

    // Shows the settings as the file holds them now.
    void load();

private:
    void save();
    void showEnabled();

    DiaryContext& m_diary;
    QCheckBox* chkRemindOn = nullptr;
    QComboBox* cboRemindTime = nullptr;
    std::array<QCheckBox*, 7> chkRemindDay{};
    std::array<QRadioButton*, 2> optRemindRule{};
    QLabel* lblRemindNote = nullptr;
    QPushButton* cmdRemindSave = nullptr;
    QPushButton* cmdRemindClose = nullptr;
};
