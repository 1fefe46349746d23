#include "RecordParser.h"

#include "Cp932.h"
#include "LineSpan.h"
#include "Numbers.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The first c in line from i on, or n. Fields are short: a plain loop beats memchr's start-up.
qsizetype find(const char* line, qsizetype i, qsizetype n, char c)
{
    while (i < n && line[i] != c)
        ++i;
    return i;
}

struct Span
{
    const char* data;
    qsizetype size;
};

} // namespace

RecordParser::RecordParser()
{
    // Most ASCII bytes read as themselves; the converter's table swaps a few control codes
    // (0x1A, 0x1C, 0x7F), which go through it. The fast way relies on the delimiters reading
    // as themselves and on no other byte reading as one.
    m_plain.fill(false);
    const QString delimiters = QStringLiteral("\",  \t\r\n");
    for (int b = 0; b < 0x80; ++b) {
        QString text;
        if (Cp932::decode(QByteArray(1, char(b)), text) && text.size() == 1)
            m_plain[b] = text.at(0).unicode() == b;
        if (!m_plain[b] && text.size() == 1 && delimiters.contains(text.at(0)))
            m_delimitersPlain = false;
    }
    for (const QChar delimiter : delimiters)
        m_delimitersPlain = m_delimitersPlain && m_plain[delimiter.unicode()];
}

bool RecordParser::isPlain(const char* data, qsizetype size) const
{
    for (qsizetype i = 0; i < size; ++i)
        if (!m_plain[uchar(data[i])])
            return false;
    return true;
}

bool RecordParser::decode(const char* data, qsizetype size, QString& out)
{
    if (!m_decoder->isValid())
        return false;
    out = m_decoder->decode(QByteArrayView(data, size));
    if (!m_decoder->hasError())
        return true;
    // The converter keeps its error flag once set: a new one is made in place.
    m_decoder.make();
    return false;
}

bool RecordParser::text(const char* data, qsizetype size, QHash<QByteArray, QString>& pool,
                        QString& out)
{
    if (size == 0) {
        out = QString();
        return true;
    }
    const auto found = pool.constFind(QByteArray::fromRawData(data, size));
    if (found != pool.constEnd()) {
        out = *found;
        return true;
    }
    if (isPlain(data, size))
        out = QString::fromLatin1(data, size);
    else if (!decode(data, size, out))
        return false;
    pool.insert(QByteArray(data, size), out);
    return true;
}

namespace {

// The texts of the seconds of a day, "HH:MM:SS" each (with a NUL after it), made an hour at a
// time as the hours are first met. A time read from a file points into this table: copying it
// costs no reference count, and the table lives as long as the program, longer than any record.
class DayTimes
{
public:
    static constexpr int DaySeconds = 24 * 3600;

    static QString text(int second)
    {
        const int hour = second / 3600;
        if (!s_made[hour].load(std::memory_order_acquire)) {
            const std::lock_guard<std::mutex> lock(s_making);
            if (!s_made[hour].load(std::memory_order_relaxed)) {
                make(hour);
                s_made[hour].store(true, std::memory_order_release);
            }
        }
        return QString::fromRawData(reinterpret_cast<const QChar*>(at(second)), 8);
    }

private:
    static constexpr int Width = 9;
    static char16_t* at(int second) { return s_texts + qsizetype(second) * Width; }
    static void make(int hour)
    {
        for (int second = hour * 3600; second < (hour + 1) * 3600; ++second) {
            const int minute = second / 60 % 60;
            const int s = second % 60;
            char16_t* t = at(second);
            t[0] = char16_t('0' + hour / 10);
            t[1] = char16_t('0' + hour % 10);
            t[2] = u':';
            t[3] = char16_t('0' + minute / 10);
            t[4] = char16_t('0' + minute % 10);
            t[5] = u':';
            t[6] = char16_t('0' + s / 10);
            t[7] = char16_t('0' + s % 10);
            t[8] = 0;
        }
    }
    static inline char16_t s_texts[DaySeconds * Width] = {};
    static inline std::atomic<bool> s_made[24] = {};
    static inline std::mutex s_making;
};

} // namespace

bool RecordParser::time(const char* data, qsizetype size, QString& out)
{
    // "HH:MM:SS" as the program writes it: the day's table of times.
    auto digit = [data](int i) { return data[i] >= '0' && data[i] <= '9'; };
    if (size == 8 && data[2] == ':' && data[5] == ':' && digit(0) && digit(1) && digit(3) &&
        digit(4) && digit(6) && digit(7)) {
        const int second = ((data[0] - '0') * 10 + (data[1] - '0')) * 3600 +
                           ((data[3] - '0') * 10 + (data[4] - '0')) * 60 + (data[6] - '0') * 10 +
                           (data[7] - '0');
        // Minutes and seconds past 59 are not the table's ("00:99:00" stays as written).
        if (second < DayTimes::DaySeconds && data[3] <= '5' && data[6] <= '5') {
            out = DayTimes::text(second);
            return true;
        }
    }
    return text(data, size, m_times, out);
}

bool RecordParser::date(const char* data, qsizetype size, QString& out)
{
    // "yyyy/mm/dd" as the program writes it: its eight digits are the key.
    if (size == 10 && data[4] == '/' && data[7] == '/') {
        quint32 key = 0;
        bool digits = true;
        for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
            digits = digits && data[i] >= '0' && data[i] <= '9';
            key = key * 10 + quint32(data[i] - '0');
        }
        if (digits) {
            // Dates rise through a file: one after the last met is new to this reading, made
            // without a look-up (the table would grow by every day of a long diary). One met
            // again out of order shares the string of its first return.
            const bool later = key > m_lastDay;
            m_lastDay = key;
            if (later) {
                out = QString::fromLatin1(data, size);
                return true;
            }
            auto found = m_days.constFind(key);
            if (found == m_days.constEnd())
                found = m_days.insert(key, QString::fromLatin1(data, size));
            out = *found;
            return true;
        }
    }
    return text(data, size, m_dates, out);
}

bool RecordParser::item(const char* data, qsizetype size, QString& out)
{
    // A diary has few items: the ones met last are looked at before the others.
    for (const auto& [bytes, text] : m_recentItems) {
        if (bytes.size() == size && std::memcmp(bytes.constData(), data, size_t(size)) == 0) {
            out = text;
            return true;
        }
    }
    if (!text(data, size, m_texts, out))
        return false;
    if (m_recentItems.size() < RecentItems)
        m_recentItems.push_back({QByteArray(data, size), out});
    return true;
}

RecordParser::LineKind RecordParser::parseLine(QByteArrayView raw, DiaryRecord& record,
                                               QByteArrayView* count)
{
    // A converter that does not read the delimiters as themselves is no CP932 converter: no
    // line can be read as a record with it.
    if (!m_delimitersPlain)
        return LineKind::Bad;
    const char* line = raw.data();
    const qsizetype n = raw.size();

    qsizetype i = 0;
    while (i < n && isBlank(line[i]))
        ++i;
    if (i == n)
        return LineKind::Blank;

    // The fields by the reading rule of FieldLine::split, and the bytes between them that are
    // not ASCII (after a closing quote), which must decode too for the line to be a record.
    Span fields[6];
    int fieldCount = 0;
    while (true) {
        while (i < n && isBlank(line[i]))
            ++i;
        if (fieldCount == 6)
            return LineKind::Bad; // a seventh field
        if (i < n && line[i] == '"') {
            const qsizetype start = i + 1;
            const qsizetype end = find(line, start, n, '"');
            fields[fieldCount++] = {line + start, end - start};
            i = end;
            const qsizetype next = find(line, i, n, ',');
            if (end < n && !isPlain(line + end + 1, next - end - 1)) {
                QString skipped;
                if (!decode(line + end + 1, next - end - 1, skipped))
                    return LineKind::Bad;
            }
            i = next;
        } else {
            const qsizetype end = find(line, i, n, ',');
            fields[fieldCount++] = {line + i, end - i};
            i = end;
        }
        if (i >= n)
            break;
        ++i; // the comma: another field follows, if only an empty one
    }
    if (fieldCount != 6)
        return LineKind::Bad;
    float value = 0.0f;
    // A count beyond any real one is no record (its whole totals would leave the 64-bit range).
    if (!Numbers::parseCount(QByteArrayView(fields[3].data, fields[3].size), value) ||
        std::fabs(double(value)) > Numbers::MaxCount)
        return LineKind::Bad;

    // Dates come in runs of one day.
    const Span& date = fields[0];
    if (date.size == m_lastDate.size() &&
        std::memcmp(date.data, m_lastDate.constData(), size_t(date.size)) == 0) {
        record.date = m_lastDateText;
    } else {
        if (!this->date(date.data, date.size, record.date))
            return LineKind::Bad;
        // In the array it already has: no allocation for every day.
        m_lastDate.resize(date.size);
        std::memcpy(m_lastDate.data(), date.data, size_t(date.size));
        m_lastDateText = record.date;
    }
    if (!time(fields[1].data, fields[1].size, record.time) ||
        !item(fields[2].data, fields[2].size, record.item) ||
        !text(fields[4].data, fields[4].size, m_texts, record.note) ||
        !text(fields[5].data, fields[5].size, m_texts, record.spare))
        return LineKind::Bad;
    record.count = value;
    if (count) {
        QByteArrayView held(fields[3].data, fields[3].size);
        while (!held.isEmpty() && isBlank(held.front()))
            held = held.sliced(1);
        while (!held.isEmpty() && isBlank(held.back()))
            held.chop(1);
        *count = held;
    }
    return LineKind::Record;
}

namespace {

// Whether the dates of records met one after the other never go back. A day's records share
// one date string, so most records are known by its address.
class DateOrder
{
public:
    explicit DateOrder(const QString* before)
    {
        if (before)
            m_last = *before;
        m_any = before != nullptr;
    }

    void add(const QString& date)
    {
        if (!m_rising ||
            (m_any && date.constData() == m_last.constData() && date.size() == m_last.size()))
            return;
        if (m_any && date < m_last)
            m_rising = false;
        else
            m_last = date;
        m_any = true;
    }

    bool rising() const { return m_rising; }

private:
    QString m_last;
    bool m_any = false;
    bool m_rising = true;
};

// Every line from `from` to `to`, read straight into the place the sink makes for it: the sink
// keeps it when it is a record and takes the place back otherwise. True when the records' dates
// never go back, from `before` (the date of the record before them, if any) on.
template <class Sink>
bool eachLine(RecordParser& parser, const QByteArray& bytes, qsizetype from, qsizetype to,
              int firstLine, const QString* before, QVector<BadLine>& badLines, Sink& sink)
{
    const char* data = bytes.constData();
    DateOrder order(before);
    qsizetype start = from;
    int number = firstLine;
    while (start < to) {
        const LineSpan line = LineSpan::at(data, start, to);
        const qsizetype stop = line.stop;
        sink.line(start);
        DiaryRecord& record = sink.place();
        switch (parser.parseLine(QByteArrayView(data + start, stop - start), record)) {
        case RecordParser::LineKind::Blank:
            sink.drop();
            break;
        case RecordParser::LineKind::Record:
            order.add(record.date);
            sink.keep(start);
            break;
        case RecordParser::LineKind::Bad: {
            sink.drop();
            const QByteArray raw = bytes.mid(start, stop - start);
            badLines.append(BadLine{number, raw, Cp932::decodeLossy(raw), int(sink.made())});
            break;
        }
        }
        ++number;
        start = line.next;
    }
    return order.rising();
}

// Records appended to a list, offsets to vectors when they are asked for.
struct ListSink
{
    RecordList& out;
    LineOffsets* lineStarts;
    LineOffsets* recordStarts;

    void line(qsizetype start)
    {
        if (lineStarts)
            lineStarts->push_back(quint32(start));
    }
    DiaryRecord& place() { return out.records.emplaceBack(); }
    void keep(qsizetype start)
    {
        if (recordStarts)
            recordStarts->push_back(quint32(start));
    }
    void drop() { out.records.removeLast(); }
    qsizetype made() const { return out.records.size(); }
};

// Records made in room made ahead, one place after the other.
struct RoomSink
{
    const RecordParser::Room& room;
    qsizetype lines = 0;
    qsizetype records = 0;

    void line(qsizetype start) { room.lineStarts[lines++] = quint32(start); }
    DiaryRecord& place() { return *new (room.records + records) DiaryRecord(); }
    void keep(qsizetype start) { room.recordStarts[records++] = quint32(start); }
    void drop() { room.records[records].~DiaryRecord(); }
    qsizetype made() const { return records; }
};

} // namespace

void RecordParser::parse(const QByteArray& bytes, qsizetype from, qsizetype to, int firstLine,
                         RecordList& out, LineOffsets* lineStarts, LineOffsets* recordStarts)
{
    const bool before = out.records.isEmpty() || out.datesInOrder;
    ListSink sink{out, lineStarts, recordStarts};
    const bool rising = eachLine(*this, bytes, from, to, firstLine,
                                 out.records.isEmpty() ? nullptr : &out.records.constLast().date,
                                 out.badLines, sink);
    out.datesInOrder = before && rising;
}

RecordParser::Made RecordParser::parseInto(const QByteArray& bytes, qsizetype from, qsizetype to,
                                           int firstLine, const Room& room,
                                           QVector<BadLine>& badLines)
{
    RoomSink sink{room};
    const bool rising = eachLine(*this, bytes, from, to, firstLine, nullptr, badLines, sink);
    return {sink.records, rising};
}

RecordList RecordParser::parseAll(const QByteArray& bytes)
{
    RecordList list;
    qsizetype lines = 1;
    for (const char *p = bytes.constData(), *end = p + bytes.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++lines;
    list.records.reserve(lines);
    parse(bytes, 0, bytes.size(), 1, list);
    return list;
}
