#include "CsvImport.h"

#include "Cp932.h"
#include "CsvExport.h"
#include "CsvReader.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FieldLine.h"
#include "MenuFile.h"
#include "Numbers.h"
#include "RecordMerge.h"
#include "RecordParser.h"
#include "RecordRoom.h"
#include "SafeWrite.h"
#include "SideBySide.h"
#include "StoreText.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>
#include <vector>

namespace {

enum Column
{
    Date,
    Time,
    Item,
    Count,
    Note,
    Columns
};

// The names a header may give each column, Japanese and English.
const std::array<QStringList, Columns> ColumnNames = {
    QStringList{QStringLiteral("日付"), QStringLiteral("date")},
    QStringList{QStringLiteral("時刻"), QStringLiteral("time")},
    QStringList{QStringLiteral("項目"), QStringLiteral("item")},
    QStringList{QStringLiteral("回数"), QStringLiteral("count")},
    QStringList{QStringLiteral("メモ"), QStringLiteral("note"), QStringLiteral("一言日記")},
};

const QString HeaderForms =
    QStringLiteral("見出しは 日付,時刻,項目,回数,メモ か Date,Time,Item,Count,Note");

// What a spreadsheet saves from a date cell shown without its year, and how to save it with.
const QString YearAdvice = QStringLiteral(
    "年のない日付は、表計算ソフトが日付を画面の表示のまま CSV に保存したものです。LibreOffice "
    "Calc では、ファイル → 名前を付けて保存 でファイルの種類を「テキスト CSV」にし、「フィルター"
    "設定を編集する」にチェックを付けて保存し、出てくる設定で「セルの内容を表示どおりに保存」"
    "(Save cell content as shown) のチェックを外してください（日付の列の書式を YYYY/MM/DD に"
    "してから保存しても読めます）。Excel では、日付の列のセルの書式をユーザー定義の "
    "yyyy/mm/dd にしてから CSV で保存してください。");

// The digits of a number of at most `width` digits, or -1.
int number(QStringView text, int width)
{
    if (text.isEmpty() || text.size() > width)
        return -1;
    int value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// "2004/10/23" or "07:05:09": the parts, the first of four digits for a date, two for the
// others. The text itself when it is written so already (as the export writes every date and
// time): most fields need no new string.
QString canonical(const QString& text, QChar separator, std::array<int, 3> parts)
{
    const int firstWidth = separator == QLatin1Char('/') ? 4 : 2;
    QString out(firstWidth + 6, Qt::Uninitialized);
    QChar* at = out.data();
    auto put = [&](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            at[i] = QLatin1Char(char('0' + value % 10));
        at += width;
    };
    put(parts[0], firstWidth);
    for (int i = 1; i < 3; ++i) {
        *at++ = separator;
        put(parts[i], 2);
    }
    return out == text ? text : out;
}

struct DateRead
{
    std::optional<QString> date;
    bool yearless = false;     // a month and a day alone: 10月23日, Oct 23, 10/23
    bool wrongWeekday = false; // 2004年10月23日(日) for a Saturday
};

// 2004/10/23, 2004-10-23, 2004.10.23 (one separator), 2004/1/5.
std::optional<QDate> numericDate(QStringView t)
{
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('-'), QLatin1Char('.')}) {
        const QList<QStringView> parts = t.split(separator);
        if (parts.size() != 3 || parts[0].size() != 4)
            continue;
        // A year that is no number reads as -1, which QDate takes as 1 BC.
        const int year = number(parts[0], 4);
        const QDate date(year, number(parts[1], 2), number(parts[2], 2));
        if (year > 0 && date.isValid())
            return date;
    }
    return std::nullopt;
}

// Digits at the places of the text, as many as the text has.
bool digitsAt(const QString& text, std::initializer_list<int> places)
{
    for (const int i : places)
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    return true;
}

DateRead dateOf(const QString& text)
{
    // As the export writes every date: taken as it is.
    if (text.size() == 10 && text[4] == QLatin1Char('/') && text[7] == QLatin1Char('/') &&
        digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9}) && text[0] != QLatin1Char('0') &&
        QDate(QStringView(text).first(4).toInt(), QStringView(text).sliced(5, 2).toInt(),
              QStringView(text).sliced(8, 2).toInt())
            .isValid())
        return {text};

    static const QRegularExpression japanese(
        QStringLiteral("^([0-9]{4})年\\s*([0-9]{1,2})月\\s*([0-9]{1,2})日"
                       "(?:\\s*[(（]\\s*([日月火水木金土])(?:曜日?)?\\s*[)）])?$"));
    static const QRegularExpression yearless(
        QStringLiteral("^(?:[0-9]{1,2}月\\s*[0-9]{1,2}日(?:\\s*[(（][^)）]*[)）])?"
                       "|[0-9]{1,2}[/.\\-][0-9]{1,2}"
                       "|[A-Za-z]{3,9}\\.?[ \\-]?[0-9]{1,2}"
                       "|[0-9]{1,2}[ \\-]?[A-Za-z]{3,9}\\.?)$"));
    DateRead read;
    const QString t = text.trimmed();
    std::optional<QDate> date = numericDate(t);
    if (!date) {
        const QRegularExpressionMatch m = japanese.match(t);
        if (m.hasMatch()) {
            const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
            const QString weekday = m.captured(4);
            if (d.isValid() && !weekday.isEmpty() &&
                QStringLiteral("月火水木金土日").indexOf(weekday) != d.dayOfWeek() - 1)
                read.wrongWeekday = true;
            else if (d.isValid())
                date = d;
        } else {
            read.yearless = yearless.match(t).hasMatch();
        }
    }
    if (date)
        read.date = canonical(t, QLatin1Char('/'), {date->year(), date->month(), date->day()});
    return read;
}

// 7:05, 07:05:09, and as spreadsheets of an English or Japanese desktop show a time: 7:05:09 AM,
// 午後 9:05:09.
std::optional<QString> timeOf(const QString& text)
{
    // As the export writes every time: taken as it is.
    if (text.size() == 8 && text[2] == QLatin1Char(':') && text[5] == QLatin1Char(':') &&
        digitsAt(text, {0, 1, 3, 4, 6, 7}) &&
        QTime(QStringView(text).first(2).toInt(), QStringView(text).sliced(3, 2).toInt(),
              QStringView(text).sliced(6, 2).toInt())
            .isValid())
        return text;
    QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("00:00:00");
    int half = -1; // 0: before noon, 1: after
    for (const auto& [mark, after] :
         {std::pair{QStringLiteral("AM"), 0}, std::pair{QStringLiteral("PM"), 1}}) {
        if (t.endsWith(mark, Qt::CaseInsensitive)) {
            t = t.chopped(2).trimmed();
            half = after;
        }
    }
    for (const auto& [mark, after] :
         {std::pair{QStringLiteral("午前"), 0}, std::pair{QStringLiteral("午後"), 1}}) {
        if (half < 0 && t.startsWith(mark)) {
            t = t.sliced(2).trimmed();
            half = after;
        }
    }
    const QList<QStringView> parts = QStringView(t).split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3 || parts[1].size() != 2 ||
        (parts.size() == 3 && parts[2].size() != 2))
        return std::nullopt;
    int hour = number(parts[0], 2);
    if (half >= 0) {
        // 12 AM is midnight, 12 PM noon; Japanese counts 午前 0 時 and 午後 0 時 as well.
        if (hour < 0 || hour > 12)
            return std::nullopt;
        hour = hour % 12 + 12 * half;
    }
    const QTime time(hour, number(parts[1], 2), parts.size() == 3 ? number(parts[2], 2) : 0);
    if (!time.isValid())
        return std::nullopt;
    return canonical(t, QLatin1Char(':'), {time.hour(), time.minute(), time.second()});
}

// The text without the apostrophe an export for spreadsheets put before a formula's first
// character; an apostrophe before anything else is the text's own.
QString withoutFormulaGuard(const QString& text)
{
    if (text.startsWith(CsvExport::FormulaGuard) &&
        CsvExport::startsFormula(QStringView(text).sliced(1)))
        return text.sliced(1);
    return text;
}

bool blankRow(const QStringList& fields)
{
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

// The rows of one reading of the file: the header row first, then the records, each row
// taken as it is read (nothing of the file kept but the records and the first bad rows).
class RowTaker
{
public:
    explicit RowTaker(CsvImport::Parsed& parsed) : m_parsed(parsed) { m_at.fill(-1); }

    // For a stretch of the file after its header row: the columns as that row named them.
    RowTaker(CsvImport::Parsed& parsed, const RowTaker& header)
        : m_parsed(parsed), m_at(header.m_at), m_header(header.m_header), m_headerFound(true)
    {
    }

    // False when the reading should stop: the header row refuses the file.
    bool take(const CsvReader::Row& row)
    {
        if (m_headerFound) {
            takeRecord(row);
            return true;
        }
        if (row.fault == CsvReader::Fault::None && blankRow(row.fields))
            return true;
        m_headerFound = true;
        m_headerLine = row.line;
        return takeHeader(row);
    }

    bool headerFound() const { return m_headerFound; }
    // The records are made one after the other from `room` on (as many places as the rows can
    // be), not in the parsed list.
    void makeIn(DiaryRecord* room) { m_room = room; }
    qsizetype made() const { return m_made; }
    // The line the header row starts on, and its names.
    int headerLine() const { return m_headerLine; }
    const QStringList& headerNames() const { return m_header; }
    // A row's quoting was broken: where the rows after it start depends on how it was read.
    bool quotingBroken() const { return m_quotingBroken; }

    static QString lacking(const QStringList& columns)
    {
        return QStringLiteral("見出し行に「%1」の列がありません（%2）")
            .arg(columns.join(QStringLiteral("」「")), HeaderForms);
    }

private:
    static QString faultText(CsvReader::Fault fault)
    {
        switch (fault) {
        case CsvReader::Fault::QuoteInside:
            return QStringLiteral("の値の途中に引用符「\"」があります（引用符を含む値は全体を "
                                  "\"…\" で囲み、中の「\"」は二つ重ねて書きます）");
        case CsvReader::Fault::TextAfterQuote:
            return QStringLiteral("の閉じる引用符「\"」のあとに文字があります");
        case CsvReader::Fault::Unclosed:
            return QStringLiteral("の引用符「\"」が閉じられないままファイルが終わっています");
        case CsvReader::Fault::None:
            break;
        }
        return QString();
    }

    // "2 列目（項目）": a field by its column and the header's name for it.
    QString columnLabel(int index) const
    {
        const QString name = index < m_header.size() ? m_header[index].trimmed() : QString();
        return name.isEmpty() ? QStringLiteral("%1 列目").arg(index + 1)
                              : QStringLiteral("%1 列目（%2）").arg(index + 1).arg(name);
    }

    bool takeHeader(const CsvReader::Row& row)
    {
        if (row.fault != CsvReader::Fault::None) {
            m_parsed.error =
                QStringLiteral("見出し行の %1 列目").arg(row.faultColumn) + faultText(row.fault);
            return false;
        }
        m_header = row.fields;
        for (qsizetype i = 0; i < m_header.size(); ++i) {
            const QString name = m_header[i].trimmed();
            if (name.isEmpty())
                continue; // a column without a name is passed over
            int column = 0;
            while (column < Columns && !ColumnNames[column].contains(name, Qt::CaseInsensitive))
                ++column;
            if (column == Columns && (dateOf(name).date || dateOf(name).yearless)) {
                m_parsed.error = QStringLiteral("最初の行（%1 行目）が見出し行ではありません（%2）")
                                     .arg(row.line)
                                     .arg(HeaderForms);
                return false;
            }
            if (column == Columns) {
                m_parsed.error = QStringLiteral("見出し行の「%1」（%2 列目）は知らない列の名前です"
                                                "（%3）")
                                     .arg(name)
                                     .arg(i + 1)
                                     .arg(HeaderForms);
                return false;
            }
            if (m_at[column] >= 0) {
                m_parsed.error =
                    QStringLiteral("見出し行に%1の列が二つあります: 「%2」（%3 列目）"
                                   "と「%4」（%5 列目）")
                        .arg(ColumnNames[column].first(), m_header[m_at[column]].trimmed())
                        .arg(m_at[column] + 1)
                        .arg(name)
                        .arg(i + 1);
                return false;
            }
            m_at[column] = int(i);
        }
        QStringList missing;
        for (int c : {Date, Item, Count})
            if (m_at[c] < 0)
                missing.append(ColumnNames[c].first());
        if (!missing.isEmpty()) {
            m_parsed.error = lacking(missing);
            return false;
        }
        return true;
    }

    QString field(const CsvReader::Row& row, int column) const
    {
        const int index = m_at[column];
        return index >= 0 && index < row.fields.size() ? row.fields[index] : QString();
    }

    void bad(int line, const QString& reason)
    {
        ++m_parsed.badRowCount;
        if (m_parsed.badRows.size() < CsvImport::ShownBadRows)
            m_parsed.badRows.append({line, reason});
    }

    void takeRecord(const CsvReader::Row& row)
    {
        if (row.fault != CsvReader::Fault::None) {
            m_quotingBroken = true;
            bad(row.line, columnLabel(row.faultColumn - 1) + faultText(row.fault));
            return;
        }
        if (blankRow(row.fields))
            return;
        DiaryRecord r;
        const QString dateText = field(row, Date).trimmed();
        const DateRead date = m_dates.of(dateText, dateOf);
        if (!date.date) {
            if (date.yearless)
                m_parsed.advice = YearAdvice;
            bad(row.line, dateText.isEmpty() ? QStringLiteral("日付がありません")
                          : date.yearless
                              ? QStringLiteral("日付「%1」に年がありません").arg(dateText)
                          : date.wrongWeekday
                              ? QStringLiteral("日付「%1」の曜日が日付と合いません").arg(dateText)
                              : QStringLiteral("日付「%1」が読めません").arg(dateText));
            return;
        }
        r.date = *date.date;
        const QString timeText = field(row, Time);
        const std::optional<QString> time = timeOf(timeText);
        if (!time) {
            bad(row.line, QStringLiteral("時刻「%1」が読めません").arg(timeText.trimmed()));
            return;
        }
        r.time = *time;
        const Text item = m_items.of(field(row, Item), storableText);
        r.item = item.text;
        if (r.item.trimmed().isEmpty()) {
            bad(row.line, QStringLiteral("項目がありません"));
            return;
        }
        const QString countText = field(row, Count);
        if (!Numbers::parseCount(countText, r.count) ||
            std::fabs(double(r.count)) > Numbers::MaxCount) {
            bad(row.line, QStringLiteral("回数「%1」は数ではありません").arg(countText.trimmed()));
            return;
        }
        const Text note = m_notes.of(field(row, Note), storableText);
        r.note = note.text;
        // The same rule as the record writer's, which refuses the import's write otherwise.
        for (const auto& [column, text] : {std::pair{Item, &item}, std::pair{Note, &note}}) {
            if (!text->refusal.isEmpty()) {
                bad(row.line, columnLabel(m_at[column]) + QStringLiteral("に") + text->refusal);
                return;
            }
        }
        if (m_room)
            new (m_room + m_made) DiaryRecord(std::move(r));
        else
            m_parsed.records.append(std::move(r));
        ++m_made;
    }

    // An item or a note as the diary will hold it, and why it cannot, or empty.
    struct Text
    {
        QString text;
        QString refusal;
    };

    static Text storableText(const QString& field)
    {
        Text t{Cp932::normalizeLookAlikes(withoutFormulaGuard(field)), QString()};
        t.refusal = FieldLine::storableRefusal(t.text);
        return t;
    }

    // What each text of a column that repeats through the file (dates, items, the notes said
    // often) reads as, worked out once: one string for each, as the record reader shares them,
    // so that a long file's records take a fraction of the memory and of the time. Times are
    // mostly each their own.
    template <typename Read> class Known
    {
    public:
        template <typename Work> Read of(const QString& text, Work work)
        {
            const auto known = m_read.constFind(text);
            if (known != m_read.constEnd())
                return *known;
            Read read = work(text);
            if (m_read.size() < MaxKnown)
                m_read.insert(text, read);
            return read;
        }

    private:
        // Dates and items are few; the notes said often are found among the first.
        static constexpr qsizetype MaxKnown = 4096;
        QHash<QString, Read> m_read;
    };

    CsvImport::Parsed& m_parsed;
    std::array<int, Columns> m_at;
    QStringList m_header;
    bool m_headerFound = false;
    int m_headerLine = 0;
    bool m_quotingBroken = false;
    DiaryRecord* m_room = nullptr;
    qsizetype m_made = 0;
    Known<DateRead> m_dates;
    Known<Text> m_items;
    Known<Text> m_notes;
};

// A file this long is read whole and its rows read in stretches side by side; a shorter one
// piece by piece.
constexpr qint64 WholeFrom = 2 * 1024 * 1024;
constexpr qint64 MinStretch = 1024 * 1024;
constexpr int MaxStretches = 12;

int stretchesFor(qint64 size)
{
    return size < WholeFrom ? 1 : SideBySide::pieces(size, MinStretch, MaxStretches);
}

// The rows of one reading of the file, in one encoding.
struct Reading
{
    CsvImport::Parsed parsed;
    CsvReader::End end = CsvReader::End::Done;
    bool headerFound = false;
};

Reading readSerially(QIODevice& device, CsvReader::Encoding encoding,
                     const CsvReader::Progress& progress)
{
    Reading reading;
    RowTaker taker(reading.parsed);
    reading.end = CsvReader::read(
        device, encoding, [&](const CsvReader::Row& row) { return taker.take(row); }, progress);
    reading.headerFound = taker.headerFound();
    return reading;
}

// Bytes in memory as a device for the reader, not copied.
class BytesDevice
{
public:
    explicit BytesDevice(QByteArrayView bytes)
    {
        m_buffer.setData(QByteArray::fromRawData(bytes.data(), bytes.size()));
        m_buffer.open(QIODevice::ReadOnly);
    }
    QIODevice& device() { return m_buffer; }

private:
    QBuffer m_buffer;
};

// Whether the byte at i ends a line as the reader counts them: CR LF, LF and CR each end one.
bool endsLine(QByteArrayView bytes, qsizetype i)
{
    return bytes[i] == '\n' ||
           (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
}

int lineEnds(QByteArrayView bytes)
{
    int ends = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        ends += endsLine(bytes, i) ? 1 : 0;
    return ends;
}

// Where the `lines`-th line end ends.
qsizetype afterLines(QByteArrayView bytes, int lines)
{
    qsizetype i = 0;
    for (; i < bytes.size() && lines > 0; ++i)
        lines -= endsLine(bytes, i) ? 1 : 0;
    return i;
}

// The starts of up to `count` stretches of whole rows from `from` on, and the end: each after
// a line feed outside quotes, where an even number of quotes stands before it. Rows whose
// quoting is broken count their quotes otherwise, and then the stretches are not used.
std::vector<qsizetype> stretchStarts(QByteArrayView bytes, qsizetype from, int count)
{
    std::vector<qsizetype> starts{0};
    bool quoted = false;
    qsizetype at = from;
    const qsizetype n = bytes.size();
    for (int i = 1; i < count; ++i) {
        const qsizetype target = std::max(at, n * i / count);
        quoted ^= (std::count(bytes.data() + at, bytes.data() + target, '"') & 1) != 0;
        at = target;
        while (at < n && (quoted || bytes[at] != '\n')) {
            if (bytes[at] == '"')
                quoted = !quoted;
            ++at;
        }
        if (++at >= n)
            break;
        starts.push_back(at);
    }
    starts.push_back(n);
    return starts;
}

// The rows of a file held whole, in stretches read side by side, each by a reader of its own:
// the same rows, faults and line numbers as one reader gives. The calling thread reads the
// first stretch and tells the progress, the stretches going at about one pace.
Reading readInStretches(QByteArrayView bytes, CsvReader::Encoding encoding, int count,
                        const CsvReader::Progress& progress)
{
    // The header row first: every stretch reads its rows by the header's columns.
    Reading header;
    RowTaker columns(header.parsed);
    {
        BytesDevice device(bytes);
        header.end = CsvReader::read(device.device(), encoding, [&](const CsvReader::Row& row) {
            return columns.take(row) && !columns.headerFound();
        });
        header.headerFound = columns.headerFound();
    }
    if (!header.headerFound || !header.parsed.error.isEmpty() ||
        header.end == CsvReader::End::Undecodable)
        return header;
    // The header row ends after the line it starts on and the line breaks of its fields.
    int headerLines = columns.headerLine();
    for (const QString& name : columns.headerNames())
        headerLines += lineEnds(name.toUtf8());
    const std::vector<qsizetype> starts =
        stretchStarts(bytes, afterLines(bytes, headerLines), count);
    const size_t n = starts.size() - 1;

    struct Stretch
    {
        Reading reading;
        bool quotingBroken = false;
        int lineEnds = 0;
        qsizetype firstPlace = 0; // of its records in the room
        qsizetype made = 0;
    };
    std::vector<Stretch> stretches(n);
    // Room for a record on every line; places not used are never touched.
    qsizetype places = 0;
    SideBySide::run(int(n), [&](int i) {
        stretches[size_t(i)].lineEnds =
            lineEnds(bytes.sliced(starts[i], starts[i + 1] - starts[i]));
    });
    for (Stretch& stretch : stretches) {
        stretch.firstPlace = places;
        places += stretch.lineEnds + 1;
    }
    RecordRoom room(places);
    std::atomic<bool> stop{false};
    SideBySide::run(int(n), [&](int i) {
        const QByteArrayView part = bytes.sliced(starts[i], starts[i + 1] - starts[i]);
        Stretch& stretch = stretches[size_t(i)];
        std::optional<RowTaker> taker;
        if (i == 0)
            taker.emplace(stretch.reading.parsed);
        else
            taker.emplace(stretch.reading.parsed, columns);
        taker->makeIn(room.at(stretch.firstPlace));
        BytesDevice device(part);
        stretch.reading.end = CsvReader::read(
            device.device(), encoding, [&](const CsvReader::Row& row) { return taker->take(row); },
            [&](qint64 done) {
                // The calling thread tells the progress, the stretches going at about one pace.
                return !stop && (i != 0 || !progress ||
                                 progress(std::min<qint64>(done * qint64(n), bytes.size())));
            });
        stretch.reading.headerFound = taker->headerFound();
        stretch.quotingBroken = taker->quotingBroken();
        stretch.made = taker->made();
        if (stretch.reading.end != CsvReader::End::Done)
            stop = true;
    });

    // Each stretch's records after the ones before, the places left between closed up.
    Reading joined;
    joined.headerFound = true;
    CsvImport::Parsed& all = joined.parsed;
    qsizetype made = 0;
    int linesBefore = 0;
    for (Stretch& stretch : stretches) {
        room.moveDown(stretch.firstPlace, made, stretch.made);
        made += stretch.made;
        const CsvImport::Parsed& part = stretch.reading.parsed;
        for (CsvImport::BadRow row : part.badRows) {
            if (all.badRows.size() == CsvImport::ShownBadRows)
                break;
            row.line += linesBefore;
            all.badRows.append(row);
        }
        all.badRowCount += part.badRowCount;
        if (!part.advice.isEmpty())
            all.advice = part.advice;
        linesBefore += stretch.lineEnds;
    }
    all.records = room.take(made);
    // Bytes not of the encoding anywhere decide, whichever stretch stopped first: the others
    // were stopped for them.
    for (const CsvReader::End end : {CsvReader::End::Undecodable, CsvReader::End::Stopped})
        for (const Stretch& stretch : stretches)
            if (stretch.reading.end == end)
                return Reading{{}, end, true};
    for (size_t i = 0; i + 1 < n; ++i)
        if (stretches[i].quotingBroken) {
            all.records = QVector<DiaryRecord>();
            BytesDevice device(bytes);
            return readSerially(device.device(), encoding, progress);
        }
    return joined;
}

} // namespace

namespace CsvImport {

Parsed parse(const QByteArray& bytes, int stretches)
{
    BytesDevice device(bytes);
    return parse(device.device(), bytes.size(), {}, stretches);
}

Parsed parse(QIODevice& device, qint64 size, const Progress& progress, int stretches)
{
    Parsed parsed;
    const bool bom = device.peek(CsvExport::ByteOrderMark.size()) == CsvExport::ByteOrderMark;
    if (bom)
        device.skip(CsvExport::ByteOrderMark.size());
    const qint64 start = device.pos();
    if (stretches <= 0)
        stretches = stretchesFor(size - start);
    // A long file is read whole first, as a file of MaxBytes or less.
    QByteArray whole;
    bool tooLarge = false;
    if (stretches > 1) {
        // Up to a byte past the largest file taken: a file that grew while it was read is
        // refused at the same size as one read in pieces.
        const qint64 limit = MaxBytes - start + 1;
        whole.resize(std::min(size - start + 1, limit));
        qint64 got = 0;
        for (;;) {
            if (got == whole.size()) {
                if (got >= limit)
                    break;
                whole.resize(std::min(got * 2, limit));
            }
            const qint64 piece = device.read(whole.data() + got, whole.size() - got);
            if (piece < 0) {
                parsed.error =
                    QStringLiteral("読んでいる途中で失敗しました（%1）").arg(device.errorString());
                return parsed;
            }
            if (piece == 0)
                break;
            got += piece;
        }
        tooLarge = start + got > MaxBytes;
        whole.truncate(got);
    }
    // UTF-8 first: a CP932 file fails it at its first Japanese character, the header's.
    CsvReader::Encoding encoding = CsvReader::Encoding::Utf8;
    for (;;) {
        Reading reading;
        if (tooLarge) {
            reading.end = CsvReader::End::Stopped;
        } else if (stretches > 1) {
            reading = readInStretches(whole, encoding, stretches, [&](qint64 done) {
                return !progress || progress(start + done, size);
            });
        } else {
            reading = readSerially(device, encoding, [&](qint64 done) {
                // A file that grows while it is read is stopped at the same size.
                tooLarge = start + done > MaxBytes;
                return !tooLarge && (!progress || progress(start + done, size));
            });
        }
        parsed = std::move(reading.parsed);
        const CsvReader::End end = reading.end;
        if (end == CsvReader::End::Undecodable && !bom && encoding == CsvReader::Encoding::Utf8 &&
            (stretches > 1 || device.seek(start))) {
            encoding = CsvReader::Encoding::Cp932;
            continue;
        }
        if (end == CsvReader::End::Undecodable)
            parsed.error =
                bom ? QStringLiteral("UTF-8 として読めないバイトがあります")
                    : QStringLiteral("文字コードが UTF-8 でも CP932 (Shift_JIS) でもありません");
        else if (end == CsvReader::End::Unreadable)
            parsed.error =
                QStringLiteral("読んでいる途中で失敗しました（%1）").arg(device.errorString());
        else if (end == CsvReader::End::Stopped && parsed.error.isEmpty() && tooLarge)
            parsed.error = QStringLiteral("%1 MB を超える大きさのため扱えません")
                               .arg(MaxBytes / (1024 * 1024));
        else if (end == CsvReader::End::Stopped && parsed.error.isEmpty())
            parsed.cancelled = true;
        else if (end == CsvReader::End::Done && !reading.headerFound)
            parsed.error = RowTaker::lacking({ColumnNames[Date].first()});
        break;
    }
    parsed.encoding =
        encoding == CsvReader::Encoding::Utf8 ? QStringLiteral("UTF-8") : QStringLiteral("CP932");
    if (!parsed.ok()) {
        parsed.records.clear();
        parsed.badRows.clear();
        parsed.badRowCount = 0;
    }
    return parsed;
}

Request request(DiaryStore& store, const QString& path)
{
    return {path, store.filePath(DiaryFiles::Data), store.menu().read().value};
}

Plan plan(const Request& request, const Progress& progress)
{
    Plan plan;
    plan.path = request.path;
    QFile file;
    const ReadResult<qint64> opened = SafeWrite::openCurrent(request.path, MaxBytes, file);
    if (!opened.ok()) {
        plan.parsed.error = opened.error;
        return plan;
    }
    plan.parsed = parse(file, opened.value, progress);
    if (plan.parsed.cancelled)
        return plan;
    if (!plan.parsed.ok()) {
        plan.parsed.error = StoreText::fileLabel(request.path) +
                            QStringLiteral("は読み込めません: ") + plan.parsed.error +
                            QStringLiteral("。");
        return plan;
    }
    const QVector<DiaryRecord>& rows = plan.parsed.records;
    const QVector<qsizetype> missing = RecordMerge::missingAt(
        RecordParser().parseAll(SafeWrite::readCurrent(request.dataPath).value).records, rows);
    plan.newRecords = int(missing.size());
    plan.duplicates = int(rows.size() - missing.size());
    // The items of the new records, each once in file order (a long file repeats a few).
    QStringList items;
    QSet<QString> seen;
    for (const qsizetype i : missing)
        if (!seen.contains(rows[i].item)) {
            seen.insert(rows[i].item);
            items.append(rows[i].item);
        }
    plan.newItems = RecordMerge::missingItems(request.menu, items);
    return plan;
}

Plan plan(DiaryStore& store, const QString& path)
{
    return plan(request(store, path));
}

Outcome import(DiaryStore& store, const Plan& plan, bool addItems, bool skipBadRows)
{
    Outcome outcome;
    if (!plan.parsed.ok()) {
        outcome.status = WriteStatus::failure(
            plan.parsed.cancelled ? QStringLiteral("CSV の読み込みを取りやめました。")
                                  : plan.parsed.error);
        return outcome;
    }
    if (plan.parsed.badRowCount > 0 && !skipBadRows) {
        outcome.status = WriteStatus::failure(
            StoreText::fileLabel(plan.path) +
            QStringLiteral("に記録にできない行が %1 行あるため、何も読み込んでいません。")
                .arg(plan.parsed.badRowCount));
        return outcome;
    }
    outcome.status = store.records().insertPickedFrom(
        plan.parsed.records,
        [&](const QByteArray& current) {
            return RecordMerge::missingAt(RecordParser().parseAll(current).records,
                                          plan.parsed.records);
        },
        outcome.records);
    outcome.backupPath = outcome.status.backupPath;
    if (!outcome.status.ok() || !addItems)
        return outcome;
    const MenuFile menu = store.menu();
    const QStringList items = RecordMerge::missingItems(menu.read().value, plan.newItems);
    for (const QString& item : items) {
        outcome.status = menu.append(item);
        if (!outcome.status.ok())
            break;
        ++outcome.items;
    }
    return outcome;
}

QString describeBadRows(const Parsed& parsed)
{
    QStringList out;
    for (const BadRow& row : parsed.badRows)
        out.append(QStringLiteral("%1 行目: %2").arg(row.line).arg(row.reason));
    if (parsed.badRowCount > parsed.badRows.size())
        out.append(QStringLiteral("ほか %1 行").arg(parsed.badRowCount - parsed.badRows.size()));
    if (!parsed.advice.isEmpty())
        out << QString() << parsed.advice;
    return out.join(QLatin1Char('\n'));
}

} // namespace CsvImport
