#pragma once

#include "StoreResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

// Every rewrite of a diary file is atomic: the whole new content goes to a temporary file in
// the same folder, which is flushed, synced and renamed over the target in one step. A
// failure leaves the old file whole and returns a message naming the file and the reason.
namespace SafeWrite {

// In-place rewrite through QSaveFile.
WriteStatus replaceFile(const QString& path, const QByteArray& content);

// Rewrite through a named temporary ("データコピー.txt" beside "データ.txt"): the temporary
// keeps its name while it is written, then one rename replaces the target.
WriteStatus replaceThrough(const QString& tempPath, const QString& targetPath,
                           const QByteArray& content);

// Writes all bytes to an open device, checking every step (used with failing devices in
// tests). fileName names the file in the error text.
WriteStatus writeAll(QIODevice& device, const QByteArray& content, const QString& fileName);

// Adds one line (without its CR LF) at the end of a file, as a rewrite of the whole file so
// that a failed write never leaves half a line behind. A missing file is created; a last line
// without its CR LF gets one first.
WriteStatus appendLine(const QString& path, const QByteArray& line);

// Reads a whole file. Missing and unreadable are told apart.
ReadResult<QByteArray> readFile(const QString& path);

} // namespace SafeWrite
