#pragma once

#include "StoreResult.h"

#include <QString>
#include <QTime>
#include <array>

// When the daily reminder speaks up. Off unless the user turns it on.
struct ReminderSettings
{
    // What it speaks about: any of them that holds, as many as are ticked (at least one).
    struct Conditions
    {
        bool nothingSaved = true; // nothing is saved today
        bool goalNotMet = false;  // a goal of today is not met
        bool runEnding = false;   // a run ends today unless something is recorded

        bool any() const { return nothingSaved || goalNotMet || runEnding; }
        bool operator==(const Conditions&) const = default;
    };

    bool on = false;
    QTime time = QTime(20, 0);
    std::array<bool, 7> weekdays{true, true, true, true, true, true, true}; // Sunday first
    Conditions when;

    bool operator==(const ReminderSettings&) const = default;
};

// "リマインダー.txt" beside "目標.txt": the reminder's settings as labelled fields, one per
// line, CP932 with CR LF:
//   "リマインダー",1
//   "時刻","20:00"
//   "曜日","日月火水木金土"
//   "条件","記録なし"          (or "目標未達", "連続が途切れそう", or several:
//   "記録なし、目標未達")
// A missing file, or a value that cannot be read, gives the default of that value (the
// reminder off); the conditions' words are read apart by "、" (or ",", "・" and blanks), a word
// that names none is passed over. One condition is written as the file has always held it.
// Written atomically as a whole.
class DiaryStore;

class ReminderFile
{
public:
    static const QString FileName; // "リマインダー.txt"

    explicit ReminderFile(DiaryStore& store);

    ReadResult<ReminderSettings> read() const;
    WriteStatus write(const ReminderSettings& settings) const;

    // "日月火水木金土" with the days that are on.
    static QString weekdaysText(const std::array<bool, 7>& days);
    // "記録なし、連続が途切れそう": the conditions' words as the file holds them, and read back
    // (false when no word names a condition).
    static QString conditionsText(const ReminderSettings::Conditions& when);
    static bool parseConditions(const QString& text, ReminderSettings::Conditions& when);

private:
    QString path() const;
    DiaryStore* m_store;
};
