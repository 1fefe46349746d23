#pragma once

#include "LineSpan.h"
#include "RecordFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// Makes new elements without setting them: a long diary's line offsets are sized first and
// then written side by side, each stretch's by the thread that parses it.
template <class T> struct UnsetAllocator : std::allocator<T>
{
    template <class U> struct rebind
    {
        using other = UnsetAllocator<U>;
    };
    using std::allocator<T>::allocator;

    template <class U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <class U, class... Args> void construct(U* place, Args&&... args)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};

// Offsets of lines in a diary's bytes: four bytes each, as no file beyond 256 MiB is read.
using LineOffsets = std::vector<quint32, UnsetAllocator<quint32>>;

// The one reader of the lines of "データ.txt": a record is a line of six fields by the field-list
// reading rule (see FieldLine::split) whose fourth is a count (Numbers::parseCount, at most
// Numbers::MaxCount) and whose bytes are CP932; a line of blanks only is none; any other line is
// a bad line. The lines are read straight from the bytes, with the result decoding every line
// from CP932 and splitting its fields would give.
//
// The field form's delimiters (quote, comma, blanks, line end) are ASCII and never the second
// byte of a CP932 character, so fields are found in the bytes; plain ASCII reads as itself, and
// only the other bytes go through the converter, once per distinct field. Texts that repeat (dates,
// times, items, notes) share one string, which keeps a long diary small in memory.
class RecordParser
{
public:
    RecordParser();

    // Parses the lines that start at from and end before to (from is the start of a line, to
    // the end of the bytes or just after an LF), appending the records and the bad lines to
    // out. firstLine is the number of the line at from; the bad lines' recordsBefore counts
    // from out's records. When lineStarts or recordStarts are given, the offset of every line
    // and of every record's line is appended to them. out.datesInOrder tells of out's records
    // after it, the ones it held before included.
    void parse(const QByteArray& bytes, qsizetype from, qsizetype to, int firstLine,
               RecordList& out, LineOffsets* lineStarts = nullptr,
               LineOffsets* recordStarts = nullptr);

    // Room made ahead for the parse of a stretch of lines, as many places as the stretch has
    // lines: records not made yet, the offset of every line and of every record's line.
    struct Room
    {
        DiaryRecord* records = nullptr;
        quint32* lineStarts = nullptr;
        quint32* recordStarts = nullptr;
    };
    // Parses the lines from `from` to `to` as parse() does, making the records one after the
    // other in room's records (the places left after the last stay unmade) and writing the
    // offsets beside them. Bad lines are appended to badLines, their recordsBefore counted from
    // the stretch's first record.
    struct Made
    {
        qsizetype records = 0;
        bool datesInOrder = false; // as RecordList's, for the records made
    };
    Made parseInto(const QByteArray& bytes, qsizetype from, qsizetype to, int firstLine,
                   const Room& room, QVector<BadLine>& badLines);

    // Everything in the bytes.
    RecordList parseAll(const QByteArray& bytes);

    enum class LineKind
    {
        Blank,
        Record,
        Bad,
    };
    // One line, without its line end (a CR still there is part of it). For a record, count
    // (when given) receives the count field as the file holds it ("20", "1.50", ".5"), the
    // blanks around it dropped: ASCII, within line.
    LineKind parseLine(QByteArrayView line, DiaryRecord& record, QByteArrayView* count = nullptr);

    // Every line of the bytes in order, handed to each(kind, raw, record, count): raw is the
    // line's bytes without its line end, record and count (the count's bytes as the file
    // holds it, when heldCounts) are meaningful for a record. Nothing but the line at hand is
    // held.
    template <class Each> void forEachLine(const QByteArray& bytes, bool heldCounts, Each&& each)
    {
        const char* data = bytes.constData();
        const qsizetype n = bytes.size();
        DiaryRecord record;
        QByteArrayView count;
        for (qsizetype start = 0; start < n;) {
            const LineSpan line = LineSpan::at(data, start, n);
            const QByteArrayView raw(data + line.start, line.stop - line.start);
            start = line.next;
            const LineKind kind = parseLine(raw, record, heldCounts ? &count : nullptr);
            each(kind, raw, record, count);
        }
    }

private:
    // The text of a field's bytes, shared with every earlier field of the same bytes; false
    // when they are not CP932.
    bool text(const char* data, qsizetype size, QHash<QByteArray, QString>& pool, QString& out);
    bool decode(const char* data, qsizetype size, QString& out);
    bool date(const char* data, qsizetype size, QString& out);
    bool time(const char* data, qsizetype size, QString& out);
    bool item(const char* data, qsizetype size, QString& out);

    // Bytes that read as the same ASCII character.
    bool isPlain(const char* data, qsizetype size) const;
    std::array<bool, 256> m_plain;
    bool m_delimitersPlain = true;
    // CP932's converter, made anew when the parser moves: Qt 6.4's ICU-backed converter does
    // not survive being moved (its errors go unseen). Stateless, so nothing is lost.
    struct Decoder
    {
        std::optional<QStringDecoder> converter;
        Decoder() { make(); }
        Decoder(Decoder&&) noexcept { make(); }
        Decoder& operator=(Decoder&&) noexcept
        {
            make();
            return *this;
        }
        void make()
        {
            converter.reset();
            converter.emplace("CP932", QStringConverter::Flag::Stateless);
        }
        QStringDecoder* operator->() { return &*converter; }
    };
    Decoder m_decoder;
    QByteArray m_lastDate;
    QString m_lastDateText;
    QHash<quint32, QString> m_days; // dates in the program's form met again, by their digits
    quint32 m_lastDay = 0;          // the digits of the last of them read
    QHash<QByteArray, QString> m_dates;
    QHash<QByteArray, QString> m_times;
    QHash<QByteArray, QString> m_texts;
    static constexpr size_t RecentItems = 32;
    std::vector<std::pair<QByteArray, QString>> m_recentItems;
};
