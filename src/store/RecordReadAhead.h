#pragma once

#include "RecordFile.h"
#include "RecordParser.h"

#include <QByteArray>
#include <QString>
#include <thread>

// A parse of the whole of a "データ.txt": the bytes, their records and bad lines, the offset of
// every line and of every record's line, and the parser with the texts it has met.
struct ParsedRecords
{
    QByteArray bytes;
    RecordList list;
    LineOffsets lineStarts;
    LineOffsets recordStarts;
    RecordParser parser;

    // A long diary is cut at line starts into stretches parsed side by side, each by a parser
    // of its own straight into its places in the one list: the parse, most of it the making of
    // the records and the pages they fill, is most of a long diary's start. The parser kept is
    // the last stretch's. stretchCount 0: as many as the bytes are worth.
    void parseAll(const QByteArray& whole, int stretchCount = 0);

    static constexpr qsizetype MinStretch = 1024 * 1024;
    static constexpr int MaxStretches = 8;
};

// The first read of a diary's records, done on a thread of its own while the program starts:
// the window system's start is mostly waiting, the parse of a long diary is work. The records'
// cache takes the result for its first read of the same file when the file still holds the
// bytes read here, and parses the file itself otherwise.
class RecordReadAhead
{
public:
    // Reads "データ.txt" of the folder; an empty folder reads nothing. stretches: as for
    // ParsedRecords::parseAll.
    explicit RecordReadAhead(const QString& diaryFolder, int stretches = 0);
    ~RecordReadAhead();
    RecordReadAhead(const RecordReadAhead&) = delete;
    RecordReadAhead& operator=(const RecordReadAhead&) = delete;

    // Waits for the read to end.
    void wait();
    // Waits for the read. The path read and its parse, once: bytes stay empty when nothing
    // was read (no folder, no file, a file that could not be read).
    struct Result
    {
        QString path;
        ParsedRecords parsed;
    };
    Result take();

private:
    Result m_result;
    std::thread m_thread;
    bool m_taken = false;
};
