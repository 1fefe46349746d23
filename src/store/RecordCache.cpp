#include "RecordCache.h"

#include "DiaryStore.h"
#include "SafeWrite.h"
#include "SharedBytes.h"
#include "StoreText.h"

#include <algorithm>
#include <cstring>
#include <limits>

static_assert(SafeWrite::MaxFileSize <= std::numeric_limits<LineOffsets::value_type>::max(),
              "every offset of a file that is read fits a line offset");

namespace {

qsizetype lowerBound(const LineOffsets& v, qsizetype offset)
{
    return std::lower_bound(v.begin(), v.end(), quint32(offset)) - v.begin();
}

} // namespace

RecordCache::RecordCache(DiaryStore& store) : m_store(&store) {}

void RecordCache::keep(const QByteArray& bytes)
{
    m_bytes = bytes;
}

void RecordCache::forget()
{
    m_valid = false;
    m_bytes.clear();
    m_list = RecordList();
    m_lineStarts.clear();
    m_recordStarts.clear();
}

qsizetype RecordCache::recordLineStart(qsizetype index, const QByteArray& bytes) const
{
    if (!m_valid || bytes.constData() != m_bytes.constData() || bytes.size() != m_bytes.size() ||
        index < 0 || index >= qsizetype(m_recordStarts.size()))
        return -1;
    return qsizetype(m_recordStarts[size_t(index)]);
}

ReadResult<RecordList> RecordCache::read(const QString& path)
{
    ReadResult<RecordList> result;
    // What this process last read or wrote of the file serves while the file still holds it
    // (compared piece by piece, no copy made): the records' own bytes when the file is
    // unchanged, a save's new content right after it.
    ReadResult<QByteArray> read;
    if (m_store->lastSeen(path, read.value)) {
        if (m_valid && path == m_path && read.value.constData() == m_bytes.constData()) {
            m_lastParsed = 0;
            result.value = m_list;
            return result;
        }
    } else if (takeReadAhead(path)) {
        result.notice = StoreText::encodingNotice(path, m_bytes, true);
        result.value = m_list;
        return result;
    } else {
        read = m_store->readFile(path);
    }
    if (!read.ok()) {
        forget();
        m_lastParsed = 0;
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    if (!m_valid || path != m_path) {
        m_path = path;
        m_ahead = nullptr; // of no use once the records are parsed here
        parseAll(read.value);
    } else if (read.value == m_bytes) {
        // The same bytes in another array (a save that changed nothing): one copy is kept.
        keep(read.value);
        m_lastParsed = 0;
    } else {
        update(read.value);
    }
    result.notice = StoreText::encodingNotice(path, m_bytes, true);
    result.value = m_list;
    return result;
}

void RecordCache::parseAll(const QByteArray& bytes)
{
    // The parser keeps the texts it has met; the old records go before the new ones are made.
    ParsedRecords parsed;
    parsed.parser = std::move(m_parser);
    forget();
    parsed.parseAll(bytes);
    adopt(std::move(parsed), bytes);
    m_lastParsed = qsizetype(m_lineStarts.size());
}

bool RecordCache::takeReadAhead(const QString& path)
{
    if (!m_ahead)
        return false;
    RecordReadAhead::Result ahead = m_ahead->take();
    m_ahead = nullptr;
    // Taken while the file still holds the bytes parsed (compared a piece at a time, not read
    // again beside them): they are then what this read finds, and remembered as read.
    const SafeWrite::Snapshot seen{true, ahead.parsed.bytes};
    if (ahead.path != path || seen.bytes.isEmpty() || !SafeWrite::holds(path, seen))
        return false;
    m_store->remember(path, seen);
    m_path = path;
    adopt(std::move(ahead.parsed), seen.bytes);
    return true;
}

void RecordCache::adopt(ParsedRecords&& parsed, const QByteArray& bytes)
{
    forget();
    // The array read here, which the store's memory of the file shares, not the parse's copy.
    keep(bytes);
    m_list = std::move(parsed.list);
    m_lineStarts = std::move(parsed.lineStarts);
    m_recordStarts = std::move(parsed.recordStarts);
    m_parser = std::move(parsed.parser);
    m_lastParsed = 0; // parsed by another
    m_valid = true;
}

void RecordCache::update(const QByteArray& bytes)
{
    const char* o = m_bytes.constData();
    const char* n = bytes.constData();
    const qsizetype oSize = m_bytes.size();
    const qsizetype nSize = bytes.size();

    // The lines before P are the same in both, and so are the lines from k (old) and k + delta
    // (new) on: P and k are line starts in both.
    const qsizetype p = SharedBytes::atStart(o, n, std::min(oSize, nSize));
    qsizetype start = p;
    while (start > 0 && o[start - 1] != '\n')
        --start;
    const qsizetype s = SharedBytes::atEnd(o, oSize, n, nSize, std::min(oSize, nSize) - start);
    const qsizetype delta = nSize - oSize;
    // The shared end begins with a whole line when a line ends just before it in both;
    // otherwise with the first line that begins inside it.
    const qsizetype shared = oSize - s;
    qsizetype end = oSize;
    if ((shared == 0 || o[shared - 1] == '\n') &&
        (shared + delta == 0 || n[shared + delta - 1] == '\n')) {
        end = shared;
    } else if (const void* lf = std::memchr(o + shared, '\n', size_t(s))) {
        end = static_cast<const char*>(lf) - o + 1;
    }

    const qsizetype firstLine = lowerBound(m_lineStarts, start);
    const qsizetype endLine = lowerBound(m_lineStarts, end);
    const qsizetype firstRecord = lowerBound(m_recordStarts, start);
    const qsizetype endRecord = lowerBound(m_recordStarts, end);

    RecordList middle;
    LineOffsets lineStarts;
    LineOffsets recordStarts;
    m_parser.parse(bytes, start, end + delta, int(firstLine + 1), middle, &lineStarts,
                   &recordStarts);
    m_lastParsed = qsizetype(lineStarts.size());
    const qsizetype lineShift = qsizetype(lineStarts.size()) - (endLine - firstLine);
    const qsizetype recordShift = middle.records.size() - (endRecord - firstRecord);

    // Records. A vector that must grow grows by little: a long diary's records are many.
    const qsizetype needed = m_list.records.size() + recordShift;
    if (m_list.records.capacity() < needed)
        m_list.records.reserve(needed + needed / 64 + 16);
    // A record changed in place (a note, a time) moves none of the others.
    if (recordShift != 0) {
        m_list.records.remove(firstRecord, endRecord - firstRecord);
        m_list.records.insert(firstRecord, middle.records.size(), DiaryRecord());
    }
    std::move(middle.records.begin(), middle.records.end(), m_list.records.begin() + firstRecord);
    // Still in date order when the lines parsed are, and so are the records now on either side
    // of them. A list once out of order stays so until it is parsed whole again.
    if (m_list.datesInOrder) {
        const QVector<DiaryRecord>& records = m_list.records;
        auto rises = [&records](qsizetype i) {
            return i <= 0 || i >= records.size() || !(records.at(i).date < records.at(i - 1).date);
        };
        m_list.datesInOrder =
            middle.datesInOrder && rises(firstRecord) && rises(firstRecord + middle.records.size());
    }

    // The lines that are not records: the ones before stay, the middle's are new, the ones
    // after move with their lines.
    QVector<BadLine> badLines;
    badLines.reserve(m_list.badLines.size() + middle.badLines.size());
    for (const BadLine& bad : std::as_const(m_list.badLines))
        if (bad.lineNumber - 1 < firstLine)
            badLines.append(bad);
    for (BadLine& bad : middle.badLines) {
        bad.recordsBefore += int(firstRecord);
        badLines.append(std::move(bad));
    }
    for (const BadLine& bad : std::as_const(m_list.badLines)) {
        if (bad.lineNumber - 1 >= endLine) {
            BadLine moved = bad;
            moved.lineNumber += int(lineShift);
            moved.recordsBefore += int(recordShift);
            badLines.append(moved);
        }
    }
    m_list.badLines = std::move(badLines);

    // Offsets.
    // Grown by little, as the records are: a doubled vector would hold megabytes unused.
    auto splice = [delta](LineOffsets& v, qsizetype from, qsizetype to, const LineOffsets& mid) {
        for (qsizetype i = to; i < qsizetype(v.size()); ++i)
            v[size_t(i)] = quint32(qsizetype(v[size_t(i)]) + delta);
        const size_t needed = v.size() - size_t(to - from) + mid.size();
        if (v.capacity() < needed)
            v.reserve(needed + needed / 64 + 16);
        v.erase(v.begin() + from, v.begin() + to);
        v.insert(v.begin() + from, mid.begin(), mid.end());
    };
    splice(m_lineStarts, firstLine, endLine, lineStarts);
    splice(m_recordStarts, firstRecord, endRecord, recordStarts);
    keep(bytes);
}
