#include "ItemRename.h"

#include "Cp932.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "MenuFile.h"
#include "RecordFile.h"
#include "SafeWrite.h"
#include "StoreText.h"
#include "SystemText.h"

#include <QFile>

#include <cerrno>
#include <cstring>

ItemRename::ItemRename(DiaryStore& store) : m_store(&store) {}

QString ItemRename::intentPath() const
{
    return m_store->filePath(IntentName);
}

WriteStatus ItemRename::removeIntent() const
{
    SystemCalls& calls = m_store->systemCalls();
    if (calls.unlink(QFile::encodeName(intentPath()).constData()) != 0 && errno != ENOENT)
        return WriteStatus::failure(
            StoreText::writeFailed(intentPath(), SystemText::reason(errno)));
    SafeWrite::syncFolder(calls, m_store->path());
    return WriteStatus::success();
}

ItemRename::Outcome ItemRename::run(const QString& oldName, const QString& newName) const
{
    Outcome outcome;
    const DiaryStore::WriteLock lock(*m_store);
    if (!lock.ok()) {
        outcome.records = WriteStatus::failure(StoreText::writeFailed(
            m_store->filePath(DiaryFiles::Data), QStringLiteral("ほかの保存が終わりません")));
        return outcome;
    }
    // Nothing to rename in: both files gone under the open window.
    if (!SafeWrite::entryExists(m_store->filePath(DiaryFiles::Data)) &&
        !SafeWrite::entryExists(m_store->filePath(DiaryFiles::Menu))) {
        outcome.records =
            WriteStatus::failure(StoreText::missing(m_store->filePath(DiaryFiles::Data)));
        return outcome;
    }
    // The intent first, in the field-list form of the diary's own files: the two names.
    QByteArray line;
    if (const QString reason = StoreText::encodeFields(
            {{QStringLiteral("変更前の項目"), oldName}, {QStringLiteral("変更後の項目"), newName}},
            line);
        !reason.isEmpty()) {
        outcome.records = WriteStatus::failure(StoreText::refused(intentPath(), reason));
        return outcome;
    }
    outcome.records =
        SafeWrite::writeFile(m_store->systemCalls(), intentPath(), StoreText::joinLines({line}));
    if (!outcome.records.ok())
        return outcome;
    outcome.records = m_store->records().renameItem(oldName, newName);
    if (outcome.records.ok())
        outcome.menu = m_store->menu().renameItem(oldName, newName);
    // A failure is told to the user now, with what was changed and what not: the next start
    // has nothing to finish.
    const WriteStatus removed = removeIntent();
    if (outcome.records.ok() && outcome.menu.ok() && !removed.ok())
        outcome.menu = removed;
    return outcome;
}

ItemRename::Finished ItemRename::finishInterrupted() const
{
    Finished finished;
    if (!SafeWrite::entryExists(intentPath()))
        return finished;
    finished.found = true;
    const DiaryStore::WriteLock lock(*m_store);
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(intentPath());
    if (!read.ok()) {
        finished.status = WriteStatus::failure(read.error);
        return finished;
    }
    QString text;
    const QStringList names =
        Cp932::decode(read.value, text) ? StoreText::fieldsOf(text) : QStringList();
    if (names.size() != 2 || names[0].isEmpty() || names[1].isEmpty()) {
        // Not a record this program wrote in full (the intent is written atomically, so
        // this is someone else's file): left as it is and told.
        finished.status = WriteStatus::failure(
            StoreText::refused(intentPath(), QStringLiteral("項目名の変更の記録として読めません")));
        return finished;
    }
    finished.oldName = names[0];
    finished.newName = names[1];
    finished.status = m_store->records().renameItem(finished.oldName, finished.newName);
    if (finished.status.ok())
        finished.status = m_store->menu().renameItem(finished.oldName, finished.newName);
    if (finished.status.ok())
        finished.status = removeIntent();
    return finished;
}
