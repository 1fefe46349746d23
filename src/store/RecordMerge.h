#pragma once

#include "DiaryRecord.h"
#include "RecordFile.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

// Records of two diaries put together. A record is the same as another when every field is
// equal; records are counted as a multiset, so a record the diary holds twice accounts for two
// equal records of the other side, and a merge done twice adds nothing the second time.
namespace RecordMerge {

// The records of `other` that `base` does not hold, in other's order.
QVector<DiaryRecord> missing(const QVector<DiaryRecord>& base, const QVector<DiaryRecord>& other);
// The same as places in other, for a list too long to copy.
QVector<qsizetype> missingAt(const QVector<DiaryRecord>& base, const QVector<DiaryRecord>& other);

// The records of `records` that are also in `chosen` (as a multiset), in records' order.
QVector<DiaryRecord> keepChosen(const QVector<DiaryRecord>& records,
                                const QVector<DiaryRecord>& chosen);

// The items of `other` that `base` does not hold, in other's order, each once.
QStringList missingItems(const QStringList& base, const QStringList& other);

// What the bytes of one "データ.txt" (other) hold that those of another (base) lack: the
// records, and the lines that are not records which base does not hold as they are. The lines
// both files share at their start and at their end are not read: two copies of one diary
// differ only in the middle.
struct Difference
{
    QVector<DiaryRecord> records;
    QVector<BadLine> badLines; // line numbers of other
};
Difference difference(const QByteArray& base, const QByteArray& other);

} // namespace RecordMerge
