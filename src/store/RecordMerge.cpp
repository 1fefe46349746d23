#include "RecordMerge.h"

#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "LargeBuffer.h"
#include "LineSpan.h"
#include "RecordParser.h"
#include "RecordWriter.h"
#include "SharedBytes.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <string_view>

namespace {

struct Key
{
    const DiaryRecord* record;
    bool operator==(const Key& other) const { return *record == *other.record; }
};

size_t qHash(const Key& key, size_t seed = 0)
{
    const DiaryRecord& r = *key.record;
    return qHashMulti(seed, r.date, r.time, r.item, r.count, r.note, r.spare);
}

// The first offset where the two differ, backed off to the start of a line of both.
qsizetype sharedStart(const QByteArray& a, const QByteArray& b)
{
    const char* x = a.constData();
    qsizetype p = SharedBytes::atStart(x, b.constData(), std::min(a.size(), b.size()));
    if (p == a.size() && p == b.size())
        return p;
    while (p > 0 && x[p - 1] != '\n')
        --p;
    return p;
}

// The length of the lines both share at their end, after `start`.
qsizetype sharedEnd(const QByteArray& a, const QByteArray& b, qsizetype start)
{
    qsizetype s = SharedBytes::atEnd(a.constData(), a.size(), b.constData(), b.size(),
                                     std::min(a.size(), b.size()) - start);
    auto lineStart = [&](const QByteArray& bytes, qsizetype at) {
        return at == start || bytes.at(at - 1) == '\n';
    };
    while (s > 0 && !(lineStart(a, a.size() - s) && lineStart(b, b.size() - s)))
        --s;
    return s;
}

// The date of a line that is a record, or false: the writer's own form read at a glance as
// its ten ASCII bytes (ascii set), any other line parsed (text set).
bool lineDate(RecordParser& parser, QByteArrayView raw, std::string_view& ascii, QString& text)
{
    ascii = {};
    if (raw.size() > 12 && raw[0] == '"' && raw[11] == '"' && raw[12] == ',') {
        bool plain = true;
        for (qsizetype i = 1; i < 11; ++i)
            plain = plain && uchar(raw[i]) < 0x80 && raw[i] != '"';
        if (plain) {
            ascii = std::string_view(raw.data() + 1, 10);
            return true;
        }
    }
    DiaryRecord record;
    if (parser.parseLine(raw, record) != RecordParser::LineKind::Record)
        return false;
    text = record.date;
    return true;
}

// The date of a record to put in, as bytes when it is plain ASCII.
struct NewDate
{
    QString text;
    QByteArray ascii; // empty when the date is not plain ASCII

    explicit NewDate(const QString& date) : text(date)
    {
        for (const QChar c : date)
            if (c.unicode() >= 0x80)
                return;
        ascii = date.toLatin1();
    }
    // True when the line's date (one of the two given) is later than this one.
    bool before(std::string_view lineAscii, const QString& lineText) const
    {
        if (!lineAscii.empty() && !ascii.isEmpty())
            return lineAscii > std::string_view(ascii.constData(), size_t(ascii.size()));
        const QString line =
            lineAscii.empty() ? lineText
                              : QString::fromLatin1(lineAscii.data(), qsizetype(lineAscii.size()));
        return line > text;
    }
};

} // namespace

namespace RecordMerge {

QVector<DiaryRecord> missing(const QVector<DiaryRecord>& base, const QVector<DiaryRecord>& other)
{
    QHash<Key, int> held;
    held.reserve(base.size());
    for (const DiaryRecord& r : base)
        ++held[Key{&r}];
    QVector<DiaryRecord> out;
    for (const DiaryRecord& r : other) {
        auto found = held.find(Key{&r});
        if (found != held.end() && *found > 0)
            --*found;
        else
            out.append(r);
    }
    return out;
}

QVector<DiaryRecord> keepChosen(const QVector<DiaryRecord>& records,
                                const QVector<DiaryRecord>& chosen)
{
    QHash<Key, int> wanted;
    for (const DiaryRecord& r : chosen)
        ++wanted[Key{&r}];
    QVector<DiaryRecord> out;
    for (const DiaryRecord& r : records) {
        auto found = wanted.find(Key{&r});
        if (found != wanted.end() && *found > 0) {
            --*found;
            out.append(r);
        }
    }
    return out;
}

QStringList missingItems(const QStringList& base, const QStringList& other)
{
    QSet<QString> seen(base.begin(), base.end());
    QStringList out;
    for (const QString& item : other) {
        if (seen.contains(item))
            continue;
        seen.insert(item);
        out.append(item);
    }
    return out;
}

Difference difference(const QByteArray& base, const QByteArray& other)
{
    Difference result;
    const qsizetype start = sharedStart(base, other);
    const qsizetype end = sharedEnd(base, other, start);
    const qsizetype baseStop = base.size() - end;
    const qsizetype otherStop = other.size() - end;
    if (start >= baseStop && start >= otherStop)
        return result;
    RecordList ours;
    RecordList theirs;
    RecordParser parser;
    parser.parse(base, start, baseStop, 1, ours);
    parser.parse(other, start, otherStop, 1, theirs);
    // The copy's bad lines are numbered from its first line: the shared lines before them are
    // counted only when there are some.
    if (!theirs.badLines.isEmpty()) {
        const int before = int(std::count(other.constBegin(), other.constBegin() + start, '\n'));
        for (BadLine& bad : theirs.badLines)
            bad.lineNumber += before;
    }
    result.records = missing(ours.records, theirs.records);
    QSet<QByteArray> held;
    for (const BadLine& bad : ours.badLines)
        held.insert(bad.raw);
    for (const BadLine& bad : theirs.badLines)
        if (!held.contains(bad.raw))
            result.badLines.append(bad);
    return result;
}

WriteStatus withRecordsInserted(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                                QByteArray& out)
{
    QVector<DiaryRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const DiaryRecord& a, const DiaryRecord& b) { return a.date < b.date; });
    QVector<QByteArray> lines;
    lines.reserve(sorted.size());
    RecordWriter writer;
    for (const DiaryRecord& r : sorted) {
        QByteArray line;
        if (WriteStatus status = writer.append(r, line); !status.ok())
            return status;
        lines.append(line);
    }
    qsizetype added = 0;
    for (const QByteArray& line : lines)
        added += line.size();
    out.clear();
    LargeBuffer::reserve(out, bytes.size() + added + 2);

    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype copied = 0; // bytes before this are in out
    qsizetype next = 0;   // the next record to put in
    QVector<NewDate> dates;
    dates.reserve(sorted.size());
    for (const DiaryRecord& r : sorted)
        dates.append(NewDate(r.date));
    RecordParser parser;
    QString text;
    std::string_view ascii;
    for (qsizetype start = 0; start < n && next < sorted.size();) {
        const LineSpan line = LineSpan::at(data, start, n);
        if (lineDate(parser, QByteArrayView(data + line.start, line.stop - line.start), ascii,
                     text) &&
            dates[next].before(ascii, text)) {
            out.append(data + copied, line.start - copied);
            copied = line.start;
            while (next < sorted.size() && dates[next].before(ascii, text))
                out += lines[next++];
        }
        start = line.next;
    }
    out.append(data + copied, n - copied);
    if (next < sorted.size() && !out.isEmpty() && !out.endsWith('\n'))
        out += out.endsWith('\r') ? "\n" : "\r\n";
    for (; next < sorted.size(); ++next)
        out += lines[next];
    return WriteStatus::success();
}

WriteStatus addRecords(DiaryStore& store, const Pick& pick, int& added)
{
    added = 0;
    WriteStatus status = FileUpdate::update(
        store, DiaryFiles::Data, store.filePath(DiaryFiles::Data), FileUpdate::Backup::BeforeChange,
        FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            const QVector<DiaryRecord> records = pick(current.bytes);
            added = int(records.size());
            if (records.isEmpty()) {
                skip = true;
                return WriteStatus::success();
            }
            return withRecordsInserted(current.bytes, records, content);
        });
    if (!status.ok())
        added = 0;
    return status;
}

} // namespace RecordMerge
