#pragma once

#include "DiaryRecord.h"
#include "FileStamp.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// A line of "データ.txt" that is not a record (not six fields, a count that is not a number,
// bytes that are not CP932).
//
// Such lines are never dropped: every rewrite keeps them. The copies (insert, item rename)
// and the change or removal of one record carry them over verbatim at their place; a rewrite from a
// list of records puts each back after the same number of records that stood before it (fewer when
// records were deleted, at most the end), so the user can mend the file by hand and lose nothing
// meanwhile. Lines of blanks only are neither records nor bad lines: readers skip them; the item
// rename and the rewrites from a list drop them, the other writers keep them. A writer's error text
// names the file, the record (date and time), the field and the refused character:
// 「データ.txt」に保存できません。2004/10/27 07:05:09 の記録の一言日記に...
struct BadLine
{
    int lineNumber = 0;    // counted from 1
    QByteArray raw;        // the line's bytes without its line end
    QString text;          // for messages; undecodable bytes shown as U+FFFD
    int recordsBefore = 0; // records that stand before it in the file
};

struct RecordList
{
    QVector<DiaryRecord> records;
    QVector<BadLine> badLines;
    // True when it is known that every record's date is at or after the one before it (the
    // dates compared as texts): a day's records are then found by their date without going
    // over the others. False when not known.
    bool datesInOrder = false;
};

// One record of a list changed or taken out: replacement is the record's new content, or
// none when the record is removed.
struct RecordEdit
{
    qsizetype index = -1;
    std::optional<DiaryRecord> replacement;
};

// Every writer replaces the file atomically and only while it still holds what was read (see
// SafeWrite). A copy of the old file goes to the backup folder (see Backups) before a rewrite
// that changes or removes records (rewriteAll, the rewrites from values read earlier, renameItem,
// clear) and at the first save of a day; the status's backupPath names it.
class DiaryStore;

class RecordFile
{
public:
    explicit RecordFile(DiaryStore& store);

    // Every record in file order, with the lines that are not records. A missing file reads
    // as Missing; an empty file is a diary without records.
    ReadResult<RecordList> readAll() const;

    // Adds one record as the last line (the file is created when missing; a last line without
    // its CR LF gets one first).
    WriteStatus append(const DiaryRecord& record) const;

    // Puts the records in, each after the records of its own day with a time not later than
    // its own and before the first record of a later day, the file as it is at this moment
    // (see RecordInsert::Within::ByTime: every other line keeps its bytes). The put back from
    // a backup uses this. One rewrite for all of them: they are all put in or, when one is
    // refused or the write fails, none, the file as it was. Nothing is written for none.
    WriteStatus insertInDateOrder(const QVector<DiaryRecord>& records) const;
    WriteStatus insertInDateOrder(const DiaryRecord& record) const;

    // Adds the record where it belongs, decided from the file as it is at this moment: as the
    // last line, or (when the file's last record is of a later day) after every record of its
    // own day (RecordInsert::Within::AfterTheDay), whatever its time: a record stands where the
    // user saved it. The save of a new record uses this.
    WriteStatus add(const DiaryRecord& record) const;

    // The records a merge or an import brings, chosen by pick() from the file's bytes as they
    // are at the moment of writing (under the folder's lock: a change by another program just
    // before is read and kept, and a record already there is not added twice), put in by time
    // as insertInDateOrder puts them, after a backup of the old file. Nothing is written when
    // pick() chooses none. added receives the number of records written.
    using Pick = std::function<QVector<DiaryRecord>(const QByteArray& current)>;
    WriteStatus insertPicked(const Pick& pick, int& added) const;
    // The same for as many records as a file holds, not copied: pick() gives the places in
    // `from` of those to put in.
    using PickAt = std::function<QVector<qsizetype>(const QByteArray& current)>;
    WriteStatus insertPickedFrom(const QVector<DiaryRecord>& from, const PickAt& pick,
                                 int& added) const;

    // Writes the file anew from the list (the lines that are not records kept, see BadLine).
    // Refused when the file changed since this process last read it (another program wrote
    // it): the list was made from what was read then.
    WriteStatus rewriteAll(const QVector<DiaryRecord>& records) const;

    // Renames an item in every record.
    WriteStatus renameItem(const QString& oldName, const QString& newName) const;

    // Empties the file (a new start). The status names the backup of the old content, which
    // is kept until the user removes it.
    WriteStatus clear() const;

    // readAll, with every record's count field as the file holds it ("20", "1.50", ".5": the
    // blanks around it dropped), one per record. The read is not remembered as the content a
    // later rewrite starts from (see SafeWrite::readCurrent): an export reads so.
    ReadResult<RecordList> readAsHeld(QStringList& counts) const;
    // The same, each record handed to `each` with its count field's bytes as they are read
    // (ASCII), none kept: a long diary is gone through without a list of its records. The
    // value is the lines that are not records.
    using HeldRecord = std::function<void(const DiaryRecord& record, QByteArrayView count)>;
    ReadResult<QVector<BadLine>> readAsHeld(const HeldRecord& each) const;
    // The same over bytes already read: lines numbered from the first of them, records
    // before a bad line counted from there.
    static QVector<BadLine> eachHeld(const QByteArray& bytes, const HeldRecord& each);

    // readAll, and the stamp of the bytes it read.
    ReadResult<RecordList> readAll(FileStamp& stamp) const;

    // rewriteAll, but only while the file is still the one stamp was taken of, byte for byte;
    // badLines are the lines that are not records of that same read, put back as rewriteAll
    // does. When the file changed, nothing is written, changedOnDisk is set and the status is
    // a failure naming the file. After a successful rewrite stamp and badLines are the new
    // file's.
    WriteStatus rewriteAllIfUnchanged(const QVector<DiaryRecord>& records,
                                      QVector<BadLine>& badLines, FileStamp& stamp,
                                      bool& changedOnDisk) const;

    // The file read with stamp, with the line of the record at edit.index replaced by
    // edit.replacement (in the writer's form: the count in its number form, the spare field
    // empty), or taken out when there is none; every other line keeps its bytes. Refused as
    // rewriteAllIfUnchanged is when the file is no longer what stamp saw. lineStart is where
    // that record's line starts in stamp's bytes when the caller knows it (the record cache
    // does); otherwise the bytes are read through to find it. On success badLines are moved
    // as their lines moved.
    WriteStatus rewriteEditedIfUnchanged(const QVector<DiaryRecord>& records,
                                         const RecordEdit& edit, QVector<BadLine>& badLines,
                                         FileStamp& stamp, bool& changedOnDisk,
                                         qsizetype lineStart = -1) const;

    // The j-th record of a list being written.
    using RecordAt = std::function<const DiaryRecord&(qsizetype j)>;

private:
    // The file's content with records put in, made from its bytes as they are; append, insert
    // and add differ only in where the lines go.
    using Placement = std::function<WriteStatus(const QByteArray& bytes, QByteArray& content)>;
    WriteStatus addRecords(const Placement& place) const;
    // The rewrite from values read with stamp: `size` records, the j-th recordAt(j).
    WriteStatus rewriteIfUnchanged(qsizetype size, const RecordAt& recordAt, bool emptySpare,
                                   QVector<BadLine>& badLines, FileStamp& stamp,
                                   bool& changedOnDisk) const;

    QString path() const;
    DiaryStore* m_store;
};
