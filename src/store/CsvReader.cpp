#include "CsvReader.h"

#include "Cp932.h"

#include <QStringDecoder>

namespace {

// A piece of the file read at once.
constexpr qint64 PieceSize = 64 * 1024;

// The rows of the text handed in piece after piece: the quoting's states, one character at a
// time, with the row and the field being read kept across pieces.
class RowMachine
{
public:
    explicit RowMachine(const CsvReader::EachRow& eachRow) : m_eachRow(eachRow) {}

    // False when the row handler said stop.
    bool feed(QStringView text)
    {
        const QChar* s = text.constData();
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n && !m_stopped; ++i) {
            const QChar c = s[i];
            const bool afterCr = m_afterCr;
            m_afterCr = c == QLatin1Char('\r');
            switch (m_state) {
            case State::Quoted: {
                if (c == QLatin1Char('"')) {
                    m_state = State::QuoteSeen;
                    break;
                }
                // The run of characters up to the next quote, with the lines it ends.
                qsizetype end = i;
                while (end < n && s[end] != QLatin1Char('"'))
                    ++end;
                countLines(text.sliced(i, end - i), afterCr);
                m_field.append(s + i, end - i);
                m_afterCr = s[end - 1] == QLatin1Char('\r');
                i = end - 1;
                break;
            }
            case State::QuoteSeen:
                if (c == QLatin1Char('"')) {
                    m_field += c; // a doubled quote stands for one
                    m_state = State::Quoted;
                } else if (c == QLatin1Char(',')) {
                    endField();
                } else if (isLineEnd(c)) {
                    endLine(afterCr, c);
                } else {
                    breakRow(CsvReader::Fault::TextAfterQuote);
                }
                break;
            case State::Broken:
                if (isLineEnd(c))
                    endLine(afterCr, c);
                break;
            case State::FieldStart:
                m_rowBegun = m_rowBegun || !(c == QLatin1Char('\n') && afterCr);
                if (c == QLatin1Char('"')) {
                    m_state = State::Quoted;
                    break;
                }
                [[fallthrough]];
            case State::Unquoted: {
                if (c == QLatin1Char(',')) {
                    endField();
                    break;
                }
                if (isLineEnd(c)) {
                    endLine(afterCr, c);
                    break;
                }
                if (c == QLatin1Char('"')) {
                    breakRow(CsvReader::Fault::QuoteInside);
                    break;
                }
                qsizetype end = i;
                while (end < n && !isSpecial(s[end]))
                    ++end;
                m_field.append(s + i, end - i);
                m_state = State::Unquoted;
                m_afterCr = false;
                i = end - 1;
                break;
            }
            }
        }
        return !m_stopped;
    }

    // The end of the text: the row being read, if any, ends with it.
    bool finish()
    {
        if (m_stopped)
            return false;
        if (m_state == State::Quoted)
            breakRow(CsvReader::Fault::Unclosed);
        if (m_rowBegun || m_state != State::FieldStart || !m_row.fields.isEmpty())
            endRow();
        return !m_stopped;
    }

private:
    enum class State
    {
        FieldStart,
        Unquoted,
        Quoted,
        QuoteSeen, // a quote inside quotes: doubled, or the closing one
        Broken,    // the row's quoting is broken: the rest of its line is passed over
    };

    static bool isLineEnd(QChar c) { return c == QLatin1Char('\r') || c == QLatin1Char('\n'); }

    static bool isSpecial(QChar c)
    {
        return c == QLatin1Char(',') || c == QLatin1Char('"') || isLineEnd(c);
    }

    // Line breaks inside a quoted field: CR LF, LF and CR each end one line.
    void countLines(QStringView text, bool afterCr)
    {
        for (const QChar c : text) {
            if (c == QLatin1Char('\r') || (c == QLatin1Char('\n') && !afterCr))
                ++m_line;
            afterCr = c == QLatin1Char('\r');
        }
    }

    // The field read so far as a string of its own size; the buffer it was read into is kept
    // for the next, so that a long file's fields take no more than their characters.
    void takeField()
    {
        m_row.fields.append(QString(m_field.constData(), m_field.size()));
        m_field.truncate(0);
    }

    void endField()
    {
        takeField();
        m_state = State::FieldStart;
        m_rowBegun = true;
    }

    void breakRow(CsvReader::Fault fault)
    {
        m_row.fault = fault;
        m_row.faultColumn = int(m_row.fields.size()) + 1;
        m_state = State::Broken;
        m_rowBegun = true;
    }

    // A line end outside quotes: the LF of a CR LF only finishes what its CR ended.
    void endLine(bool afterCr, QChar c)
    {
        if (c == QLatin1Char('\n') && afterCr && m_state == State::FieldStart && !m_rowBegun)
            return;
        ++m_line;
        endRow();
    }

    void endRow()
    {
        if (m_state != State::Broken)
            takeField();
        m_field.truncate(0);
        if (!m_eachRow(m_row))
            m_stopped = true;
        m_row.fields.clear();
        m_row.fault = CsvReader::Fault::None;
        m_row.faultColumn = 0;
        m_row.line = m_line;
        m_state = State::FieldStart;
        m_rowBegun = false;
    }

    const CsvReader::EachRow& m_eachRow;
    CsvReader::Row m_row{{}, 1, CsvReader::Fault::None, 0};
    QString m_field;
    State m_state = State::FieldStart;
    int m_line = 1;
    bool m_afterCr = false;
    bool m_rowBegun = false; // a character of the row has been read
    bool m_stopped = false;
};

bool decode(CsvReader::Encoding encoding, const QByteArray& bytes, QString& text)
{
    if (encoding == CsvReader::Encoding::Cp932)
        return Cp932::decode(bytes, text);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Where the bytes can be cut between two characters, in either encoding: after the last byte
// below 0x40 (a comma, a digit, a line end), which is a whole character in UTF-8 and is never
// the second byte of a CP932 pair. -1 when there is none.
qsizetype lastCut(const QByteArray& bytes)
{
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        if (uchar(bytes[i]) < 0x40)
            return i + 1;
    return -1;
}

} // namespace

CsvReader::End CsvReader::read(QIODevice& device, Encoding encoding, const EachRow& eachRow,
                               const Progress& progress)
{
    RowMachine rows(eachRow);
    QByteArray pending;
    QString text;
    qint64 taken = 0;
    for (;;) {
        const qsizetype had = pending.size();
        pending.resize(had + PieceSize);
        const qint64 got = device.read(pending.data() + had, PieceSize);
        if (got < 0)
            return End::Unreadable;
        pending.resize(had + got);
        if (got == 0)
            break;
        taken += got;
        // A run of bytes without a place to cut (a long field of kana) waits for more.
        const qsizetype cut = lastCut(pending);
        if (cut > 0) {
            if (!decode(encoding, pending.first(cut), text))
                return End::Undecodable;
            pending.remove(0, cut);
            if (!rows.feed(text))
                return End::Stopped;
        }
        if (progress && !progress(taken))
            return End::Stopped;
    }
    if (!decode(encoding, pending, text))
        return End::Undecodable;
    if (!rows.feed(text) || !rows.finish())
        return End::Stopped;
    return End::Done;
}
