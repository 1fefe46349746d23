#include "RecordReadAhead.h"

#include "DiaryFiles.h"
#include "DiaryFolder.h"
#include "RecordRoom.h"
#include "SafeWrite.h"
#include "SideBySide.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

// A stretch of the bytes' lines, from a line start to just after an LF (or the end), and
// where its records and offsets go among everyone's.
struct Stretch
{
    qsizetype from = 0;
    qsizetype to = 0;
    qsizetype lines = 0;
    qsizetype firstLine = 0; // the lines before it: where its places start
    qsizetype records = 0;
    bool datesInOrder = false;
    QVector<BadLine> badLines;

    static Stretch of(qsizetype from, qsizetype to)
    {
        Stretch stretch;
        stretch.from = from;
        stretch.to = to;
        return stretch;
    }
};

// Up to `count` stretches of about equal length, cut at line starts.
std::vector<Stretch> cut(const QByteArray& bytes, int count)
{
    const std::vector<qsizetype> starts = SideBySide::lineStretches(bytes, count);
    std::vector<Stretch> stretches;
    for (size_t i = 0; i + 1 < starts.size(); ++i)
        stretches.push_back(Stretch::of(starts[i], starts[i + 1]));
    return stretches;
}

qsizetype linesIn(const QByteArray& bytes, qsizetype from, qsizetype to)
{
    const char* end = bytes.constData() + to;
    qsizetype lines = 0;
    for (const char* p = bytes.constData() + from;
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++lines;
    return lines + (to > from && bytes[to - 1] != '\n' ? 1 : 0);
}

} // namespace

void ParsedRecords::parseAll(const QByteArray& whole, int stretchCount)
{
    bytes = whole;
    list = RecordList();
    lineStarts.clear();
    recordStarts.clear();
    const int wanted = stretchCount > 0
                           ? stretchCount
                           : SideBySide::pieces(whole.size(), MinStretch, MaxStretches);
    std::vector<Stretch> stretches = cut(whole, wanted);
    SideBySide::run(int(stretches.size()), [&](int i) {
        Stretch& s = stretches[size_t(i)];
        s.lines = linesIn(whole, s.from, s.to);
    });
    qsizetype lines = 0;
    for (Stretch& s : stretches) {
        s.firstLine = lines;
        lines += s.lines;
    }
    // Room for the records that saves will add.
    const qsizetype room = lines + lines / 64 + 16;
    RecordRoom records(room);
    lineStarts.reserve(size_t(room));
    lineStarts.resize(size_t(lines));
    recordStarts.reserve(size_t(room));
    recordStarts.resize(size_t(lines));
    // A parser for each stretch; the last one's is the parser kept, the one whose texts the
    // newest lines (where saves mostly change the file) share.
    std::vector<RecordParser> parsers(stretches.size() - 1);
    SideBySide::run(int(stretches.size()), [&](int i) {
        Stretch& s = stretches[size_t(i)];
        RecordParser& own = size_t(i) + 1 == stretches.size() ? parser : parsers[size_t(i)];
        const RecordParser::Room places{records.at(s.firstLine), lineStarts.data() + s.firstLine,
                                        recordStarts.data() + s.firstLine};
        const RecordParser::Made made =
            own.parseInto(whole, s.from, s.to, int(s.firstLine + 1), places, s.badLines);
        s.records = made.records;
        s.datesInOrder = made.datesInOrder;
    });
    // Each stretch's records after the ones before: the places of lines that were no records
    // are closed up (records move as bytes).
    qsizetype made = 0;
    bool datesInOrder = true;
    for (Stretch& s : stretches) {
        datesInOrder = datesInOrder && s.datesInOrder &&
                       (made == 0 || s.records == 0 ||
                        !(records.at(s.firstLine)->date < records.at(made - 1)->date));
        if (made != s.firstLine && s.records > 0) {
            records.moveDown(s.firstLine, made, s.records);
            std::memmove(recordStarts.data() + made, recordStarts.data() + s.firstLine,
                         size_t(s.records) * sizeof(quint32));
        }
        for (BadLine& bad : s.badLines) {
            bad.recordsBefore += int(made);
            list.badLines.append(std::move(bad));
        }
        made += s.records;
    }
    recordStarts.resize(size_t(made));
    list.records = records.take(made);
    list.datesInOrder = datesInOrder;
}

RecordReadAhead::RecordReadAhead(const QString& diaryFolder, int stretches)
{
    if (diaryFolder.isEmpty())
        return;
    // The thread owns what it fills until take() has joined it.
    m_thread = std::thread([this, folder = QString(diaryFolder), stretches] {
        m_result.path = DiaryFolder(folder).filePath(DiaryFiles::Data);
        const ReadResult<QByteArray> read = SafeWrite::readCurrent(m_result.path);
        if (read.ok() && !read.value.isEmpty())
            m_result.parsed.parseAll(read.value, stretches);
    });
}

RecordReadAhead::~RecordReadAhead()
{
    wait();
}

void RecordReadAhead::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

RecordReadAhead::Result RecordReadAhead::take()
{
    wait();
    if (m_taken)
        return {};
    m_taken = true;
    return std::move(m_result);
}
