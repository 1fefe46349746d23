#pragma once

#include "DiaryRecord.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

// The records of a diary as a CSV file for spreadsheet programs: UTF-8 with a byte-order mark
// (so that they read the Japanese as such), the header row 日付,時刻,項目,回数,メモ, one row per
// record in file order, every line ended by CR LF. A field is put in double quotes only when
// it holds a comma, a double quote or a line break; a double quote inside is doubled. Counts
// are written as the file holds them ("1.50" stays "1.50"), not rounded or totalled. Lines of
// "データ.txt" that are not records are left out and counted in the message. An export for
// spreadsheets puts an apostrophe before an item or a note a spreadsheet would run as a formula
// (=, +, -, @, a tab or a CR first), which shows the text as it is there; the import takes it
// off again. By default the texts are written as they are, and read back byte for byte.
class DiaryStore;

namespace CsvExport {

inline const QByteArray ByteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF");
inline const QString Header = QStringLiteral("日付,時刻,項目,回数,メモ");
inline constexpr QChar FormulaGuard = u'\'';

// True when a spreadsheet would take the text as a formula: it starts with = + - @ tab or CR.
bool startsFormula(QStringView text);

enum class Cells
{
    AsHeld,         // every text as the diary holds it
    ForSpreadsheet, // FormulaGuard before an item or a note that startsFormula
};

// The items and notes of the records that startsFormula: what an export for spreadsheets
// guards.
int formulaCells(const QVector<DiaryRecord>& records);

// One field as it stands in a row: `a`, `"a,b"`, `"say ""hi"""`.
QString field(const QString& text);

// The whole file. counts holds each record's count as the file holds it (see
// RecordFile::readAsHeld); a record without one there is written in the shortest form of its
// value.
QByteArray csv(const QVector<DiaryRecord>& records, const QStringList& counts = {},
               Cells cells = Cells::AsHeld);

struct Result
{
    WriteStatus status;
    int records = 0;      // rows written
    int skippedLines = 0; // lines of "データ.txt" that are not records, left out
    int guarded = 0;      // items and notes written after a FormulaGuard
    // What to tell the user: the rows written and the lines left out, or why nothing was
    // written.
    QString message;
};

// Reads the diary's records as they are now and writes them to target (created, or replaced
// atomically: a failure leaves no partial file and the old one whole). One of the diary's own
// files is refused as the target, and a diary without its record file is not exported.
Result exportRecords(DiaryStore& store, const QString& target, Cells cells = Cells::AsHeld);

} // namespace CsvExport
