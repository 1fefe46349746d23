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
#include "SafeWrite.h"
#include "StoreText.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <array>
#include <optional>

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

DateRead dateOf(const QString& text)
{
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
        read.date = date->toString(QStringLiteral("yyyy/MM/dd"));
    return read;
}

// 7:05, 07:05:09, and as spreadsheets of an English or Japanese desktop show a time: 7:05:09 AM,
// 午後 9:05:09.
std::optional<QString> timeOf(const QString& text)
{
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
    return time.toString(QStringLiteral("HH:mm:ss"));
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
        return takeHeader(row);
    }

    bool headerFound() const { return m_headerFound; }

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

    // One string for each text repeated in the file (dates, items, times), as the record
    // reader shares them: a long file's records take a fraction of the memory.
    QString shared(const QString& text)
    {
        if (text.isEmpty())
            return QString();
        const auto known = m_texts.constFind(text);
        if (known != m_texts.constEnd())
            return *known;
        if (m_texts.size() < MaxShared)
            m_texts.insert(text, text);
        return text;
    }

    void takeRecord(const CsvReader::Row& row)
    {
        if (row.fault != CsvReader::Fault::None) {
            bad(row.line, columnLabel(row.faultColumn - 1) + faultText(row.fault));
            return;
        }
        if (blankRow(row.fields))
            return;
        DiaryRecord r;
        const QString dateText = field(row, Date).trimmed();
        const DateRead date = dateOf(dateText);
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
        r.date = shared(*date.date);
        const QString timeText = field(row, Time);
        const std::optional<QString> time = timeOf(timeText);
        if (!time) {
            bad(row.line, QStringLiteral("時刻「%1」が読めません").arg(timeText.trimmed()));
            return;
        }
        r.time = shared(*time);
        r.item = Cp932::normalizeLookAlikes(withoutFormulaGuard(field(row, Item)));
        if (r.item.trimmed().isEmpty()) {
            bad(row.line, QStringLiteral("項目がありません"));
            return;
        }
        const QString countText = field(row, Count);
        if (!Numbers::parseCount(countText, r.count) || r.count > Numbers::MaxCount) {
            bad(row.line, QStringLiteral("回数「%1」は数ではありません").arg(countText.trimmed()));
            return;
        }
        r.note = Cp932::normalizeLookAlikes(withoutFormulaGuard(field(row, Note)));
        for (const auto& [column, text] : {std::pair{Item, &r.item}, std::pair{Note, &r.note}}) {
            if (const QString reason = FieldLine::storableRefusal(*text); !reason.isEmpty()) {
                bad(row.line, columnLabel(m_at[column]) + QStringLiteral("に") + reason);
                return;
            }
        }
        // The same rule as the record writer's, which refuses the import's write otherwise.
        r.item = shared(r.item);
        m_parsed.records.append(r);
    }

    static constexpr qsizetype MaxShared = 4096;

    CsvImport::Parsed& m_parsed;
    std::array<int, Columns> m_at;
    QStringList m_header;
    bool m_headerFound = false;
    QHash<QString, QString> m_texts;
};

} // namespace

namespace CsvImport {

Parsed parse(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return parse(buffer, bytes.size());
}

Parsed parse(QIODevice& device, qint64 size, const Progress& progress)
{
    Parsed parsed;
    const bool bom = device.peek(CsvExport::ByteOrderMark.size()) == CsvExport::ByteOrderMark;
    if (bom)
        device.skip(CsvExport::ByteOrderMark.size());
    const qint64 start = device.pos();
    // UTF-8 first: a CP932 file fails it at its first Japanese character, the header's.
    CsvReader::Encoding encoding = CsvReader::Encoding::Utf8;
    for (;;) {
        parsed = Parsed();
        RowTaker taker(parsed);
        bool tooLarge = false;
        const CsvReader::End end = CsvReader::read(
            device, encoding, [&](const CsvReader::Row& row) { return taker.take(row); },
            [&](qint64 done) {
                // A file that grows while it is read is stopped at the same size.
                tooLarge = start + done > MaxBytes;
                return !tooLarge && (!progress || progress(start + done, size));
            });
        if (end == CsvReader::End::Undecodable && !bom && encoding == CsvReader::Encoding::Utf8 &&
            device.seek(start)) {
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
        else if (end == CsvReader::End::Done && !taker.headerFound())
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
    const ReadResult<QByteArray> diary = SafeWrite::readCurrent(request.dataPath);
    const QVector<DiaryRecord> held = RecordParser().parseAll(diary.value).records;
    plan.records = RecordMerge::missing(held, plan.parsed.records);
    plan.duplicates = int(plan.parsed.records.size() - plan.records.size());
    QStringList items;
    for (const DiaryRecord& r : plan.records)
        items.append(r.item);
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
    outcome.status = store.records().insertPicked(
        [&](const QByteArray& current) {
            return RecordMerge::missing(RecordParser().parseAll(current).records,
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
