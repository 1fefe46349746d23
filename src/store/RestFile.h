#pragma once

#include "StoreResult.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// Days of the week, Sunday first (as QDate::dayOfWeek() % 7 numbers them).
using WeekdaySet = std::array<bool, 7>;

// Rest days one after the other: one day or a holiday, of the whole diary or of one item.
struct RestSpan
{
    QDate first;
    QDate last;   // first itself for a single day
    QString item; // empty: the whole diary

    bool contains(const QDate& day) const { return first <= day && day <= last; }
    bool operator==(const RestSpan&) const = default;
};

// The days of every week that are rest days (for example 土 and 日), of the whole diary or of
// one item.
struct WeeklyRest
{
    QString item; // empty: the whole diary
    WeekdaySet days{};

    bool operator==(const WeeklyRest&) const = default;
};

// A line of "休み.txt" that is no rest day: it stays in the file through every write.
struct RestBadLine
{
    int lineNumber = 0; // from 1
    QString text;       // for messages; undecodable bytes as U+FFFD
};

struct RestList
{
    QVector<RestSpan> spans;    // in file order; they may overlap
    QVector<WeeklyRest> weekly; // in file order; the first line of an item counts
    QVector<RestBadLine> badLines;

    // The weekly rest days of the item (empty: of the whole diary alone); none without a line.
    WeekdaySet weeklyOf(const QString& item) const;
    // Whether the day is a rest day of the whole diary, or, with an item, of that item: the
    // whole diary's rest days are every item's too.
    bool isRestDay(const QDate& day, const QString& item = QString()) const;
};

// "休み.txt" beside "目標.txt": one line per span or per weekly rest, CP932 with CR LF like the
// diary's files.
//   "2008/08/10","2008/08/16",""        the whole diary rests from the 10th to the 16th
//   "2008/03/05","2008/03/05","腕立て"   one day of rest for 腕立て
//   "毎週","土日","腕立て"                腕立て rests every Saturday and Sunday
// An empty or missing item field is the whole diary; a date line may leave out its last day
// (one day). Dates are yyyy/mm/dd (month and day also read with one digit), the weekdays the
// letters of 日月火水木金土. A diary without the file has no rest days and the file is made
// by the first rest day saved. Lines that are not rest days are reported by the read and kept,
// byte for byte at their place, by every write; blank lines are skipped and dropped. Every
// write changes the lines of one item (or of the whole diary) in the file as it is at that
// moment (another program's change to other lines is kept), backs the old file up first (see
// Backups) and replaces it only while it still holds what was read.
class DiaryStore;

class RestFile
{
public:
    static const QString FileName;    // "休み.txt"
    static const QString WeeklyLabel; // "毎週", the first field of a weekly line

    explicit RestFile(DiaryStore& store);

    // A missing file reads as Missing with no rest days.
    ReadResult<RestList> read() const;

    // Makes first..last rest days of the item (empty: the whole diary). The item's spans that
    // overlap or touch it become one line with it. `changed` (when given) tells whether
    // anything was written: nothing is when every day was one of the item's rest days already.
    WriteStatus mark(const QDate& first, const QDate& last, const QString& item,
                     bool* changed = nullptr) const;
    // Takes first..last out of the item's spans (a span around it becomes two); the weekly
    // rest days and the whole diary's spans (for an item) stay.
    WriteStatus clear(const QDate& first, const QDate& last, const QString& item,
                      bool* changed = nullptr) const;
    // Sets the weekly rest days of the item (none removes its line). `shown`, when given, is
    // what the user changed, as read before: when the file holds other days for the item now,
    // nothing is written and the status is a conflict.
    WriteStatus setWeekly(const QString& item, const WeekdaySet& days,
                          const WeekdaySet* shown = nullptr, bool* changed = nullptr) const;
    // The item's lines take the new name (a menu item renamed).
    WriteStatus renameItem(const QString& oldName, const QString& newName) const;
    // Drops the lines of every item not in items (menu items deleted); the whole diary's stay.
    WriteStatus keepOnly(const QStringList& items) const;

    // "2008/03/05" (also "2008/3/5") as a date of the years 1 to 9999; invalid otherwise.
    static QDate parseDate(const QString& text);
    static QString dateText(const QDate& day); // "2008/03/05"
    // "土日" for Saturday and Sunday, in the order 日月火水木金土.
    static QString weekdaysText(const WeekdaySet& days);
    // Letters of 日月火水木金土, each at most once, at least one; false for anything else.
    static bool parseWeekdays(const QString& text, WeekdaySet& days);
    // "2008/08/10〜2008/08/16" or "2008/03/05": a span as messages name it.
    static QString spanText(const QDate& first, const QDate& last);

private:
    QString path() const;
    DiaryStore* m_store;
};
