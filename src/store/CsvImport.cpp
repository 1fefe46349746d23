#include "CsvImport.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "MenuFile.h"
#include "Numbers.h"
#include "RecordMerge.h"
#include "RecordParser.h"
#include "RecordWriter.h"
#include "SafeWrite.h"
#include "StoreText.h"

#include <QDate>
#include <QSet>
#include <QStringDecoder>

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

// The rows of a CSV text, each with the line it starts on. A field in double quotes may hold
// commas, doubled quotes and line breaks.
class Rows
{
public:
    explicit Rows(const QString& text) : m_text(text) {}

    // False at the end.
    bool next(QStringList& fields, int& line)
    {
        fields.clear();
        const qsizetype n = m_text.size();
        if (m_at >= n)
            return false;
        line = m_line;
        QString field;
        bool quoted = false;
        const QChar* s = m_text.constData();
        while (m_at < n) {
            const QChar c = s[m_at];
            if (quoted) {
                if (c == QLatin1Char('"')) {
                    if (m_at + 1 < n && s[m_at + 1] == QLatin1Char('"')) {
                        field += c;
                        m_at += 2;
                        continue;
                    }
                    quoted = false;
                    ++m_at;
                    continue;
                }
                if (c == QLatin1Char('\n') ||
                    (c == QLatin1Char('\r') && !(m_at + 1 < n && s[m_at + 1] == QLatin1Char('\n'))))
                    ++m_line;
                field += c;
                ++m_at;
                continue;
            }
            if (c == QLatin1Char('"')) {
                quoted = true;
                ++m_at;
            } else if (c == QLatin1Char(',')) {
                fields.append(field);
                field.clear();
                ++m_at;
            } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                m_at += (c == QLatin1Char('\r') && m_at + 1 < n && s[m_at + 1] == QLatin1Char('\n'))
                            ? 2
                            : 1;
                ++m_line;
                break;
            } else {
                field += c;
                ++m_at;
            }
        }
        fields.append(field);
        return true;
    }

private:
    const QString& m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};

bool blankRow(const QStringList& fields)
{
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

bool decodeUtf8(const QByteArray& bytes, QString& text)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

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

std::optional<QString> dateOf(const QString& text)
{
    const QString t = text.trimmed();
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('-')}) {
        const QList<QStringView> parts = QStringView(t).split(separator);
        if (parts.size() != 3 || parts[0].size() != 4)
            continue;
        // A year that is no number reads as -1, which QDate takes as 1 BC.
        const int year = number(parts[0], 4);
        const QDate date(year, number(parts[1], 2), number(parts[2], 2));
        if (year > 0 && date.isValid())
            return date.toString(QStringLiteral("yyyy/MM/dd"));
    }
    return std::nullopt;
}

std::optional<QString> timeOf(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("00:00:00");
    const QList<QStringView> parts = QStringView(t).split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3 || parts[1].size() != 2 ||
        (parts.size() == 3 && parts[2].size() != 2))
        return std::nullopt;
    const QTime time(number(parts[0], 2), number(parts[1], 2),
                     parts.size() == 3 ? number(parts[2], 2) : 0);
    if (!time.isValid())
        return std::nullopt;
    return time.toString(QStringLiteral("HH:mm:ss"));
}

QString field(const QStringList& fields, int index)
{
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}

} // namespace

namespace CsvImport {

Parsed parse(const QByteArray& bytes)
{
    Parsed parsed;
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        parsed.encoding = QStringLiteral("UTF-8");
        if (!decodeUtf8(bytes.mid(3), text)) {
            parsed.error = QStringLiteral("UTF-8 として読めないバイトがあります");
            return parsed;
        }
    } else if (decodeUtf8(bytes, text)) {
        parsed.encoding = QStringLiteral("UTF-8");
    } else if (Cp932::decode(bytes, text)) {
        parsed.encoding = QStringLiteral("CP932");
    } else {
        parsed.error = QStringLiteral("文字コードが UTF-8 でも CP932 (Shift_JIS) でもありません");
        return parsed;
    }

    Rows rows(text);
    QStringList fields;
    int line = 0;
    std::array<int, Columns> at;
    at.fill(-1);
    bool header = false;
    while (!header && rows.next(fields, line)) {
        if (blankRow(fields))
            continue;
        header = true;
        for (qsizetype i = 0; i < fields.size(); ++i) {
            const QString name = fields[i].trimmed();
            for (int c = 0; c < Columns; ++c)
                if (at[c] < 0 && ColumnNames[c].contains(name, Qt::CaseInsensitive))
                    at[c] = int(i);
        }
    }
    QStringList lacking;
    for (int c : {Date, Item, Count})
        if (at[c] < 0)
            lacking.append(ColumnNames[c].first());
    if (!header || !lacking.isEmpty()) {
        parsed.error = QStringLiteral("見出し行に「%1」の列がありません（見出しは 日付,時刻,項目,"
                                      "回数,メモ か Date,Time,Item,Count,Note）")
                           .arg(lacking.isEmpty() ? ColumnNames[Date].first()
                                                  : lacking.join(QStringLiteral("」「")));
        return parsed;
    }

    RecordWriter writer;
    QByteArray scratch;
    while (rows.next(fields, line)) {
        if (blankRow(fields))
            continue;
        auto bad = [&](const QString& reason) { parsed.badRows.append({line, reason}); };
        DiaryRecord r;
        const QString dateText = field(fields, at[Date]).trimmed();
        const std::optional<QString> date = dateOf(dateText);
        if (!date) {
            bad(dateText.isEmpty() ? QStringLiteral("日付がありません")
                                   : QStringLiteral("日付「%1」が読めません").arg(dateText));
            continue;
        }
        r.date = *date;
        const QString timeText = field(fields, at[Time]);
        const std::optional<QString> time = timeOf(timeText);
        if (!time) {
            bad(QStringLiteral("時刻「%1」が読めません").arg(timeText.trimmed()));
            continue;
        }
        r.time = *time;
        r.item = field(fields, at[Item]);
        if (r.item.trimmed().isEmpty()) {
            bad(QStringLiteral("項目がありません"));
            continue;
        }
        const QString countText = field(fields, at[Count]);
        if (!Numbers::parseCount(countText, r.count) || r.count > Numbers::MaxCount) {
            bad(QStringLiteral("回数「%1」は数ではありません").arg(countText.trimmed()));
            continue;
        }
        r.note = field(fields, at[Note]);
        r.item = Cp932::normalizeLookAlikes(r.item);
        r.note = Cp932::normalizeLookAlikes(r.note);
        scratch.clear();
        if (WriteStatus status = writer.append(r, scratch); !status.ok()) {
            bad(status.error);
            continue;
        }
        parsed.records.append(r);
    }
    return parsed;
}

Plan plan(DiaryStore& store, const QString& path)
{
    Plan plan;
    plan.path = path;
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(path);
    if (!read.ok()) {
        plan.parsed.error = read.error;
        return plan;
    }
    plan.parsed = parse(read.value);
    if (!plan.parsed.ok()) {
        plan.parsed.error = StoreText::fileLabel(path) + QStringLiteral("は読み込めません: ") +
                            plan.parsed.error + QStringLiteral("。");
        return plan;
    }
    const ReadResult<QByteArray> diary = SafeWrite::readCurrent(store.filePath(DiaryFiles::Data));
    const QVector<DiaryRecord> held = RecordParser().parseAll(diary.value).records;
    plan.records = RecordMerge::missing(held, plan.parsed.records);
    plan.duplicates = int(plan.parsed.records.size() - plan.records.size());
    const QStringList menu = store.menu().read().value;
    QStringList items;
    for (const DiaryRecord& r : plan.records)
        items.append(r.item);
    plan.newItems = RecordMerge::missingItems(menu, items);
    return plan;
}

Outcome import(DiaryStore& store, const Plan& plan, bool addItems, bool skipBadRows)
{
    Outcome outcome;
    if (!plan.parsed.ok()) {
        outcome.status = WriteStatus::failure(plan.parsed.error);
        return outcome;
    }
    if (!plan.parsed.badRows.isEmpty() && !skipBadRows) {
        outcome.status = WriteStatus::failure(
            StoreText::fileLabel(plan.path) +
            QStringLiteral("に記録にできない行が %1 行あるため、何も読み込んでいません。")
                .arg(plan.parsed.badRows.size()));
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

QString describeBadRows(const QVector<BadRow>& rows)
{
    constexpr int Shown = 10;
    QStringList out;
    for (qsizetype i = 0; i < rows.size() && i < Shown; ++i)
        out.append(QStringLiteral("%1 行目: %2").arg(rows[i].line).arg(rows[i].reason));
    if (rows.size() > Shown)
        out.append(QStringLiteral("ほか %1 行").arg(rows.size() - Shown));
    return out.join(QLatin1Char('\n'));
}

} // namespace CsvImport
