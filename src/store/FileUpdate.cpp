#include "FileUpdate.h"

#include "Backups.h"
#include "StoreText.h"

namespace FileUpdate {

WriteStatus update(DiaryStore& store, const QString& fileName, const QString& path, Backup backup,
                   Basis basis, const Builder& build)
{
    const DiaryStore::WriteLock lock(store);
    if (!lock.ok()) {
        const QString reason = QStringLiteral("ほかの保存が終わりません");
        return WriteStatus::failure(StoreText::writeFailed(path, reason), reason);
    }
    WriteStatus status;
    for (int attempt = 0; attempt < 5; ++attempt) {
        // The first attempt starts from the bytes this process last saw of the file, without
        // reading it: the check before the rename compares the file with them, and an update
        // that finds another program's change there starts again from the file as it is.
        SafeWrite::Snapshot current;
        const bool verified = attempt > 0 || !store.remembered(path, current) || !current.exists;
        if (verified) {
            const ReadResult<QByteArray> read = store.readNow(path);
            if (!SafeWrite::snapshotOf(read, current))
                return WriteStatus::failure(read.error);
            if (basis != Basis::Stamped && store.vanished(path, current))
                return WriteStatus::failure(StoreText::gone(path));
        }
        if (basis == Basis::ReadEarlier) {
            SafeWrite::Snapshot seen;
            if (store.remembered(path, seen) && !(seen == current)) {
                // Told once: the user sees the message and decides; the next save goes ahead.
                store.remember(path, current);
                return WriteStatus::conflicted(StoreText::changedOutside(path));
            }
        }
        QByteArray content;
        bool skip = false;
        if (WriteStatus built = build(current, content, skip); !built.ok() || skip) {
            // Refused or left alone for what the file held when this process last saw it:
            // decided again from the file itself when it holds something else now.
            if (!verified && !SafeWrite::holds(path, current))
                continue;
            return built;
        }

        QString made;
        const Backups backups(store);
        const bool holdsContent = current.exists && !current.bytes.isEmpty();
        const bool changes = content != current.bytes;
        if (!changes)
            content = current.bytes; // one array for the same bytes, not two
        const bool wanted =
            holdsContent && ((backup >= Backup::BeforeChange && changes) ||
                             (backup != Backup::None && !backups.hasOneOfToday(fileName)));
        if (wanted) {
            // The backup keeps the file as it is: never bytes it no longer holds.
            if (!verified && !SafeWrite::holds(path, current))
                continue;
            const Backups::Keep keep = backup == Backup::KeptBeforeChange
                                           ? Backups::Keep::UntilRemoved
                                           : Backups::Keep::ByRotation;
            if (WriteStatus saved = backups.save(fileName, current.bytes, &made, path, keep);
                !saved.ok())
                return saved;
        }
        status = store.replaceIf(path, current, content);
        status.backupPath = made;
        if (status.conflict && basis == Basis::ReadEarlier && !SafeWrite::entryExists(path) &&
            store.vanished(path, SafeWrite::Snapshot{}))
            return WriteStatus::failure(StoreText::gone(path));
        if (!status.conflict || basis == Basis::ReadEarlier)
            return status;
    }
    return status;
}

} // namespace FileUpdate
