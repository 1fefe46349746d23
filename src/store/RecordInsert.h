#pragma once

#include "DiaryRecord.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QVector>

// Where records put into "データ.txt" go: each after every record of its own day and before the
// first record of a later day, as the file's lines stand (a line that is not a record never
// decides), the new ones of one day after each other in their given order. Every line already
// there keeps its bytes, blank lines and line ends too; a last line without its line end gets a
// CR LF when records follow it. The saving of a record on a past day, the put back from a
// backup, the merge of a copy and the import of a CSV file all put records in so.
namespace RecordInsert {

// The bytes with the records put in, each in the writer's form (RecordWriter). A record the
// writer refuses stops it: the status names the record, and out is not to be used.
WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QByteArray& out);

} // namespace RecordInsert
