#include "RecordFile.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "FieldLine.h"
#include "FileUpdate.h"
#include "LargeBuffer.h"
#include "Numbers.h"
#include "RecordParser.h"
#include "SafeWrite.h"
#include "StoreText.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

// How the lines that are not records survive the writers (see BadLine):
// - append adds bytes after the old content, which stays as it was;
// - insert and item rename copy every line's bytes unchanged (only the renamed records are
//   written anew), so a bad line keeps its place and its bytes;
// - rewriteAll is handed records only: it reads the file once more and puts each bad line back
//   after as many records as stood before it (at most all of them), in its old order;
// - clear empties the file on the user's explicit new start.
// Lines of blanks only hold nothing and are not carried over.

namespace {

struct Line
{
    QByteArray raw; // without the line end
    int number = 0;
    bool blank = false;
    bool isRecord = false;
    DiaryRecord record;
    QString count; // a record's count field as the file holds it, blanks around it dropped
    QString text;  // the decoded text, U+FFFD for bytes that are not CP932
};

bool isBlankLine(QStringView text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// countText, when given, receives the count field as the file holds it.
bool recordFromText(QStringView text, DiaryRecord& record, QString* countText = nullptr)
{
    const QStringList fields = FieldLine::split(text);
    if (fields.size() != 6)
        return false;
    float count = 0.0f;
    if (!Numbers::parseCount(fields[3], count) || std::fabs(double(count)) > Numbers::MaxCount)
        return false;
    record.date = fields[0];
    record.time = fields[1];
    record.item = fields[2];
    record.count = count;
    record.note = fields[4];
    record.spare = fields[5];
    if (countText)
        *countText = fields[3].trimmed();
    return true;
}

void classify(Line& line, bool decoded)
{
    line.blank = decoded && isBlankLine(line.text);
    line.isRecord = decoded && !line.blank && recordFromText(line.text, line.record, &line.count);
}

// Every line of the file. The whole file is decoded at once (a CP932 trail byte is never
// CR or LF, so its lines are the lines of the text); only a file with bytes that do not decode
// is decoded line by line, so that just the bad lines fail.
QVector<Line> parseLines(const QByteArray& bytes)
{
    const QList<QByteArray> raws = StoreText::splitLines(bytes);
    QVector<Line> lines(raws.size());
    for (qsizetype i = 0; i < raws.size(); ++i) {
        lines[i].raw = raws[i];
        lines[i].number = int(i + 1);
    }

    QString text;
    if (Cp932::decode(bytes, text)) {
        qsizetype start = 0;
        for (Line& line : lines) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = text.size();
            qsizetype stop = end;
            if (stop > start && text.at(stop - 1) == QLatin1Char('\r'))
                --stop;
            line.text = text.mid(start, stop - start);
            classify(line, true);
            start = end + 1;
        }
        return lines;
    }
    for (Line& line : lines) {
        const bool decoded = Cp932::decode(line.raw, line.text);
        if (!decoded)
            line.text = Cp932::decodeLossy(line.raw);
        classify(line, decoded);
    }
    return lines;
}

// A line of readAsHeld's by the reference rule: a record handed on with its count field as
// the file holds it, or a line that is not a record kept with its bytes.
struct HeldLines
{
    HeldLines(const RecordFile::HeldRecord& each, QVector<BadLine>& badLines)
        : each(each), badLines(badLines)
    {
    }

    const RecordFile::HeldRecord& each;
    QVector<BadLine>& badLines;
    DiaryRecord record;
    QString count;
    int records = 0;
    int number = 0;

    void line(QStringView text, const QByteArray& bytes, qsizetype start, qsizetype stop)
    {
        ++number;
        if (isBlankLine(text))
            return;
        if (recordFromText(text, record, &count)) {
            each(record, count);
            ++records;
        } else {
            badLines.append(
                BadLine{number, bytes.mid(start, stop - start), text.toString(), records});
        }
    }

    // A line whose bytes are not CP932: never a record.
    void undecodable(const QByteArray& raw)
    {
        ++number;
        badLines.append(BadLine{number, raw, Cp932::decodeLossy(raw), records});
    }
};

// readAsHeld's way through a file: the records come straight from the decoded text by the
// reference rule (recordFromText), a piece of about a megabyte at a time, each piece ending
// with a line (a CP932 trail byte is never LF, so the lines of a piece's bytes and of its
// text pair up one to one). A piece that does not decode whole is decoded line by line, so
// that just the lines with bytes that are not CP932 fail. The result is the one parseLines
// gives, without a copy of every line or a text of the whole file.
void readHeld(const QByteArray& bytes, HeldLines& out)
{
    constexpr qsizetype Piece = 1024 * 1024;
    const qsizetype byteCount = bytes.size();
    QString text;
    for (qsizetype pieceStart = 0; pieceStart < byteCount;) {
        qsizetype pieceEnd = std::min(pieceStart + Piece, byteCount);
        if (pieceEnd < byteCount) {
            const qsizetype lf = bytes.indexOf('\n', pieceEnd - 1);
            pieceEnd = lf < 0 ? byteCount : lf + 1;
        }
        const bool decoded = Cp932::decode(
            QByteArray::fromRawData(bytes.constData() + pieceStart, pieceEnd - pieceStart), text);
        qsizetype byteStart = pieceStart;
        qsizetype textStart = 0;
        while (byteStart < pieceEnd) {
            qsizetype byteEnd = bytes.indexOf('\n', byteStart);
            if (byteEnd < 0 || byteEnd >= pieceEnd)
                byteEnd = pieceEnd;
            const qsizetype byteNext = byteEnd < pieceEnd ? byteEnd + 1 : pieceEnd;
            if (byteEnd > byteStart && bytes.at(byteEnd - 1) == '\r')
                --byteEnd;
            if (decoded) {
                qsizetype textEnd = text.indexOf(QLatin1Char('\n'), textStart);
                const qsizetype textNext = textEnd < 0 ? text.size() : textEnd + 1;
                if (textEnd < 0)
                    textEnd = text.size();
                if (textEnd > textStart && text.at(textEnd - 1) == QLatin1Char('\r'))
                    --textEnd;
                out.line(QStringView(text).mid(textStart, textEnd - textStart), bytes, byteStart,
                         byteEnd);
                textStart = textNext;
            } else {
                const QByteArray raw = bytes.mid(byteStart, byteEnd - byteStart);
                QString lineText;
                if (Cp932::decode(raw, lineText))
                    out.line(lineText, bytes, byteStart, byteEnd);
                else
                    out.undecodable(raw);
            }
            byteStart = byteNext;
        }
        pieceStart = pieceEnd;
    }
}

// The content with one more line at its end (a last line without its CR LF gets one first).
QByteArray withLine(const QByteArray& bytes, const QByteArray& line)
{
    QByteArray content;
    LargeBuffer::reserve(content, bytes.size() + line.size() + 4);
    content.append(bytes); // into the room made, not a copy that grows
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += content.endsWith('\r') ? "\n" : "\r\n"; // a lone CR ends the line already
    content += line;
    content += "\r\n";
    return content;
}

// True when the line is a record of a day after `date`. A line in the writer's own form
// ("yyyy/mm/dd", ...) of that day or before is known at a glance; any other line is read whole.
bool isRecordAfter(QByteArrayView raw, const QString& date)
{
    if (raw.size() > 12 && raw[0] == '"' && raw[11] == '"' && raw[12] == ',') {
        bool ascii = true;
        for (qsizetype i = 1; i < 11; ++i)
            ascii = ascii && uchar(raw[i]) < 0x80 && raw[i] != '"';
        if (ascii && QLatin1StringView(raw.data() + 1, 10) <= date)
            return false;
    }
    Line line;
    line.raw = raw.toByteArray();
    const bool decoded = Cp932::decode(line.raw, line.text);
    classify(line, decoded);
    return line.isRecord && line.record.date > date;
}

bool isBlankBytes(QByteArrayView raw)
{
    for (const char c : raw)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// The content with the record put after every record of its own day and before the first
// record of a later day; every other line keeps its bytes (each line ended by CR LF, lines of
// blanks dropped, as every writer does).
QByteArray withRecordInserted(const QByteArray& bytes, const DiaryRecord& record,
                              const QByteArray& newLine)
{
    QByteArray out;
    LargeBuffer::reserve(out, bytes.size() + newLine.size() + 64);
    bool inserted = false;
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    while (start < n) {
        qsizetype end = bytes.indexOf('\n', start);
        const qsizetype next = end < 0 ? n : end + 1;
        if (end < 0)
            end = n;
        qsizetype stop = end;
        if (stop > start && bytes.at(stop - 1) == '\r')
            --stop;
        const QByteArrayView raw(bytes.constData() + start, stop - start);
        start = next;
        if (isBlankBytes(raw))
            continue;
        if (!inserted && isRecordAfter(raw, record.date)) {
            out += newLine;
            out += "\r\n";
            inserted = true;
        }
        out += raw;
        out += "\r\n";
    }
    if (!inserted) {
        out += newLine;
        out += "\r\n";
    }
    return out;
}

// The date of the last record of the content, found from its end; false when it holds none.
bool lastRecordDate(const QByteArray& bytes, QString& date)
{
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
        if (textStop > start && RecordFile::parseLine(bytes.mid(start, textStop - start), record)) {
            date = record.date;
            return true;
        }
        end = start;
    }
    return false;
}

// "2004/10/27 07:05:09 の記録の": which record a refusal is about.
QString recordLabel(const DiaryRecord& record)
{
    const QString when = (record.date + QLatin1Char(' ') + record.time).trimmed();
    return when.isEmpty() ? QStringLiteral("記録の") : when + QStringLiteral(" の記録の");
}

// The bytes of the fields of many records. Fields of printable ASCII only are their own bytes
// (when the code page maps them to themselves, as it does); the others are converted once per
// distinct text, as a diary repeats its items and notes, and their bytes kept for the next.
class FieldEncoder
{
public:
    // The most bytes a field of `size` UTF-16 units can take: CP932 has at most two bytes a
    // character.
    static qsizetype mostBytes(qsizetype size) { return 2 * size; }

    // Writes the field's bytes at `at` (room for mostBytes of it) and returns where they end;
    // nullptr when the field is refused (a quote, a line break, a character CP932 cannot hold).
    char* put(const QString& text, char* at)
    {
        if (asciiIsItself()) {
            if (char* end = putPrintableAscii(text, at))
                return end;
        }
        // Records read from one file share the text of a repeated field: most are found by
        // where their characters are.
        Recent& recent = m_recent[(quintptr(text.constData()) >> 4) % m_recent.size()];
        if (recent.data == text.constData() && recent.size == text.size() && !text.isNull())
            return copy(recent.bytes, at);
        auto known = m_known.constFind(text);
        if (known == m_known.constEnd()) {
            if (!FieldLine::refusalFor(text).isEmpty())
                return nullptr;
            QByteArray bytes;
            if (!Cp932::encode(text, bytes) || bytes.size() > mostBytes(text.size()))
                return nullptr;
            if (m_known.size() >= MaxKnown)
                return copy(bytes, at);
            known = m_known.insert(text, bytes);
        }
        // The records stay while they are encoded, so their characters stay where they are.
        recent = {text.constData(), text.size(), *known};
        return copy(*known, at);
    }

private:
    static constexpr qsizetype MaxKnown = 4096;

    static char* copy(const QByteArray& bytes, char* at)
    {
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        return at + bytes.size();
    }

    static char* putPrintableAscii(const QString& text, char* at)
    {
        char* p = at;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7e || u == u'"')
                return nullptr;
            *p++ = char(u);
        }
        return p;
    }

    static bool asciiIsItself()
    {
        static const bool same = [] {
            QString ascii;
            QByteArray expected;
            for (char c = 0x20; c <= 0x7e; ++c) {
                ascii += QLatin1Char(c);
                expected += c;
            }
            QByteArray bytes;
            return Cp932::encode(ascii, bytes) && bytes == expected;
        }();
        return same;
    }

    struct Recent
    {
        const QChar* data = nullptr;
        qsizetype size = 0;
        QByteArray bytes;
    };

    QHash<QString, QByteArray> m_known;
    std::array<Recent, 64> m_recent;
};

// The records' lines in the writer's form, each field converted through FieldEncoder and
// written straight into one buffer: a long diary is encoded many times faster than line by
// line. Counts are formatted once per distinct value.
class LineEncoder
{
public:
    // Appends the record's line and its CR LF; false (and nothing appended) when some field
    // is refused (a quote, a line break, a character CP932 cannot hold, a count that is not a
    // number): the line by line encoding then names it. emptySpare writes the spare field
    // empty whatever the record holds.
    bool append(const DiaryRecord& r, bool emptySpare, QByteArray& out)
    {
        if (!std::isfinite(r.count) || std::fabs(double(r.count)) > Numbers::MaxCount)
            return false;
        const QByteArray& count = countText(r.count);
        const qsizetype at = out.size();
        const qsizetype spare = emptySpare ? 0 : r.spare.size();
        const qsizetype most = FieldEncoder::mostBytes(r.date.size() + r.time.size() +
                                                       r.item.size() + r.note.size() + spare) +
                               count.size() + 16;
        if (out.capacity() - at < most)
            out.reserve(std::max(at + most, out.capacity() + out.capacity() / 2));
        out.resize(at + most); // within the capacity: the new bytes are left as they are
        char* p = out.data() + at;
        auto put = [&](const QString& text) { return p && (p = m_fields.put(text, p)); };
        auto literal = [&](const char* text, size_t size) {
            std::memcpy(p, text, size);
            p += size;
        };
        literal("\"", 1);
        if (!put(r.date))
            return refused(out, at);
        literal("\",\"", 3);
        if (!put(r.time))
            return refused(out, at);
        literal("\",\"", 3);
        if (!put(r.item))
            return refused(out, at);
        literal("\",", 2);
        literal(count.constData(), size_t(count.size()));
        literal(",\"", 2);
        if (!put(r.note))
            return refused(out, at);
        literal("\",\"", 3);
        if (!emptySpare && !put(r.spare))
            return refused(out, at);
        literal("\"\r\n", 3);
        out.resize(p - out.constData());
        return true;
    }

private:
    static bool refused(QByteArray& out, qsizetype at)
    {
        out.resize(at);
        return false;
    }

    const QByteArray& countText(float count)
    {
        if (!m_lastCount || *m_lastCount != count) {
            auto text = m_counts.constFind(count);
            if (text == m_counts.constEnd())
                text = m_counts.insert(count, Numbers::formatCount(count).toLatin1());
            m_lastCount = count;
            m_lastCountText = *text;
        }
        return m_lastCountText;
    }

    FieldEncoder m_fields;
    QHash<float, QByteArray> m_counts;
    std::optional<float> m_lastCount;
    QByteArray m_lastCountText;
};

// The lines of a rewrite from records, in the order of the new list: `size` records, the j-th
// of them `recordAt(j)`, with the lines that are not records put back after as many records
// as stood before each in the file (at most all of them). The error of the first refused
// record when one is.
WriteStatus encodeRewrite(qsizetype size, const RecordFile::RecordAt& recordAt, bool emptySpare,
                          const QVector<BadLine>& badLines, qsizetype sizeHint, QByteArray& content)
{
    content.clear();
    LargeBuffer::reserve(content, sizeHint + 64);
    LineEncoder lines;
    qsizetype next = 0;
    auto writeUpTo = [&](qsizetype place) {
        for (; next < place; ++next) {
            const DiaryRecord& record = recordAt(next);
            if (lines.append(record, emptySpare, content))
                continue;
            DiaryRecord written = record;
            if (emptySpare)
                written.spare.clear();
            QByteArray line;
            if (WriteStatus status = RecordFile::encodeLine(written, line); !status.ok())
                return status;
            content += line; // accepted by the careful way after all
            content += "\r\n";
        }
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

} // namespace

RecordFile::RecordFile(const DiaryFolder& folder) : m_folder(folder) {}

QString RecordFile::path() const
{
    return m_folder.filePath(DiaryFiles::Data);
}

ReadResult<RecordList> RecordFile::readAll() const
{
    ReadResult<RecordList> result;
    const QString file = path();
    const ReadResult<QByteArray> read = SafeWrite::readFile(file);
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

WriteStatus RecordFile::encodeLine(const DiaryRecord& record, QByteArray& line)
{
    const QString reason = StoreText::encodeFields(
        {{QStringLiteral("日付"), record.date},
         {QStringLiteral("時刻"), record.time},
         {QStringLiteral("項目"), record.item},
         {QStringLiteral("回数"), Numbers::formatCount(record.count), false},
         {QStringLiteral("一言日記"), record.note},
         {QStringLiteral("予備"), record.spare}},
        line);
    if (!reason.isEmpty()) {
        line.clear();
        return WriteStatus::failure(
            StoreText::refused(DiaryFiles::Data, recordLabel(record) + reason));
    }
    if (std::isfinite(record.count) && std::fabs(double(record.count)) > Numbers::MaxCount) {
        line.clear();
        return WriteStatus::failure(StoreText::refused(
            DiaryFiles::Data,
            recordLabel(record) + QStringLiteral("回数が大きすぎます（1000億まで）")));
    }
    if (!std::isfinite(record.count)) {
        line.clear();
        return WriteStatus::failure(StoreText::refused(
            DiaryFiles::Data, recordLabel(record) + QStringLiteral("回数が数値ではありません")));
    }
    return WriteStatus::success();
}

bool RecordFile::parseLine(const QByteArray& raw, DiaryRecord& record)
{
    // The bytes are the line's own: a CR still there (a line that ended in CR CR LF) is part
    // of it, as for the readers.
    QString text;
    if (!Cp932::decode(raw, text) || isBlankLine(text))
        return false;
    return recordFromText(text, record);
}

WriteStatus RecordFile::addRecord(const DiaryRecord& record, const Placement& place) const
{
    QByteArray line;
    if (WriteStatus status = encodeLine(record, line); !status.ok())
        return status;
    return FileUpdate::update(m_folder, DiaryFiles::Data, path(), FileUpdate::Backup::FirstOfDay,
                              FileUpdate::Basis::Current,
                              [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
                                  content = place(current.bytes, line);
                                  return WriteStatus::success();
                              });
}

WriteStatus RecordFile::append(const DiaryRecord& record) const
{
    return addRecord(record, withLine);
}

WriteStatus RecordFile::insertInDateOrder(const DiaryRecord& record) const
{
    return addRecord(record, [&](const QByteArray& bytes, const QByteArray& line) {
        return withRecordInserted(bytes, record, line);
    });
}

WriteStatus RecordFile::add(const DiaryRecord& record) const
{
    return addRecord(record, [&](const QByteArray& bytes, const QByteArray& line) {
        // Decided from the file as it is now, not from what a view read earlier: a line
        // another program added meanwhile counts.
        QString last;
        return lastRecordDate(bytes, last) && last > record.date
                   ? withRecordInserted(bytes, record, line)
                   : withLine(bytes, line);
    });
}

WriteStatus RecordFile::rewriteAll(const QVector<DiaryRecord>& records) const
{
    return FileUpdate::update(
        m_folder, DiaryFiles::Data, path(), FileUpdate::Backup::BeforeChange,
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
        m_folder, DiaryFiles::Data, path(), FileUpdate::Backup::BeforeChange,
        FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            if (!current.exists) {
                skip = true; // no file, no record to rename
                return WriteStatus::success();
            }
            const QVector<Line> lines = parseLines(current.bytes);
            QList<QByteArray> out;
            out.reserve(lines.size());
            for (const Line& line : lines) {
                if (line.blank)
                    continue;
                if (!line.isRecord || line.record.item != oldName) {
                    out.append(line.raw); // unchanged, byte for byte
                    continue;
                }
                DiaryRecord renamed = line.record;
                renamed.item = newName;
                QByteArray encoded;
                if (WriteStatus status = encodeLine(renamed, encoded); !status.ok())
                    return status;
                out.append(encoded);
            }
            content = StoreText::joinLines(out);
            return WriteStatus::success();
        });
}

WriteStatus RecordFile::clear() const
{
    return FileUpdate::update(m_folder, DiaryFiles::Data, path(), FileUpdate::Backup::BeforeChange,
                              FileUpdate::Basis::Current,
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
        readAsHeld([&](const DiaryRecord& record, const QString& count) {
            result.value.records.append(record);
            counts.append(count);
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
    HeldLines lines(each, result.value);
    readHeld(read.value, lines);
    return result;
}

ReadResult<RecordList> RecordFile::readAll(FileStamp& stamp) const
{
    ReadResult<RecordList> result;
    const ReadResult<QByteArray> read = SafeWrite::readFile(path());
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
                                                 FileStamp& stamp, bool& changedOnDisk) const
{
    changedOnDisk = false;
    if (edit.index < 0 || edit.index >= records.size())
        return WriteStatus::failure(
            StoreText::refused(path(), QStringLiteral("変更する記録がありません")));
    const qsizetype at = edit.index;
    if (edit.replacement) {
        const DiaryRecord& replacement = *edit.replacement;
        return rewriteIfUnchanged(
            records.size(),
            [&](qsizetype j) -> const DiaryRecord& { return j == at ? replacement : records[j]; },
            true, badLines, stamp, changedOnDisk);
    }
    return rewriteIfUnchanged(
        records.size() - 1,
        [&](qsizetype j) -> const DiaryRecord& { return records[j < at ? j : j + 1]; }, true,
        badLines, stamp, changedOnDisk);
}

WriteStatus RecordFile::rewriteIfUnchanged(qsizetype size, const RecordAt& recordAt,
                                           bool emptySpare, QVector<BadLine>& badLines,
                                           FileStamp& stamp, bool& changedOnDisk) const
{
    changedOnDisk = false;
    const QString file = path();
    auto changed = [&] {
        changedOnDisk = true;
        return WriteStatus::failure(
            StoreText::refused(file, QStringLiteral("読み込んだ後にファイルが変更されています")));
    };
    if (!stamp.taken)
        return changed();
    QByteArray written;
    WriteStatus status = FileUpdate::update(
        m_folder, DiaryFiles::Data, file, FileUpdate::Backup::BeforeChange,
        // The stamp says what the values were read from, more exactly than what this process
        // last saw of the file: the file must still be that.
        FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
            changedOnDisk = false; // decided anew when the update starts again
            if (!(current == SafeWrite::Snapshot{stamp.present, stamp.bytes}))
                return changed();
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
