#pragma once

// Internal to the store: the messages its reads and writes return, and the encoding of a line
// of fields with the refusals that go with it.

#include "StoreResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>

class DiaryStore;

namespace StoreText {

// 「データ.txt」: the bare name of the file at path, in brackets.
QString fileLabel(const QString& path);

// A writer refused the content: nothing was written.
QString refused(const QString& path, const QString& reason);

// A write failed for a system reason; the old file stays as it was.
QString writeFailed(const QString& path, const QString& reason);
// A write of a file that did not exist failed; nothing was created.
QString createFailed(const QString& path, const QString& reason);
// The file changed after it was read; nothing was written.
QString changedOutside(const QString& path);

// The file was there when it was read and is gone now; nothing was written.
QString gone(const QString& path);

QString missing(const QString& path);

// What the user should hear about a file's bytes, or empty: a file that looks like UTF-8 or
// UTF-16 (it then reads as wrong characters) is named by its encoding; otherwise, when
// `decodes` is false, the bytes that are not CP932 are told.
QString encodingNotice(const QString& path, const QByteArray& bytes, bool decodes);
// The encoding bytes look written in when it is not CP932: Utf8WithBom, Utf16 (by their byte
// order mark) or Utf8 (some byte above 0x7F, and every one of them valid UTF-8); else empty.
inline const QString Utf8 = QStringLiteral("UTF-8");
inline const QString Utf8WithBom = QStringLiteral("UTF-8 (BOM 付き)");
inline const QString Utf16 = QStringLiteral("UTF-16");
QString otherEncoding(const QByteArray& bytes);
QString readFailed(const QString& path, const QString& reason);

struct Field
{
    QString label; // names the field in a refusal: "一言日記"
    QString text;
    bool quoted = true;
};

// Encodes fields as one line of the field-list form (without CR LF). Returns empty on success,
// else the reason naming the field: "一言日記に二重引用符「"」(U+0022)は使えません".
QString encodeFields(std::initializer_list<Field> fields, QByteArray& line);

// Splits bytes into lines on LF, each without its line end (a CR before the LF is dropped).
// A last line without a line end counts; the empty rest after a final LF does not.
QList<QByteArray> splitLines(const QByteArray& bytes);

// Every field of a field-list text, in order across its lines (as the readers take them).
QStringList fieldsOf(const QString& text);

// Every field of a field-list file, in order across its lines; bytes that are not CP932 read as
// U+FFFD.
ReadResult<QStringList> readFields(DiaryStore& store, const QString& path);

// A file of lines read through the store: every line that decodes as CP932 goes to take, which
// keeps it and returns true, or returns false (with blank set for a blank line, which is
// skipped). Every other line that is not blank, and every one whose bytes are not CP932, goes
// to keepBad with its number from 1 and its text (bytes that are not CP932 as U+FFFD). The value
// tells whether every line decoded; the notice is the file's encodingNotice.
using TakeLine = std::function<bool(const QString& text, bool& blank)>;
using KeepBadLine = std::function<void(int number, const QString& text)>;
ReadResult<bool> readLines(DiaryStore& store, const QString& path, const TakeLine& take,
                           const KeepBadLine& keepBad);

// readLines into a list of the file's lines with its badLines ({number, text}): take adds a
// line to the list.
template <class List, class Take>
ReadResult<List> readList(DiaryStore& store, const QString& path, Take take)
{
    ReadResult<List> result;
    const ReadResult<bool> read = readLines(
        store, path,
        [&](const QString& text, bool& blank) { return take(result.value, text, blank); },
        [&](int number, const QString& text) {
            result.value.badLines.append({number, text});
        });
    result.status = read.status;
    result.error = read.error;
    result.notice = read.notice;
    return result;
}

// The content with one more line (given without its CR LF) at its end: a last line without
// its line end gets one first, a lone CR ending it already.
QByteArray withLine(const QByteArray& bytes, const QByteArray& line);

// The content of a file of lines: each line followed by CR LF.
QByteArray joinLines(const QList<QByteArray>& lines);

} // namespace StoreText
