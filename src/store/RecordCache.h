#pragma once

#include "RecordFile.h"
#include "RecordParser.h"
#include "RecordReadAhead.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QString>
#include <vector>

// The records of one "データ.txt", read again at every call and parsed again only where its
// bytes changed: the file stays the truth. Each read compares the file's bytes with the ones
// the records were parsed from; the lines they share at the start and at the end keep their
// records, and only the lines between are parsed (one after a save that appends or inserts a
// record). The result is always the one RecordFile::readAll gives for the same bytes.
class DiaryStore;

class RecordCache
{
public:
    explicit RecordCache(DiaryStore& store);

    ReadResult<RecordList> read(const QString& path);

    // The bytes the records were parsed from (empty after a failed read).
    const QByteArray& bytes() const { return m_bytes; }

    // Where the line of the index-th record starts in bytes, when bytes are the ones the
    // records were parsed from (the same array); -1 otherwise.
    qsizetype recordLineStart(qsizetype index, const QByteArray& bytes) const;

    // How many lines the last read parsed (0 when the file was unchanged or its parse was the
    // read-ahead's).
    qsizetype lastParsedLines() const { return m_lastParsed; }

    // The first read of the file the read-ahead read takes its parse when the file still holds
    // the same bytes. The read-ahead lives until then.
    void useReadAhead(RecordReadAhead* ahead) { m_ahead = ahead; }

private:
    void parseAll(const QByteArray& bytes);
    bool takeReadAhead(const QString& path);
    void adopt(ParsedRecords&& parsed, const QByteArray& bytes);
    void update(const QByteArray& bytes);
    void forget();
    void keep(const QByteArray& bytes);

    DiaryStore* m_store;
    QString m_path;
    bool m_valid = false;
    QByteArray m_bytes;
    RecordList m_list;
    // The offset of every line, and of the line of every record, in m_bytes.
    LineOffsets m_lineStarts;
    LineOffsets m_recordStarts;
    RecordParser m_parser;
    qsizetype m_lastParsed = 0;
    RecordReadAhead* m_ahead = nullptr;
};
