#include "FileUpdate.h"

#include "Backups.h"
#include "StoreText.h"

namespace FileUpdate {

WriteStatus update(const DiaryFolder& folder, const QString& fileName, const QString& path,
                   Backup backup, Basis basis, const Builder& build)
{
    const SafeWrite::FolderWriteLock lock(folder.path());
    if (!lock.ok())
        return WriteStatus::failure(
            StoreText::writeFailed(path, QStringLiteral("ほかの保存が終わりません")));
    WriteStatus status;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The bytes this process last saw serve while the file still holds them: a long
        // diary is then compared, not copied once more.
        ReadResult<QByteArray> read;
        if (!SafeWrite::lastSeen(path, read.value))
            read = SafeWrite::readCurrent(path);
        SafeWrite::Snapshot current;
        if (!SafeWrite::snapshotOf(read, current))
            return WriteStatus::failure(read.error);
        if (basis == Basis::ReadEarlier) {
            SafeWrite::Snapshot seen;
            if (SafeWrite::remembered(path, seen) && !(seen == current)) {
                // Told once: the user sees the message and decides; the next save goes ahead.
                SafeWrite::remember(path, current);
                return WriteStatus::conflicted(StoreText::changedOutside(path));
            }
        }
        QByteArray content;
        bool skip = false;
        if (WriteStatus built = build(current, content, skip); !built.ok() || skip)
            return built;

        QString made;
        const Backups backups(folder);
        const bool holdsContent = current.exists && !current.bytes.isEmpty();
        const bool changes = content != current.bytes;
        if (!changes)
            content = current.bytes; // one array for the same bytes, not two
        const bool wanted =
            holdsContent && ((backup == Backup::BeforeChange && changes) ||
                             (backup != Backup::None && !backups.hasOneOfToday(fileName)));
        if (wanted) {
            if (WriteStatus saved = backups.save(fileName, current.bytes, &made, path); !saved.ok())
                return saved;
        }
        status = SafeWrite::replaceIf(path, current, content);
        status.backupPath = made;
        if (!status.conflict || basis == Basis::ReadEarlier)
            return status;
    }
    return status;
}

} // namespace FileUpdate
