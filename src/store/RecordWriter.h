#pragma once

#include "DiaryRecord.h"
#include "StoreResult.h"

#include <QByteArray>
#include <memory>

// The one writer of the lines of "データ.txt": "yyyy/mm/dd","HH:MM:SS","item",count,"note",
// "spare" with the count in its shortest form that reads back as the same value (see
// Numbers::formatCount) and CR LF after it. A field holding a double quote, a line break or
// another control character (TextRule), or a character CP932 cannot hold, and a count that is
// not a number or beyond Numbers::MaxCount, are refused with a text naming the file, the
// record, the field and the refused character:
// 「データ.txt」に保存できません。2004/10/27 07:05:09 の記録の一言日記に...
//
// Kept for many records, it converts each distinct text once (a diary repeats its items and
// notes), so a long diary is written many times faster than line by line.
class RecordWriter
{
public:
    RecordWriter();
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Appends the record's line and its CR LF to out; on a refusal nothing is appended.
    // emptySpare writes the spare field empty whatever the record holds.
    WriteStatus append(const DiaryRecord& record, QByteArray& out, bool emptySpare = false);

    // The record's line without CR LF, or the refusal.
    static WriteStatus line(const DiaryRecord& record, QByteArray& line);

private:
    class Encoder;
    std::unique_ptr<Encoder> m_encoder;
};
