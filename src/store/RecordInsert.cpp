#include "RecordInsert.h"

#include "LargeBuffer.h"
#include "LineSpan.h"
#include "RecordParser.h"
#include "RecordWriter.h"

#include <QLatin1StringView>

#include <algorithm>
#include <numeric>
#include <string_view>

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
    // True when a date of plain ASCII bytes is later than this one.
    bool isBefore(QByteArrayView lineDate) const
    {
        if (!ascii.isEmpty())
            return std::string_view(lineDate.data(), size_t(lineDate.size())) >
                   std::string_view(ascii.constData(), size_t(ascii.size()));
        return QLatin1StringView(lineDate) > text;
    }
};

// True when the line is a record of a day after `date`; lineDate then receives its date. A
// line in the writer's own form ("yyyy/mm/dd",...) of that day or before is known at a glance,
// which is nearly every line of a long diary; any other line is read whole, so that a line
// that is not a record never counts.
bool isRecordAfter(RecordParser& parser, QByteArrayView raw, const NewDate& date, QString& lineDate)
{
    if (raw.size() > 12 && raw[0] == '"' && raw[11] == '"' && raw[12] == ',') {
        bool plain = true;
        for (qsizetype i = 1; i < 11; ++i)
            plain = plain && uchar(raw[i]) < 0x80 && raw[i] != '"';
        if (plain && !date.isBefore(raw.sliced(1, 10)))
            return false;
    }
    DiaryRecord record;
    if (parser.parseLine(raw, record) != RecordParser::LineKind::Record || record.date <= date.text)
        return false;
    lineDate = record.date;
    return true;
}

} // namespace

namespace RecordInsert {

WriteStatus inDateOrder(const QByteArray& bytes, const QVector<DiaryRecord>& records,
                        QByteArray& out)
{
    // The places are found in one pass: in date order, each new record's place is at or after
    // the one before it.
    QVector<qsizetype> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](qsizetype a, qsizetype b) { return records[a].date < records[b].date; });
    QByteArray lines;
    QVector<qsizetype> ends; // where each new line ends in lines, in date order
    ends.reserve(records.size());
    QVector<NewDate> dates;
    dates.reserve(records.size());
    RecordWriter writer;
    for (const qsizetype i : std::as_const(order)) {
        if (WriteStatus status = writer.append(records[i], lines); !status.ok())
            return status;
        ends.append(lines.size());
        dates.append(NewDate(records[i].date));
    }

    out.clear();
    LargeBuffer::reserve(out, bytes.size() + lines.size() + 2);
    const char* data = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype copied = 0; // the bytes before this are in out
    qsizetype next = 0;   // the next new record, in date order
    auto putUpTo = [&](qsizetype last) {
        const qsizetype from = next > 0 ? ends[next - 1] : 0;
        out.append(lines.constData() + from, ends[last - 1] - from);
        next = last;
    };
    RecordParser parser;
    QString lineDate;
    for (qsizetype start = 0; start < n && next < dates.size();) {
        const LineSpan line = LineSpan::at(data, start, n);
        const QByteArrayView raw(data + line.start, line.stop - line.start);
        if (isRecordAfter(parser, raw, dates[next], lineDate)) {
            out.append(data + copied, line.start - copied);
            copied = line.start;
            qsizetype last = next + 1;
            while (last < dates.size() && dates[last].text < lineDate)
                ++last;
            putUpTo(last);
        }
        start = line.next;
    }
    out.append(data + copied, n - copied);
    if (next < dates.size()) {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += out.endsWith('\r') ? "\n" : "\r\n";
        putUpTo(dates.size());
    }
    return WriteStatus::success();
}

} // namespace RecordInsert
