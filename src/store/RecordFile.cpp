#include "RecordFile.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "FileUpdate.h"
#include "LargeBuffer.h"
#include "LineSpan.h"
#include "Numbers.h"
#include "RecordInsert.h"
#include "RecordParser.h"
#include "RecordWriter.h"
#include "SafeWrite.h"
#include "StoreText.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numeric>
#include <optional>

// How the lines that are not records survive the writers (see BadLine):
// - append adds bytes after the old content, which stays as it was;
// - insert (RecordInsert) copies every line's bytes unchanged, blank lines and line ends too,
//   and puts the new lines between them;
// - item rename copies every line's bytes unchanged but the renamed records' (written anew),
//   so a bad line keeps its place and its bytes;
// - the change or removal of one record copies every other line's bytes, blank lines too;
// - rewriteAll is handed records only: it reads the file once more and puts each bad line back
//   after as many records as stood before it (at most all of them), in its old order;
// - clear empties the file on the user's explicit new start.
// Lines of blanks only hold nothing: item rename and the rewrites from records drop them.

namespace {

// The date of the last record of the content, found from its end; false when it holds none.
bool lastRecordDate(const QByteArray& bytes, QString& date)
{
    RecordParser parser;
    qsizetype end = bytes.size(); // the line before this point is looked at next
    while (end > 0) {
        qsizetype stop = end;
        if (bytes.at(stop - 1) == '\n')
            --stop;
        const qsizetype start = stop > 0 ? bytes.lastIndexOf('\n', stop - 1) + 1 : 0;
        qsizetype textStop = stop;
        if (textStop > start && bytes.at(textStop - 1) == '\r')
            --textStop;
        DiaryRecord record;
        if (textStop > start &&
            parser.parseLine(QByteArrayView(bytes.constData() + start, textStop - start), record) ==
                RecordParser::LineKind::Record) {
            date = record.date;
            return true;
        }
        end = start;
    }
    return false;
}

// The lines of a rewrite from records, in the order of the new list: `size` records, the j-th
// of them `recordAt(j)`, with the lines that are not records put back after as many records
// as stood before each in the file (at most all of them). The error of the first refused
// record when one is.
WriteStatus encodeRewrite(qsizetype size, const RecordFile::RecordAt& recordAt, bool emptySpare,
                          const QVector<BadLine>& badLines, qsizetype sizeHint, QByteArray& content)
{
    content.clear();
    LargeBuffer::reserve(content, sizeHint + 64);
    RecordWriter lines;
    qsizetype next = 0;
    auto writeUpTo = [&](qsizetype place) {
        for (; next < place; ++next)
            if (WriteStatus status = lines.append(recordAt(next), content, emptySpare);
                !status.ok())
                return status;
        return WriteStatus::success();
    };
    for (const BadLine& bad : badLines) {
        if (WriteStatus status = writeUpTo(std::min<qsizetype>(bad.recordsBefore, size));
            !status.ok())
            return status;
        content += bad.raw;
        content += "\r\n";
    }
    return writeUpTo(size);
}

// Where the line of the index-th record of the bytes starts; -1 when they hold fewer.
qsizetype recordLineStart(const QByteArray& bytes, qsizetype index)
{
    qsizetype found = -1;
    qsizetype records = 0;
    RecordParser().forEachLine(
        bytes, false,
        [&](RecordParser::LineKind kind, QByteArrayView raw, const DiaryRecord&, QByteArrayView) {
            if (kind == RecordParser::LineKind::Record && records++ == index)
                found = raw.data() - bytes.constData();
        });
    return found;
}

// A rewrite from values read earlier, refused: the file changed since, or is gone.
WriteStatus refusedSinceRead(const QString& file, bool gone, bool& changedOnDisk)
{
    changedOnDisk = true;
    return WriteStatus::failure(
        gone
            ? StoreText::gone(file)
            : StoreText::refused(file, QStringLiteral("読み込んだ後にファイルが変更されています")));
}

} // namespace

RecordFile::RecordFile(DiaryStore& store) : m_store(&store) {}

QString RecordFile::path() const
{
    return m_store->filePath(DiaryFiles::Data);
}

ReadResult<RecordList> RecordFile::readAll() const
{
    ReadResult<RecordList> result;
    const QString file = path();
    const ReadResult<QByteArray> read = m_store->readFile(file);
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    // Bytes that are not CP932 are reported line by line as bad lines; a file in another
    // encoding is also named as such.
    result.notice = StoreText::encodingNotice(file, read.value, true);
    result.value = RecordParser().parseAll(read.value);
    return result;
}

WriteStatus RecordFile::addRecords(const Placement& place) const
{
    return FileUpdate::update(*m_store, DiaryFiles::Data, path(), FileUpdate::Backup::FirstOfDay,
                              FileUpdate::Basis::Current,
                              [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
                                  return place(current.bytes, content);
                              });
}

WriteStatus RecordFile::append(const DiaryRecord& record) const
{
    QByteArray line;
    if (WriteStatus status = RecordWriter::line(record, line); !status.ok())
        return status;
    return addRecords([&](const QByteArray& bytes, QByteArray& content) {
        content = StoreText::withLine(bytes, line);
        return WriteStatus::success();
    });
}

WriteStatus RecordFile::insertInDateOrder(const QVector<DiaryRecord>& records) const
{
    if (records.isEmpty())
        return WriteStatus::success();
    return addRecords([&](const QByteArray& bytes, QByteArray& content) {
        return RecordInsert::inDateOrder(bytes, records, content, RecordInsert::Within::ByTime);
    });
}

WriteStatus RecordFile::insertInDateOrder(const DiaryRecord& record) const
{
    return insertInDateOrder(QVector<DiaryRecord>{record});
}

WriteStatus RecordFile::add(const DiaryRecord& record) const
{
    QByteArray line;
    if (WriteStatus status = RecordWriter::line(record, line); !status.ok())
        return status;
    return addRecords([&](const QByteArray& bytes, QByteArray& content) {
        // Decided from the file as it is now, not from what a view read earlier: a line
        // another program added meanwhile counts.
        QString last;
        if (lastRecordDate(bytes, last) && last > record.date)
            return RecordInsert::inDateOrder(bytes, {record}, content,
                                             RecordInsert::Within::AfterTheDay);
        content = StoreText::withLine(bytes, line);
        return WriteStatus::success();
    });
}

WriteStatus RecordFile::insertPicked(const Pick& pick, int& added) const
{
    QVector<DiaryRecord> picked;
    return insertPickedFrom(
        picked,
        [&](const QByteArray& current) {
            picked = pick(current);
            QVector<qsizetype> all(picked.size());
            std::iota(all.begin(), all.end(), qsizetype(0));
            return all;
        },
        added);
}

WriteStatus RecordFile::insertPickedFrom(const QVector<DiaryRecord>& from, const PickAt& pick,
                                         int& added) const
{
    added = 0;
    WriteStatus status = FileUpdate::update(
        *m_store, DiaryFiles::Data, path(), FileUpdate::Backup::BeforeChange,
        FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            QVector<qsizetype> picked = pick(current.bytes);
            added = int(picked.size());
            if (picked.isEmpty()) {
                skip = true;
                return WriteStatus::success();
            }
            return RecordInsert::inDateOrder(current.bytes, from, std::move(picked), content,
                                             RecordInsert::Within::ByTime);
        });
    if (!status.ok())
        added = 0;
    return status;
}

WriteStatus RecordFile::rewriteAll(const QVector<DiaryRecord>& records) const
{
    return FileUpdate::update(
        *m_store, DiaryFiles::Data, path(), FileUpdate::Backup::BeforeChange,
        FileUpdate::Basis::ReadEarlier,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
            // The lines that are not records are the file's as it is now.
            const QVector<BadLine> badLines = RecordParser().parseAll(current.bytes).badLines;
            return encodeRewrite(
                records.size(), [&](qsizetype j) -> const DiaryRecord& { return records[j]; },
                false, badLines, current.bytes.size(), content);
        });
}

WriteStatus RecordFile::renameItem(const QString& oldName, const QString& newName) const
{
    return FileUpdate::update(
        *m_store, DiaryFiles::Data, path(), FileUpdate::Backup::BeforeChange,
        FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            if (!current.exists) {
                skip = true; // no file, no record to rename
                return WriteStatus::success();
            }
            QList<QByteArray> out;
            WriteStatus refused;
            RecordWriter writer;
            RecordParser().forEachLine(
                current.bytes, false,
                [&](RecordParser::LineKind kind, QByteArrayView raw, const DiaryRecord& record,
                    QByteArrayView) {
                    if (kind == RecordParser::LineKind::Blank || !refused.ok())
                        return;
                    if (kind != RecordParser::LineKind::Record || record.item != oldName) {
                        out.append(raw.toByteArray()); // unchanged, byte for byte
                        return;
                    }
                    DiaryRecord renamed = record;
                    renamed.item = newName;
                    QByteArray encoded;
                    if (WriteStatus status = writer.append(renamed, encoded); !status.ok()) {
                        refused = status;
                        return;
                    }
                    encoded.chop(2);
                    out.append(encoded);
                });
            if (!refused.ok())
                return refused;
            content = StoreText::joinLines(out);
            return WriteStatus::success();
        });
}

WriteStatus RecordFile::clear() const
{
    return FileUpdate::update(*m_store, DiaryFiles::Data, path(),
                              FileUpdate::Backup::KeptBeforeChange, FileUpdate::Basis::Current,
                              [](const SafeWrite::Snapshot&, QByteArray& content, bool&) {
                                  content.clear();
                                  return WriteStatus::success();
                              });
}

ReadResult<RecordList> RecordFile::readAsHeld(QStringList& counts) const
{
    ReadResult<RecordList> result;
    counts.clear();
    const ReadResult<QVector<BadLine>> read =
        readAsHeld([&](const DiaryRecord& record, QByteArrayView count) {
            result.value.records.append(record);
            counts.append(QString::fromLatin1(count));
        });
    result.status = read.status;
    result.error = read.error;
    result.notice = read.notice;
    result.value.badLines = read.value;
    return result;
}

ReadResult<QVector<BadLine>> RecordFile::readAsHeld(const HeldRecord& each) const
{
    ReadResult<QVector<BadLine>> result;
    const QString file = path();
    // What the file holds now, not taken as what a later rewrite starts from.
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(file);
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    result.notice = StoreText::encodingNotice(file, read.value, true);
    result.value = eachHeld(read.value, each);
    return result;
}

QVector<BadLine> RecordFile::eachHeld(const QByteArray& bytes, const HeldRecord& each)
{
    QVector<BadLine> badLines;
    int records = 0;
    int number = 0;
    RecordParser().forEachLine(
        bytes, true,
        [&](RecordParser::LineKind kind, QByteArrayView raw, const DiaryRecord& record,
            QByteArrayView count) {
            ++number;
            if (kind == RecordParser::LineKind::Record) {
                each(record, count);
                ++records;
            } else if (kind == RecordParser::LineKind::Bad) {
                const QByteArray line = raw.toByteArray();
                badLines.append(BadLine{number, line, Cp932::decodeLossy(line), records});
            }
        });
    return badLines;
}

ReadResult<RecordList> RecordFile::readAll(FileStamp& stamp) const
{
    ReadResult<RecordList> result;
    const ReadResult<QByteArray> read = m_store->readFile(path());
    if (read.status == ReadStatus::Missing)
        stamp = FileStamp::missing();
    else if (read.ok())
        stamp = FileStamp::of(read.value);
    else
        stamp = FileStamp();
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    result.value = RecordParser().parseAll(read.value);
    return result;
}

WriteStatus RecordFile::rewriteAllIfUnchanged(const QVector<DiaryRecord>& records,
                                              QVector<BadLine>& badLines, FileStamp& stamp,
                                              bool& changedOnDisk) const
{
    return rewriteIfUnchanged(
        records.size(), [&](qsizetype j) -> const DiaryRecord& { return records[j]; }, false,
        badLines, stamp, changedOnDisk);
}

WriteStatus RecordFile::rewriteEditedIfUnchanged(const QVector<DiaryRecord>& records,
                                                 const RecordEdit& edit, QVector<BadLine>& badLines,
                                                 FileStamp& stamp, bool& changedOnDisk,
                                                 qsizetype lineStart) const
{
    changedOnDisk = false;
    const QString file = path();
    if (edit.index < 0 || edit.index >= records.size())
        return WriteStatus::failure(
            StoreText::refused(file, QStringLiteral("変更する記録がありません")));
    auto changed = [&] { return refusedSinceRead(file, false, changedOnDisk); };
    auto gone = [&] { return refusedSinceRead(file, true, changedOnDisk); };
    if (!stamp.taken)
        return changed();
    QByteArray newLine;
    if (edit.replacement) {
        if (WriteStatus status = RecordWriter().append(*edit.replacement, newLine, true);
            !status.ok())
            return status;
        newLine.chop(2); // the line keeps the line end it has
    }
    const QByteArray& bytes = stamp.bytes;
    if (lineStart < 0 || lineStart >= bytes.size())
        lineStart = recordLineStart(bytes, edit.index);
    if (lineStart < 0)
        return changed(); // the read held fewer records than the list
    const LineSpan line = LineSpan::at(bytes.constData(), lineStart, bytes.size());
    // Taken out with its line end; replaced up to it.
    const qsizetype cutEnd = edit.replacement ? line.stop : line.next;

    QByteArray written;
    WriteStatus status = FileUpdate::update(
        *m_store, DiaryFiles::Data, file, FileUpdate::Backup::BeforeChange,
        // The stamp says what the values were read from, more exactly than what this process
        // last saw of the file: the file must still be that.
        FileUpdate::Basis::Stamped,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
            changedOnDisk = false; // decided anew when the update starts again
            if (!(current == SafeWrite::Snapshot{stamp.present, bytes}))
                return m_store->vanished(file, current) ? gone() : changed();
            const qsizetype size = bytes.size() - (cutEnd - lineStart) + newLine.size();
            content = LargeBuffer::uninitialized(size);
            char* out = content.data();
            std::memcpy(out, bytes.constData(), size_t(lineStart));
            std::memcpy(out + lineStart, newLine.constData(), size_t(newLine.size()));
            std::memcpy(out + lineStart + newLine.size(), bytes.constData() + cutEnd,
                        size_t(bytes.size() - cutEnd));
            written = content; // shared, not copied
            return WriteStatus::success();
        });
    if (status.conflict)
        return changed(); // another program kept writing the file meanwhile
    if (status.ok()) {
        stamp = FileStamp::of(written);
        if (!edit.replacement) {
            // The number of the line taken out, counted from 1.
            const auto lineNumber =
                std::count(bytes.constData(), bytes.constData() + lineStart, '\n') + 1;
            for (BadLine& bad : badLines) {
                if (bad.lineNumber > lineNumber)
                    --bad.lineNumber;
                if (bad.recordsBefore > edit.index)
                    --bad.recordsBefore;
            }
        }
    }
    return status;
}

WriteStatus RecordFile::rewriteIfUnchanged(qsizetype size, const RecordAt& recordAt,
                                           bool emptySpare, QVector<BadLine>& badLines,
                                           FileStamp& stamp, bool& changedOnDisk) const
{
    changedOnDisk = false;
    const QString file = path();
    auto changed = [&] { return refusedSinceRead(file, false, changedOnDisk); };
    auto gone = [&] { return refusedSinceRead(file, true, changedOnDisk); };
    if (!stamp.taken)
        return changed();
    QByteArray written;
    WriteStatus status = FileUpdate::update(
        *m_store, DiaryFiles::Data, file, FileUpdate::Backup::BeforeChange,
        // The stamp says what the values were read from, more exactly than what this process
        // last saw of the file: the file must still be that.
        FileUpdate::Basis::Stamped,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
            changedOnDisk = false; // decided anew when the update starts again
            if (!(current == SafeWrite::Snapshot{stamp.present, stamp.bytes}))
                return m_store->vanished(file, current) ? gone() : changed();
            WriteStatus encoded =
                encodeRewrite(size, recordAt, emptySpare, badLines, stamp.bytes.size(), content);
            if (encoded.ok())
                written = content; // shared, not copied
            return encoded;
        });
    if (status.conflict)
        return changed(); // another program kept writing the file meanwhile
    if (status.ok()) {
        stamp = FileStamp::of(written);
        for (BadLine& bad : badLines)
            bad.recordsBefore = int(std::min<qsizetype>(bad.recordsBefore, size));
    }
    return status;
}
