#include "RecordFile.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "FieldLine.h"
#include "Numbers.h"
#include "RecordParser.h"
#include "SafeWrite.h"
#include "StoreText.h"

#include <QFileInfo>

#include <algorithm>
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
    QString text; // the decoded text, U+FFFD for bytes that are not CP932
};

bool isBlankLine(QStringView text)
{
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

bool recordFromText(QStringView text, DiaryRecord& record)
{
    const QStringList fields = FieldLine::split(text);
    if (fields.size() != 6)
        return false;
    float count = 0.0f;
    if (!Numbers::parseCount(fields[3], count))
        return false;
    record.date = fields[0];
    record.time = fields[1];
    record.item = fields[2];
    record.count = count;
    record.note = fields[4];
    record.spare = fields[5];
    return true;
}

void classify(Line& line, bool decoded)
{
    line.blank = decoded && isBlankLine(line.text);
    line.isRecord = decoded && !line.blank && recordFromText(line.text, line.record);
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

// The current lines of the file; a missing file has none.
bool readLines(const QString& path, QVector<Line>& lines, WriteStatus& failure)
{
    const ReadResult<QByteArray> read = SafeWrite::readFile(path);
    if (read.status == ReadStatus::Missing) {
        lines.clear();
        return true;
    }
    if (!read.ok()) {
        failure = WriteStatus::failure(read.error);
        return false;
    }
    lines = parseLines(read.value);
    return true;
}

// insertInDateOrder's quick way, for a file whose lines all end in CR LF and none is blank (the
// rewrite changes no other byte then): the new line goes into the bytes before the first record
// of a later day, and only the lines whose first field is a later date are parsed. False when
// the file is not of that kind or cannot be read (then failure tells why).
bool spliceInDateOrder(const QString& path, const QString& date, const QByteArray& newLine,
                       QByteArray& content, WriteStatus& failure)
{
    ReadResult<QByteArray> read = SafeWrite::readFile(path);
    if (!read.ok() && read.status != ReadStatus::Missing) {
        failure = WriteStatus::failure(read.error);
        return false;
    }
    const QByteArray& bytes = read.value;
    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        return false;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::optional<RecordParser> parser;
    qsizetype at = size;
    for (qsizetype start = 0; start < size;) {
        const qsizetype lf =
            static_cast<const char*>(std::memchr(data + start, '\n', size_t(size - start))) - data;
        const qsizetype stop = lf - 1;
        if (stop < start || data[stop] != '\r')
            return false;
        qsizetype i = start;
        while (i < stop && blank(data[i]))
            ++i;
        if (i == stop)
            return false; // a blank line, which the rewrite drops
        qsizetype end = stop;
        if (data[i] == '"') {
            ++i;
            const void* quote = std::memchr(data + i, '"', size_t(stop - i));
            end = quote ? static_cast<const char*>(quote) - data : stop;
        } else if (const void* comma = std::memchr(data + i, ',', size_t(stop - i))) {
            end = static_cast<const char*>(comma) - data;
        }
        // Printable ASCII compares as it is; anything else is decoded first.
        const bool printable =
            std::all_of(data + i, data + end, [](char c) { return c >= 0x20 && c < 0x7f; });
        QString field;
        const bool later =
            printable
                ? QString::compare(date, QLatin1StringView(data + i, end - i)) < 0
                : Cp932::decode(QByteArray::fromRawData(data + i, end - i), field) && field > date;
        if (later) {
            if (!parser)
                parser.emplace();
            RecordList line;
            parser->parse(bytes, start, lf + 1, 1, line);
            if (!line.records.isEmpty()) {
                at = start;
                break;
            }
        }
        start = lf + 1;
    }
    // Into the bytes read, which have room to spare: no second copy of a long diary.
    content = std::move(read.value);
    content.insert(at, newLine + "\r\n");
    return true;
}

// "2004/10/27 07:05:09 の記録の": which record a refusal is about.
QString recordLabel(const DiaryRecord& record)
{
    const QString when = (record.date + QLatin1Char(' ') + record.time).trimmed();
    return when.isEmpty() ? QStringLiteral("記録の") : when + QStringLiteral(" の記録の");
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
    if (!std::isfinite(record.count)) {
        line.clear();
        return WriteStatus::failure(StoreText::refused(
            DiaryFiles::Data, recordLabel(record) + QStringLiteral("回数が数値ではありません")));
    }
    return WriteStatus::success();
}

bool RecordFile::parseLine(const QByteArray& raw, DiaryRecord& record)
{
    QByteArray bytes = raw;
    if (bytes.endsWith('\r'))
        bytes.chop(1);
    QString text;
    if (!Cp932::decode(bytes, text) || isBlankLine(text))
        return false;
    return recordFromText(text, record);
}

WriteStatus RecordFile::append(const DiaryRecord& record) const
{
    QByteArray line;
    if (WriteStatus status = encodeLine(record, line); !status.ok())
        return status;
    return SafeWrite::appendLine(path(), line);
}

WriteStatus RecordFile::insertInDateOrder(const DiaryRecord& record) const
{
    QByteArray newLine;
    if (WriteStatus status = encodeLine(record, newLine); !status.ok())
        return status;
    const QString file = path();
    WriteStatus failure;
    QByteArray spliced;
    if (spliceInDateOrder(file, record.date, newLine, spliced, failure))
        return SafeWrite::replaceThrough(m_folder.filePath(DiaryFiles::DataCopy), file, spliced);
    if (!failure.ok())
        return failure;
    QVector<Line> lines;
    if (!readLines(file, lines, failure))
        return failure;

    QList<QByteArray> out;
    out.reserve(lines.size() + 1);
    bool inserted = false;
    for (const Line& line : lines) {
        if (line.blank)
            continue;
        // Before the first record of a later day: after every record of the new record's day.
        if (!inserted && line.isRecord && line.record.date > record.date) {
            out.append(newLine);
            inserted = true;
        }
        out.append(line.raw);
    }
    if (!inserted)
        out.append(newLine);
    return SafeWrite::replaceThrough(m_folder.filePath(DiaryFiles::DataCopy), file,
                                     StoreText::joinLines(out));
}

WriteStatus RecordFile::rewriteAll(const QVector<DiaryRecord>& records) const
{
    QList<QByteArray> encoded;
    encoded.reserve(records.size());
    for (const DiaryRecord& record : records) {
        QByteArray line;
        if (WriteStatus status = encodeLine(record, line); !status.ok())
            return status;
        encoded.append(line);
    }
    const QString file = path();
    QVector<Line> lines;
    WriteStatus failure;
    if (!readLines(file, lines, failure))
        return failure;

    // Each bad line goes back after as many records as stood before it in the file.
    QList<QByteArray> out;
    out.reserve(encoded.size() + lines.size());
    qsizetype next = 0; // records written so far
    qsizetype recordsBefore = 0;
    for (const Line& line : lines) {
        if (line.isRecord) {
            ++recordsBefore;
            continue;
        }
        if (line.blank)
            continue;
        const qsizetype place = std::min(recordsBefore, encoded.size());
        while (next < place)
            out.append(encoded[next++]);
        out.append(line.raw);
    }
    while (next < encoded.size())
        out.append(encoded[next++]);
    return SafeWrite::replaceFile(file, StoreText::joinLines(out));
}

WriteStatus RecordFile::renameItem(const QString& oldName, const QString& newName) const
{
    const QString file = path();
    QVector<Line> lines;
    WriteStatus failure;
    if (!readLines(file, lines, failure))
        return failure;
    if (lines.isEmpty() && !QFileInfo::exists(file))
        return WriteStatus::success(); // no file, no record to rename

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
    return SafeWrite::replaceThrough(m_folder.filePath(DiaryFiles::DataRename), file,
                                     StoreText::joinLines(out));
}

WriteStatus RecordFile::clear() const
{
    return SafeWrite::replaceFile(path(), QByteArray());
}
