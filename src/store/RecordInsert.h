#pragma once

#include "DiaryRecord.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QVector>

// Where records put into "データ.txt" go: each after the records of earlier days and before the
// first record of a later day, as the file's lines stand (a line that is not a record never
// decides). Every line already there keeps its bytes, blank lines and line ends too; a last line
// without its line end gets a CR LF when records follow it. The saving of a record on a past day,
// the put back from a backup, the merge of a copy and the import of a CSV file all put records
// in so.
namespace RecordInsert {

// Where a record goes among the records of its own day.
enum class Within
{
    // After all of them, the new ones of one day after each other in their given order: a
    // record saved in the window stands where it was saved.
    AfterTheDay,
    // After those with a time not later than its own (equal times first), before the day's
    // first record when there is none: records that come from elsewhere (put back, merged,
    // imported) keep the day in time order. The new ones of one day go in time order, equal
    // times in their given order.
    ByTime,
};

// The bytes with the records put in, each in the writer's form (RecordWriter). A record the
// writer refuses stops it: the status names the record, and out is not to be used.
WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QByteArray& out, Within within);
// The same for the records of the list at the places picked (each once), as many as a file
// holds: the records are not copied.
WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QVector<qsizetype> picked, QByteArray& out, Within within);

} // namespace RecordInsert
