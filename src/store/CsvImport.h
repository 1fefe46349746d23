#pragma once

#include "DiaryRecord.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class DiaryStore;

// Records read from a CSV file, as a spreadsheet or the program's own export (CsvExport) writes
// them: UTF-8 with or without a byte-order mark, or CP932 (what Japanese spreadsheets save by
// default); quoting as RFC 4180 has it (CsvReader); line ends CR LF, LF or CR. A short file is
// read piece by piece; a long one is read whole and its rows in stretches side by side, each
// stretch's records made straight in their places in the one list. A file beyond MaxBytes is
// refused before it is read. The columns are found
// by the header row, in any order: 日付 (Date), 時刻 (Time), 項目 (Item), 回数 (Count), メモ
// (Note); the time and the note may be missing, a column named twice or a name not known
// refuses the file. Dates are taken as spreadsheets write them (2026/12/20, 2026-12-20,
// 2026.12.20, 2026/1/5, 2026年12月20日, 2026年12月20日(日)) and stored as yyyy/mm/dd; a missing or
// empty time is 00:00:00, 7:05 is 07:05:00, and 7:05:09 PM or 午後 7:05:09 is 19:05:09 (Calc on
// an English desktop writes AM and PM). An apostrophe that an export for spreadsheets
// put before = + - @ tab or CR at the start of an item or a note is taken off again. A row that
// cannot be a record (quoting broken, no date, a date without its year, a count that is no
// number, a text the diary cannot hold: TextRule, a double quote, a character CP932 cannot
// hold) is a bad row, told with the number of the line it starts on and its column.
namespace CsvImport {

// No diary's records come near this as CSV (300,000 records take about 15 MB); the records of a
// file this large take some hundred MB to hold.
inline constexpr qint64 MaxBytes = qint64(32) * 1024 * 1024;
// The bad rows kept to be told; the others are only counted.
inline constexpr int ShownBadRows = 10;

struct BadRow
{
    int line = 0; // counted from 1
    QString reason;
};

struct Parsed
{
    QVector<DiaryRecord> records;
    QVector<BadRow> badRows; // the first ShownBadRows
    int badRowCount = 0;
    QString encoding; // "UTF-8" or "CP932"
    // The file cannot be read as records at all (unreadable, too large, no header row, a column
    // missing, named twice or not known), or empty.
    QString error;
    // How to save the file again so that its bad rows read (dates without their year), or empty.
    QString advice;
    bool cancelled = false; // the reading was stopped by its progress

    bool ok() const { return error.isEmpty() && !cancelled; }
};

// Told after each piece of the file read (bytes so far of all); false stops the reading.
using Progress = std::function<bool(qint64 done, qint64 total)>;

// A long file is read whole and its rows in stretches side by side; stretches: as many as the
// file is worth (0), or as many as given (1: piece by piece), the same rows either way.
Parsed parse(const QByteArray& bytes, int stretches = 0);
// The CSV text of the device from where it stands; size is the whole, for progress.
Parsed parse(QIODevice& device, qint64 size, const Progress& progress = {}, int stretches = 0);

// What a plan needs from the diary, taken beforehand so that a plan can be made on another
// thread than the store's: the paths and the menu as it is.
struct Request
{
    QString path;     // the CSV file
    QString dataPath; // the diary's "データ.txt"
    QStringList menu;
};
Request request(DiaryStore& store, const QString& path);

// What an import of a CSV file would bring into the diary as it is now.
struct Plan
{
    QString path;
    Parsed parsed;        // every record read, held once: the import picks from them again
    int newRecords = 0;   // the rows the diary does not hold yet
    int duplicates = 0;   // rows the diary holds already: skipped
    QStringList newItems; // items of those records the menu does not hold
};
// Uses no store: made on any thread.
Plan plan(const Request& request, const Progress& progress = {});
Plan plan(DiaryStore& store, const QString& path);

struct Outcome
{
    WriteStatus status;
    int records = 0;
    int items = 0;
    QString backupPath;
};

// Adds the plan's records to "データ.txt" in date order (decided again from the file as it is
// then, so no record is added twice; backed up first) and, with addItems, the new items to the
// end of the menu. A plan with bad rows writes nothing unless skipBadRows.
Outcome import(DiaryStore& store, const Plan& plan, bool addItems, bool skipBadRows);

// The bad rows for messages: "3 行目: 回数「abc」は数ではありません" (the first ten, and a count
// of the others), then the advice.
QString describeBadRows(const Parsed& parsed);

} // namespace CsvImport
