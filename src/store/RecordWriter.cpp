#include "RecordWriter.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "FieldLine.h"
#include "Numbers.h"
#include "StoreText.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>

namespace {

// "2004/10/27 07:05:09 の記録の": which record a refusal is about.
QString recordLabel(const DiaryRecord& record)
{
    const QString when = (record.date + QLatin1Char(' ') + record.time).trimmed();
    return when.isEmpty() ? QStringLiteral("記録の") : when + QStringLiteral(" の記録の");
}

// The bytes of the fields of many records. Fields of printable ASCII only are their own bytes,
// as Cp932::encode takes them too; the others are converted once per distinct text, as a
// diary repeats its items and notes, and their bytes kept for the next.
class FieldEncoder
{
public:
    // The most bytes a field of `size` UTF-16 units can take: CP932 has at most two bytes a
    // character.
    static qsizetype mostBytes(qsizetype size) { return 2 * size; }

    // Writes the field's bytes at `at` (room for mostBytes of it) and returns where they end;
    // nullptr when the field is refused (FieldLine::refusalFor, or a character CP932 cannot hold).
    char* put(const QString& text, char* at)
    {
        if (char* end = putPrintableAscii(text, at))
            return end;
        // Records read from one file share the text of a repeated field: most are found by
        // where their characters are.
        Recent& recent = m_recent[(quintptr(text.constData()) >> 4) % m_recent.size()];
        if (recent.data == text.constData() && recent.size == text.size() && !text.isNull())
            return copy(recent.bytes, at);
        auto known = m_known.constFind(text);
        if (known == m_known.constEnd()) {
            if (!FieldLine::refusalFor(text).isEmpty())
                return nullptr;
            QByteArray bytes;
            if (!Cp932::encode(text, bytes) || bytes.size() > mostBytes(text.size()))
                return nullptr;
            if (m_known.size() >= MaxKnown)
                return copy(bytes, at);
            known = m_known.insert(text, bytes);
        }
        // The records stay while they are encoded, so their characters stay where they are.
        recent = {text.constData(), text.size(), *known};
        return copy(*known, at);
    }

private:
    static constexpr qsizetype MaxKnown = 4096;

    static char* copy(const QByteArray& bytes, char* at)
    {
        std::memcpy(at, bytes.constData(), size_t(bytes.size()));
        return at + bytes.size();
    }

    static char* putPrintableAscii(const QString& text, char* at)
    {
        char* p = at;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7e || u == u'"')
                return nullptr;
            *p++ = char(u);
        }
        return p;
    }

    struct Recent
    {
        const QChar* data = nullptr;
        qsizetype size = 0;
        QByteArray bytes;
    };

    QHash<QString, QByteArray> m_known;
    std::array<Recent, 64> m_recent;
};

// The records' lines in the writer's form, each field converted through FieldEncoder and
// written straight into one buffer: a long diary is encoded many times faster than line by
// line. Counts are formatted once per distinct value.
class LineEncoder
{
public:
    // Appends the record's line and its CR LF; false (and nothing appended) when some field
    // is refused (a quote, a line break, a character CP932 cannot hold, a count that is not a
    // number). emptySpare writes the spare field empty whatever the record holds.
    bool append(const DiaryRecord& r, bool emptySpare, QByteArray& out)
    {
        if (!std::isfinite(r.count) || std::fabs(double(r.count)) > Numbers::MaxCount)
            return false;
        const QByteArray& count = countText(r.count);
        const qsizetype at = out.size();
        const qsizetype spare = emptySpare ? 0 : r.spare.size();
        const qsizetype most = FieldEncoder::mostBytes(r.date.size() + r.time.size() +
                                                       r.item.size() + r.note.size() + spare) +
                               count.size() + 16;
        if (out.capacity() - at < most)
            out.reserve(std::max(at + most, out.capacity() + out.capacity() / 2));
        out.resize(at + most); // within the capacity: the new bytes are left as they are
        char* p = out.data() + at;
        auto put = [&](const QString& text) { return p && (p = m_fields.put(text, p)); };
        auto literal = [&](const char* text, size_t size) {
            std::memcpy(p, text, size);
            p += size;
        };
        literal("\"", 1);
        if (!put(r.date))
            return refused(out, at);
        literal("\",\"", 3);
        if (!put(r.time))
            return refused(out, at);
        literal("\",\"", 3);
        if (!put(r.item))
            return refused(out, at);
        literal("\",", 2);
        literal(count.constData(), size_t(count.size()));
        literal(",\"", 2);
        if (!put(r.note))
            return refused(out, at);
        literal("\",\"", 3);
        if (!emptySpare && !put(r.spare))
            return refused(out, at);
        literal("\"\r\n", 3);
        out.resize(p - out.constData());
        return true;
    }

private:
    static bool refused(QByteArray& out, qsizetype at)
    {
        out.resize(at);
        return false;
    }

    const QByteArray& countText(float count)
    {
        if (!m_lastCount || *m_lastCount != count) {
            auto text = m_counts.constFind(count);
            if (text == m_counts.constEnd())
                text = m_counts.insert(count, Numbers::formatCount(count).toLatin1());
            m_lastCount = count;
            m_lastCountText = *text;
        }
        return m_lastCountText;
    }

    FieldEncoder m_fields;
    QHash<float, QByteArray> m_counts;
    std::optional<float> m_lastCount;
    QByteArray m_lastCountText;
};

// Why the record cannot be written: the first field that cannot stand in its quotes, else the
// first holding a character CP932 cannot hold, else the count.
QString refusalOf(const DiaryRecord& record, bool emptySpare)
{
    const std::pair<QString, const QString*> fields[] = {
        {QStringLiteral("日付"), &record.date},
        {QStringLiteral("時刻"), &record.time},
        {QStringLiteral("項目"), &record.item},
        {QStringLiteral("一言日記"), &record.note},
        {QStringLiteral("予備"), emptySpare ? nullptr : &record.spare},
    };
    for (const auto& [label, text] : fields)
        if (const QString reason = text ? FieldLine::refusalFor(*text) : QString();
            !reason.isEmpty())
            return label + QStringLiteral("に") + reason;
    for (const auto& [label, text] : fields)
        if (const QString reason = text ? Cp932::refusalFor(*text) : QString(); !reason.isEmpty())
            return label + QStringLiteral("に") + reason;
    if (!std::isfinite(record.count))
        return QStringLiteral("回数が数値ではありません");
    if (std::fabs(double(record.count)) > Numbers::MaxCount)
        return QStringLiteral("回数が大きすぎます（1000億まで）");
    return QStringLiteral("Shift_JIS で保存できない文字があります");
}

} // namespace

class RecordWriter::Encoder : public LineEncoder
{
};

RecordWriter::RecordWriter() : m_encoder(std::make_unique<Encoder>()) {}

RecordWriter::~RecordWriter() = default;

WriteStatus RecordWriter::append(const DiaryRecord& record, QByteArray& out, bool emptySpare)
{
    if (m_encoder->append(record, emptySpare, out))
        return WriteStatus::success();
    return WriteStatus::failure(
        StoreText::refused(DiaryFiles::Data, recordLabel(record) + refusalOf(record, emptySpare)));
}

WriteStatus RecordWriter::line(const DiaryRecord& record, QByteArray& line)
{
    line.clear();
    RecordWriter writer;
    WriteStatus status = writer.append(record, line);
    if (status.ok())
        line.chop(2);
    return status;
}
