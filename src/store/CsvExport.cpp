#include "CsvExport.h"

#include "Backups.h"
#include "DiaryFiles.h"
#include "DiaryFolder.h"
#include "DiaryStore.h"
#include "LargeBuffer.h"
#include "Numbers.h"
#include "RecordFile.h"
#include "SafeWrite.h"
#include "SideBySide.h"
#include "StoreText.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

bool needsQuotes(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char(',') || c == QLatin1Char('"') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return true;
    return false;
}

void appendField(QString& out, const QString& text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += QLatin1Char('"');
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    out += QLatin1Char('"');
}

// The CSV file made row by row in UTF-8: no text of the whole file is held beside it. Most
// fields (dates, times, counts) are ASCII with nothing to quote and go in as they are. A text
// with other characters, or one to quote, is converted once: the reader hands each repeated
// text out as one shared string, found again by where its characters are. The rows are
// written straight into room made ahead, a long diary's in large pages.
class CsvWriter
{
public:
    // The byte-order mark and the header row first when header.
    CsvWriter(qsizetype sizeHint, bool header, CsvExport::Cells cells)
        : m_guard(cells == CsvExport::Cells::ForSpreadsheet)
    {
        m_bytes = LargeBuffer::uninitialized(std::max<qsizetype>(sizeHint, 4096));
        m_at = m_bytes.data();
        m_end = m_at + m_bytes.size();
        if (!header)
            return;
        append(CsvExport::ByteOrderMark);
        append(CsvExport::Header.toUtf8());
        append("\r\n");
    }

    // count: the count field as the file holds it, ASCII digits, sign, point and exponent.
    void add(const DiaryRecord& r, QByteArrayView count)
    {
        begin(r);
        append(count);
        end(r);
    }

    void add(const DiaryRecord& r, const QString& count)
    {
        begin(r);
        putOnce(count);
        end(r);
    }

    // The items and notes written after a FormulaGuard.
    int guarded() const { return m_guarded; }

    // The file; the writer is done with.
    QByteArray take()
    {
        m_bytes.truncate(m_at - m_bytes.constData());
        m_at = m_end = nullptr;
        return std::move(m_bytes);
    }

private:
    static constexpr qsizetype MaxKnown = 65536;
    static constexpr qsizetype Slots = 64;

    struct Known
    {
        QString text; // held, so that no other text comes to stand where its characters are
        QByteArray bytes;
    };

    char* room(qsizetype n)
    {
        if (m_end - m_at < n) {
            const qsizetype used = m_at - m_bytes.constData();
            QByteArray larger = LargeBuffer::uninitialized(std::max(used + n, used * 3 / 2));
            std::memcpy(larger.data(), m_bytes.constData(), size_t(used));
            m_bytes = std::move(larger);
            m_at = m_bytes.data() + used;
            m_end = m_bytes.data() + m_bytes.size();
        }
        return m_at;
    }

    void append(QByteArrayView bytes)
    {
        std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
        m_at += bytes.size();
    }

    void append(char c)
    {
        *room(1) = c;
        ++m_at;
    }

    void begin(const DiaryRecord& r)
    {
        put(r.date);
        append(',');
        put(r.time);
        append(',');
        putText(r.item);
        append(',');
    }

    void end(const DiaryRecord& r)
    {
        append(',');
        putText(r.note);
        append("\r\n");
    }

    // An item or a note: guarded, for spreadsheets, when it would start a formula.
    void putText(const QString& text)
    {
        if (!m_guard || !CsvExport::startsFormula(text)) {
            put(text);
            return;
        }
        ++m_guarded;
        append(fieldBytes(CsvExport::FormulaGuard + text));
    }

    // The field's bytes, quoted as it needs.
    static QByteArray fieldBytes(const QString& text)
    {
        QString field;
        appendField(field, text);
        return field.toUtf8();
    }

    // Appends the text as it is when it is ASCII with nothing to quote; false (and nothing
    // appended) otherwise.
    bool putPlain(QStringView text)
    {
        const qsizetype n = text.size();
        char* out = room(n);
        const char16_t* in = text.utf16();
        char16_t bits = 0;
        bool quote = false;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = in[i];
            out[i] = char(c);
            bits |= c;
            quote |= (c == u',') | (c == u'"') | (c == u'\r') | (c == u'\n');
        }
        if (bits >= 0x80 || quote)
            return false;
        m_at += n;
        return true;
    }

    void putOnce(const QString& text)
    {
        if (!text.isEmpty() && !putPlain(text))
            append(fieldBytes(text));
    }

    void put(const QString& text)
    {
        if (text.isEmpty() || putPlain(text))
            return;
        // A few slots by the characters' address before the table of every text met.
        const QChar* at = text.constData();
        Known*& slot = m_slots[(quintptr(at) >> 4) % Slots];
        if (slot && slot->text.constData() == at && slot->text.size() == text.size()) {
            append(slot->bytes);
            return;
        }
        const auto known = m_known.find(at);
        if (known != m_known.end() && known->text.size() == text.size()) {
            slot = &*known;
            append(known->bytes);
            return;
        }
        const QByteArray bytes = fieldBytes(text);
        if (m_known.size() < MaxKnown) {
            // Slots point into the table, which may move its entries as it grows.
            m_slots.fill(nullptr);
            m_known.insert(at, {text, bytes});
        }
        append(bytes);
    }

    QByteArray m_bytes;
    char* m_at = nullptr;
    char* m_end = nullptr;
    QHash<const QChar*, Known> m_known;
    std::array<Known*, Slots> m_slots{};
    bool m_guard = false;
    int m_guarded = 0;
};

// The rows of a stretch of the file's lines (from a line start to just after an LF, or the
// end), made by a parser and a writer of its own, and the lines in it that are not records.
// Line numbers and records before a bad line count from the stretch's start until
// Rows::join puts the stretches after one another.
struct Stretch
{
    qsizetype from = 0;
    qsizetype to = 0;
    QByteArray rows;
    int lines = 0;
    int records = 0;
    int guarded = 0;
    QVector<BadLine> badLines;

    static Stretch of(qsizetype from, qsizetype to)
    {
        Stretch stretch;
        stretch.from = from;
        stretch.to = to;
        return stretch;
    }

    void make(const QByteArray& bytes, bool header, CsvExport::Cells cells)
    {
        CsvWriter writer((to - from) * 5 / 4, header, cells);
        const QByteArray part = QByteArray::fromRawData(bytes.constData() + from, to - from);
        badLines = RecordFile::eachHeld(part, [&](const DiaryRecord& record, QByteArrayView count) {
            writer.add(record, count);
            ++records;
        });
        lines = int(part.count('\n')) + (part.isEmpty() || part.endsWith('\n') ? 0 : 1);
        guarded = writer.guarded();
        rows = writer.take();
    }
};

// The CSV file of a diary's bytes. A long diary is cut at line ends into a few stretches made
// side by side, one thread each, whose rows are then joined in order: the parse and the rows
// are most of an export's time.
struct Rows
{
    QByteArray bytes;
    int records = 0;
    int guarded = 0;
    QVector<BadLine> badLines;

    static constexpr qsizetype MinStretch = 2 * 1024 * 1024;
    static constexpr int MaxStretches = 4;

    Rows(const QByteArray& diary, CsvExport::Cells cells)
    {
        const std::vector<qsizetype> starts = SideBySide::lineStretches(
            diary, SideBySide::pieces(diary.size(), MinStretch, MaxStretches));
        std::vector<Stretch> stretches;
        for (size_t i = 0; i + 1 < starts.size(); ++i)
            stretches.push_back(Stretch::of(starts[i], starts[i + 1]));
        SideBySide::run(int(stretches.size()),
                        [&](int i) { stretches[size_t(i)].make(diary, i == 0, cells); });
        join(stretches);
    }

private:
    void join(std::vector<Stretch>& stretches)
    {
        if (stretches.size() == 1) {
            bytes = std::move(stretches[0].rows);
        } else {
            qsizetype size = 0;
            for (const Stretch& stretch : stretches)
                size += stretch.rows.size();
            bytes = LargeBuffer::uninitialized(size);
            char* at = bytes.data();
            for (Stretch& stretch : stretches) {
                std::memcpy(at, stretch.rows.constData(), size_t(stretch.rows.size()));
                at += stretch.rows.size();
                stretch.rows = QByteArray();
            }
        }
        int lines = 0;
        for (Stretch& stretch : stretches) {
            for (BadLine& bad : stretch.badLines) {
                bad.lineNumber += lines;
                bad.recordsBefore += records;
                badLines.append(std::move(bad));
            }
            lines += stretch.lines;
            records += stretch.records;
            guarded += stretch.guarded;
        }
    }
};

// The path a name stands for with its links followed, so that two spellings of one file
// compare equal; a file that is not there yet is its folder's real path and its name.
QString realPath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return QDir(folder.isEmpty() ? info.absolutePath() : folder).filePath(info.fileName());
}

// The diary file the target would overwrite, or empty.
QString diaryFileAt(const DiaryFolder& folder, const QString& target)
{
    const QString wanted = realPath(target).normalized(QString::NormalizationForm_C);
    QStringList names = DiaryFiles::all();
    names.append(QStringLiteral("polarino.lock"));
    for (const QString& name : names) {
        const QString own =
            realPath(folder.filePath(name)).normalized(QString::NormalizationForm_C);
        if (own.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return QString();
}

// True when the target is in the backup folder: an export there would replace a copy (or the
// backups' index) that may be the only one left of the diary.
bool inBackupFolder(const QString& backupFolder, const QString& target)
{
    const QString folder = QFileInfo(realPath(target)).absolutePath();
    return folder.normalized(QString::NormalizationForm_C)
               .compare(realPath(backupFolder).normalized(QString::NormalizationForm_C),
                        Qt::CaseInsensitive) == 0;
}

QString lineNumbers(const QVector<BadLine>& lines)
{
    constexpr int Named = 10;
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size() && i < Named; ++i)
        numbers.append(QString::number(lines[i].lineNumber));
    QString text = numbers.join(QStringLiteral(", "));
    if (lines.size() > Named)
        text += QStringLiteral(" ほか");
    return text;
}

} // namespace

namespace CsvExport {

QString field(const QString& text)
{
    QString out;
    appendField(out, text);
    return out;
}

bool startsFormula(QStringView text)
{
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') ||
           c == QLatin1Char('@') || c == QLatin1Char('\t') || c == QLatin1Char('\r');
}

int formulaCells(const QVector<DiaryRecord>& records)
{
    int cells = 0;
    for (const DiaryRecord& r : records)
        cells += int(startsFormula(r.item)) + int(startsFormula(r.note));
    return cells;
}

QByteArray csv(const QVector<DiaryRecord>& records, const QStringList& counts, Cells cells)
{
    CsvWriter writer(records.size() * 48, true, cells);
    const bool held = counts.size() == records.size();
    for (qsizetype i = 0; i < records.size(); ++i)
        writer.add(records[i], held ? counts[i] : Numbers::formatCount(records[i].count));
    return writer.take();
}

Result exportRecords(DiaryStore& store, const QString& target, Cells cells)
{
    Result result;
    auto fail = [&](const QString& text) {
        result.status = WriteStatus::failure(text);
        result.message = text;
        return result;
    };
    if (const QString own = diaryFileAt(store.folder(), target); !own.isEmpty())
        return fail(QStringLiteral("「%1」は日記のファイルです。CSV は別の名前で書き出してください"
                                   "。何も書き出していません。")
                        .arg(own));
    if (inBackupFolder(store.backups().folderPath(), target))
        return fail(
            QStringLiteral("「%1」フォルダには日記のバックアップが入っています。CSV はほかの"
                           "フォルダに書き出してください。何も書き出していません。")
                .arg(Backups::FolderName));

    // Row by row as the records are read: a long diary's records are never all held. What
    // the file holds now, not taken as what a later rewrite starts from.
    const QString data = store.filePath(DiaryFiles::Data);
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(data);
    if (!read.ok())
        return fail(read.error + QStringLiteral("何も書き出していません。"));
    const QString notice = StoreText::encodingNotice(data, read.value, true);
    const Rows rows(read.value, cells);

    result.status = SafeWrite::writeFile(store.systemCalls(), target, rows.bytes);
    if (!result.status.ok()) {
        result.message = result.status.error;
        return result;
    }
    result.records = rows.records;
    result.skippedLines = int(rows.badLines.size());
    result.guarded = rows.guarded;
    // The file by its name, as every message of the store names its files.
    result.message = QStringLiteral("記録 %1 件を%2に書き出しました。")
                         .arg(QString::number(result.records), StoreText::fileLabel(target));
    if (result.guarded > 0)
        result.message += QStringLiteral("\n表計算ソフトで数式として動かないよう、= + - @ などで"
                                         "始まる項目とメモ %1 個の先頭に「'」を付けました（ポラ"
                                         "リノで読み込むと「'」は外れます）。")
                              .arg(result.guarded);
    if (result.skippedLines > 0)
        result.message += QStringLiteral("\n%1の記録として読めない %2 行（%3 行目）は書き出して"
                                         "いません。")
                              .arg(StoreText::fileLabel(DiaryFiles::Data))
                              .arg(result.skippedLines)
                              .arg(lineNumbers(rows.badLines));
    if (!notice.isEmpty())
        result.message += QLatin1Char('\n') + notice;
    return result;
}

} // namespace CsvExport
