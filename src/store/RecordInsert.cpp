#include "RecordInsert.h"

#include "LargeBuffer.h"
#include "LineSpan.h"
#include "RecordParser.h"
#include "RecordWriter.h"
#include "SideBySide.h"

#include <QLatin1StringView>

#include <algorithm>
#include <numeric>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// The date of a record to put in, kept as bytes too when it is plain ASCII: a line's date is
// then compared without being converted.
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
    // Below zero when a date of plain ASCII bytes is earlier than this one, zero when equal.
    int compare(QByteArrayView lineDate) const
    {
        if (!ascii.isEmpty())
            return std::string_view(lineDate.data(), size_t(lineDate.size()))
                .compare(std::string_view(ascii.constData(), size_t(ascii.size())));
        return QLatin1StringView(lineDate).compare(text);
    }
};

// True when the line is in the writer's own form ("yyyy/mm/dd",...) with a date that makes it
// count for nothing: before `date`, or on that day too when sameDayToo. That is nearly every line
// of a long diary; any other line is read whole, so that a line that is not a record never counts.
bool passesAtAGlance(QByteArrayView raw, const NewDate& date, bool sameDayToo)
{
    if (raw.size() <= 12 || raw[0] != '"' || raw[11] != '"' || raw[12] != ',')
        return false;
    for (qsizetype i = 1; i < 11; ++i)
        if (uchar(raw[i]) >= 0x80 || raw[i] == '"')
            return false;
    const int order = date.compare(raw.sliced(1, 10));
    return order < 0 || (order == 0 && sameDayToo);
}

// Where records go, found in one pass over the file's lines, the records in date order (and
// time order within a day when timed): each a byte offset, at the start of a record's line or
// at the end of the bytes.
class Places
{
public:
    // order: the records to place, as indices into records, in date (and time) order.
    Places(const QVector<DiaryRecord>& records, const QVector<qsizetype>& order, bool timed)
        : m_records(records), m_order(order), m_timed(timed), m_at(order.size(), Pending)
    {
        if (!done())
            m_nextDate = NewDate(next().date);
    }

    bool done() const { return m_next == m_order.size(); }
    const NewDate& nextDate() const { return m_nextDate; }
    // True when a line can count for nothing to the records still to be placed (see
    // passesAtAGlance). Once a record of the next day is met, an earlier day's record after it
    // still moves the place, so every line is then read whole.
    bool unneeded(QByteArrayView raw) const
    {
        return m_dayLines.isEmpty() && passesAtAGlance(raw, nextDate(), !m_timed);
    }

    // A record's line, starting at offset `start`.
    void record(const DiaryRecord& line, qsizetype start)
    {
        settle(start);
        while (!done()) {
            if (line.date > nextDate().text) {
                placeDay(); // the first record of a later day closes it
                m_floor = start;
                continue;
            }
            if (line.date == nextDate().text && m_timed) {
                m_dayLines.append({line.time, Pending});
            } else {
                // An earlier day's record (or, not timed, one of the day): the day's records
                // go after it, whatever was met before.
                m_floor = Pending;
                m_dayLines.clear();
            }
            return;
        }
    }

    // The end of the bytes, at offset n: the records not placed yet go there. Where each
    // record of the order goes.
    QVector<qsizetype> finish(qsizetype n)
    {
        settle(n);
        while (!done()) {
            placeDay();
            m_floor = n;
        }
        return m_at;
    }

private:
    static constexpr qsizetype Pending = -1; // right before the next record's line

    // A record of the next day to place met on its line: its time, and where a record with a
    // time not earlier goes.
    struct DayLine
    {
        QString time;
        qsizetype after = Pending;
    };

    const DiaryRecord& next() const { return m_records[m_order[m_next]]; }

    void moveOn()
    {
        ++m_next;
        // Made once for each day: a long import has many records of a day.
        if (!done() && next().date != m_nextDate.text)
            m_nextDate = NewDate(next().date);
    }

    void settle(qsizetype start)
    {
        if (m_floor == Pending)
            m_floor = start;
        if (!m_dayLines.isEmpty() && m_dayLines.last().after == Pending)
            m_dayLines.last().after = start;
    }

    // Places the records of the next day: each after the last of the day's lines with a time
    // not later than its own (any, when not timed), or where the day's first line met is when
    // there is none; every one of them after the records of earlier days.
    void placeDay()
    {
        QVector<DayLine> byTime = m_dayLines;
        std::stable_sort(byTime.begin(), byTime.end(),
                         [](const DayLine& a, const DayLine& b) { return a.time < b.time; });
        for (qsizetype i = 1; i < byTime.size(); ++i)
            byTime[i].after = std::max(byTime[i].after, byTime[i - 1].after);
        const QString day = nextDate().text;
        for (; !done() && nextDate().text == day; moveOn()) {
            const QString& time = next().time;
            const auto notLater = std::upper_bound(
                byTime.cbegin(), byTime.cend(), time,
                [](const QString& t, const DayLine& line) { return t < line.time; });
            m_at[m_next] = notLater == byTime.cbegin() ? m_floor : (notLater - 1)->after;
        }
        m_dayLines.clear();
    }

    const QVector<DiaryRecord>& m_records;
    const QVector<qsizetype>& m_order;
    bool m_timed;
    QVector<qsizetype> m_at;
    qsizetype m_next = 0; // the first record not placed yet
    NewDate m_nextDate{QString()};
    // Where the next day's records go when none of its lines met has a time not later than
    // theirs: right after the last record met of an earlier day (or of that day, not timed).
    qsizetype m_floor = Pending;
    QVector<DayLine> m_dayLines; // the next day's records met since that one, in file order
};

// The new records' lines one after the other, and where each ends. Many records (an import)
// are written in stretches side by side, each by a writer of its own.
WriteStatus linesOf(const QVector<DiaryRecord>& records, const QVector<qsizetype>& picked,
                    QByteArray& lines, QVector<qsizetype>& ends)
{
    constexpr qsizetype MinStretch = 20'000; // records
    const int count = SideBySide::pieces(picked.size(), MinStretch, 8);
    struct Stretch
    {
        QByteArray lines;
        QVector<qsizetype> ends;
        WriteStatus status;
    };
    std::vector<Stretch> stretches(static_cast<size_t>(count));
    SideBySide::run(count, [&](int s) {
        Stretch& stretch = stretches[size_t(s)];
        const qsizetype from = picked.size() * s / count;
        const qsizetype to = picked.size() * (s + 1) / count;
        stretch.ends.reserve(to - from);
        RecordWriter writer;
        for (qsizetype k = from; k < to && stretch.status.ok(); ++k) {
            stretch.status = writer.append(records[picked[k]], stretch.lines);
            stretch.ends.append(stretch.lines.size());
        }
    });
    for (const Stretch& stretch : stretches)
        if (!stretch.status.ok())
            return stretch.status; // the first refused record's, in order
    if (count == 1) {
        lines = std::move(stretches[0].lines);
        ends = std::move(stretches[0].ends);
        return WriteStatus::success();
    }
    qsizetype size = 0;
    for (const Stretch& stretch : stretches)
        size += stretch.lines.size();
    // Room whose pages are touched as the stretches' lines come in, each let go once copied:
    // the lines are not held twice.
    lines.reserve(size);
    ends.reserve(picked.size());
    for (Stretch& stretch : stretches) {
        const qsizetype before = lines.size();
        lines.append(stretch.lines);
        stretch.lines = QByteArray();
        for (const qsizetype end : std::as_const(stretch.ends))
            ends.append(before + end);
    }
    return WriteStatus::success();
}

} // namespace

namespace RecordInsert {

WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QByteArray& out, Within within)
{
    QVector<qsizetype> all(records.size());
    std::iota(all.begin(), all.end(), qsizetype(0));
    return inDateOrder(bytes, records, std::move(all), out, within);
}

WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QVector<qsizetype> picked, QByteArray& out, Within within)
{
    const bool timed = within == Within::ByTime;
    // The records are ordered by their places in the list, not copied; a list read from a file
    // written in date order (an export) needs no sort.
    auto earlier = [&](qsizetype i, qsizetype j) {
        const DiaryRecord& a = records[i];
        const DiaryRecord& b = records[j];
        return timed ? std::tie(a.date, a.time) < std::tie(b.date, b.time) : a.date < b.date;
    };
    if (!std::is_sorted(picked.cbegin(), picked.cend(), earlier))
        std::stable_sort(picked.begin(), picked.end(), earlier);
    QByteArray lines;
    QVector<qsizetype> ends; // where each new line ends in lines, in the sorted order
    if (WriteStatus status = linesOf(records, picked, lines, ends); !status.ok())
        return status;

    if (bytes.isEmpty()) {
        // Into an empty file (a first import): the new lines are the file.
        out = std::move(lines);
        return WriteStatus::success();
    }
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    Places places(records, picked, timed);
    RecordParser parser;
    DiaryRecord line;
    for (qsizetype start = 0; start < n && !places.done();) {
        const LineSpan span = LineSpan::at(data, start, n);
        const QByteArrayView raw(data + span.start, span.stop - span.start);
        if (!places.unneeded(raw) && parser.parseLine(raw, line) == RecordParser::LineKind::Record)
            places.record(line, span.start);
        start = span.next;
    }
    const QVector<qsizetype> at = places.finish(n);

    out.clear();
    LargeBuffer::reserve(out, bytes.size() + lines.size() + 2);
    qsizetype copied = 0; // the bytes before this are in out
    for (qsizetype i = 0; i < at.size(); ++i) {
        out.append(data + copied, at[i] - copied);
        copied = at[i];
        if (copied == n && !out.isEmpty() && !out.endsWith('\n'))
            out += out.endsWith('\r') ? "\n" : "\r\n";
        const qsizetype from = i > 0 ? ends[i - 1] : 0;
        out.append(lines.constData() + from, ends[i] - from);
    }
    out.append(data + copied, n - copied);
    return WriteStatus::success();
}

} // namespace RecordInsert
