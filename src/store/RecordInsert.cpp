#include "RecordInsert.h"

#include "LargeBuffer.h"
#include "LineSpan.h"
#include "RecordParser.h"
#include "RecordWriter.h"

#include <QLatin1StringView>

#include <algorithm>
#include <string_view>
#include <tuple>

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
    Places(const QVector<DiaryRecord>& sorted, const QVector<NewDate>& dates, bool timed)
        : m_records(sorted), m_dates(dates), m_timed(timed), m_at(sorted.size(), Pending)
    {
    }

    bool done() const { return m_next == m_dates.size(); }
    const NewDate& nextDate() const { return m_dates[m_next]; }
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

    // The end of the bytes, at offset n: the records not placed yet go there.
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
        for (; !done() && nextDate().text == day; ++m_next) {
            const QString& time = m_records[m_next].time;
            const auto notLater = std::upper_bound(
                byTime.cbegin(), byTime.cend(), time,
                [](const QString& t, const DayLine& line) { return t < line.time; });
            m_at[m_next] = notLater == byTime.cbegin() ? m_floor : (notLater - 1)->after;
        }
        m_dayLines.clear();
    }

    const QVector<DiaryRecord>& m_records;
    const QVector<NewDate>& m_dates;
    bool m_timed;
    QVector<qsizetype> m_at;
    qsizetype m_next = 0; // the first record not placed yet
    // Where the next day's records go when none of its lines met has a time not later than
    // theirs: right after the last record met of an earlier day (or of that day, not timed).
    qsizetype m_floor = Pending;
    QVector<DayLine> m_dayLines; // the next day's records met since that one, in file order
};

} // namespace

namespace RecordInsert {

WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QByteArray& out, Within within)
{
    const bool timed = within == Within::ByTime;
    QVector<DiaryRecord> sorted = records;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const DiaryRecord& a, const DiaryRecord& b) {
        return timed ? std::tie(a.date, a.time) < std::tie(b.date, b.time) : a.date < b.date;
    });
    QByteArray lines;
    QVector<qsizetype> ends; // where each new line ends in lines, in the sorted order
    ends.reserve(sorted.size());
    QVector<NewDate> dates;
    dates.reserve(sorted.size());
    RecordWriter writer;
    for (const DiaryRecord& record : std::as_const(sorted)) {
        if (WriteStatus status = writer.append(record, lines); !status.ok())
            return status;
        ends.append(lines.size());
        dates.append(NewDate(record.date));
    }

    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    Places places(sorted, dates, timed);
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
