#include "MemoFile.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "SafeWrite.h"
#include "StoreText.h"
#include "TextRule.h"

MemoFile::MemoFile(DiaryStore& store) : m_store(&store) {}

ReadResult<QString> MemoFile::read() const
{
    ReadResult<QString> result;
    const ReadResult<QByteArray> read = m_store->readFile(m_store->filePath(DiaryFiles::Memo));
    if (!read.ok()) {
        result.status = read.status;
        result.error = read.error;
        return result;
    }
    // The writer puts one CR LF after the typed text; taking it off gives the text back, its
    // own last line break included. A memo saved by another editor may end with a bare LF.
    QByteArray bytes = read.value;
    if (bytes.endsWith("\r\n"))
        bytes.chop(2);
    else if (bytes.endsWith('\n'))
        bytes.chop(1);
    const bool decodes = Cp932::decode(bytes, result.value);
    if (!decodes)
        result.value = Cp932::decodeLossy(bytes);
    result.notice =
        StoreText::encodingNotice(m_store->filePath(DiaryFiles::Memo), read.value, decodes);
    return result;
}

WriteStatus MemoFile::write(const QString& text) const
{
    const QString path = m_store->filePath(DiaryFiles::Memo);
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalized.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalized.replace(QChar::LineSeparator, QLatin1Char('\n'));
    normalized.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    normalized.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    normalized += QStringLiteral("\r\n");
    if (const QString reason = TextRule::refusalFor(normalized, TextRule::Lines::Several);
        !reason.isEmpty())
        return WriteStatus::failure(StoreText::refused(path, QStringLiteral("メモに") + reason));
    QByteArray bytes;
    if (!Cp932::encode(normalized, bytes))
        return WriteStatus::failure(
            StoreText::refused(path, QStringLiteral("メモに") + Cp932::refusalFor(normalized)));
    return FileUpdate::update(*m_store, DiaryFiles::Memo, path, FileUpdate::Backup::BeforeChange,
                              FileUpdate::Basis::ReadEarlier,
                              [&](const SafeWrite::Snapshot&, QByteArray& content, bool&) {
                                  content = bytes;
                                  return WriteStatus::success();
                              });
}
