#pragma once

#include "StoreResult.h"

#include <QString>

// "メモ.TXT": the free memo, its own line breaks CR LF, followed by one CR LF.
class DiaryStore;

class MemoFile
{
public:
    explicit MemoFile(DiaryStore& store);

    // The text with its own CR LF line breaks; the one CR LF after it (a bare LF too, from
    // another editor) taken off.
    ReadResult<QString> read() const;
    // Line breaks of any kind are written as CR LF; any other control character is refused
    // (TextRule), as a character CP932 cannot hold is. Refused when the file changed since this
    // store last read or wrote it; the old memo is backed up first (see Backups).
    WriteStatus write(const QString& text) const;

private:
    DiaryStore* m_store;
};
