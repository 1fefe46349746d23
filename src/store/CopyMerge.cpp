#include "CopyMerge.h"

#include "Backups.h"
#include "Cp932.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "MenuFile.h"
#include "RecordMerge.h"
#include "SafeWrite.h"
#include "StoreText.h"
#include "SystemText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QStringList menuItems(const QByteArray& bytes)
{
    return StoreText::fieldsOf(Cp932::decodeLossy(bytes));
}

// rename() that never replaces: where the file system cannot say so atomically, a hard link
// and the removal of the old name.
int moveWithoutReplacing(const QByteArray& from, const QByteArray& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
#endif
    if (::link(from.constData(), to.constData()) != 0)
        return -1;
    return ::unlink(from.constData());
}

} // namespace

namespace CopyMerge {

QString Offer::summary() const
{
    QStringList parts;
    if (!records.isEmpty())
        parts.append(QStringLiteral("記録 %1 件").arg(records.size()));
    if (!items.isEmpty())
        parts.append(QStringLiteral("メニューの項目 %1 つ（%2）")
                         .arg(items.size())
                         .arg(items.join(QStringLiteral("、"))));
    if (differs)
        parts.append(QStringLiteral("「%1」と違う内容").arg(fileName));
    if (!badLines.isEmpty())
        parts.append(QStringLiteral("記録として読めない行 %1 行").arg(badLines.size()));
    if (parts.isEmpty())
        return QStringLiteral("日記にないものはありません");
    return parts.join(QStringLiteral("、"));
}

Offer examine(DiaryStore& store, const QString& path, const QString& fileName)
{
    Offer offer;
    offer.path = path;
    offer.fileName = fileName;
    const ReadResult<QByteArray> copy = SafeWrite::readCurrent(path);
    if (!copy.ok()) {
        offer.error = copy.error;
        return offer;
    }
    offer.bytes = copy.value;
    const ReadResult<QByteArray> own = store.readNow(store.filePath(fileName));
    if (!own.ok() && own.status != ReadStatus::Missing) {
        offer.error = own.error;
        return offer;
    }
    offer.ownSize = own.value.size();
    offer.ownHash = qHash(own.value, 0);
    if (fileName == DiaryFiles::Data) {
        RecordMerge::Difference d = RecordMerge::difference(own.value, offer.bytes);
        offer.records = std::move(d.records);
        std::stable_sort(
            offer.records.begin(), offer.records.end(),
            [](const DiaryRecord& a, const DiaryRecord& b) { return a.date < b.date; });
        offer.badLines = std::move(d.badLines);
    } else if (fileName == DiaryFiles::Menu) {
        offer.items = RecordMerge::missingItems(menuItems(own.value), menuItems(offer.bytes));
    } else {
        offer.differs = own.value != offer.bytes;
    }
    return offer;
}

Choice everything(const Offer& offer)
{
    return Choice{offer.records, offer.items, false};
}

Outcome apply(DiaryStore& store, const Offer& offer, const Choice& choice, bool putAwayCopy)
{
    Outcome outcome;
    if (!offer.ok()) {
        outcome.status = WriteStatus::failure(offer.error);
        return outcome;
    }
    if (offer.fileName == DiaryFiles::Data && !choice.records.isEmpty()) {
        outcome.status = store.records().insertPicked(
            [&](const QByteArray& current) {
                // The diary as examined lacks what the offer found; another is compared anew.
                const bool examined =
                    current.size() == offer.ownSize && qHash(current, 0) == offer.ownHash;
                return RecordMerge::keepChosen(
                    examined ? offer.records
                             : RecordMerge::difference(current, offer.bytes).records,
                    choice.records);
            },
            outcome.records);
    } else if (offer.fileName == DiaryFiles::Menu && !choice.items.isEmpty()) {
        const MenuFile menu = store.menu();
        const ReadResult<QByteArray> now = SafeWrite::readCurrent(store.filePath(DiaryFiles::Menu));
        const QStringList items = RecordMerge::missingItems(menuItems(now.value), choice.items);
        for (const QString& item : items) {
            outcome.status = menu.append(item);
            if (!outcome.status.ok())
                break;
            ++outcome.items;
        }
    } else if (choice.takeCopy && offer.differs) {
        const QString target = store.filePath(offer.fileName);
        outcome.status =
            FileUpdate::update(store, offer.fileName, target, FileUpdate::Backup::BeforeChange,
                               FileUpdate::Basis::Current,
                               [&](const SafeWrite::Snapshot&, QByteArray& content, bool&) {
                                   content = offer.bytes;
                                   return WriteStatus::success();
                               });
        outcome.replaced = outcome.status.ok();
    }
    if (outcome.status.ok() && putAwayCopy)
        outcome.status = putAway(store, offer.path, outcome.movedTo);
    return outcome;
}

WriteStatus putAway(DiaryStore& store, const QString& path, QString& movedTo)
{
    const QString folder = store.backups().folderPath();
    const QString name = QFileInfo(path).fileName();
    auto failed = [&](const QString& reason) {
        return WriteStatus::failure(
            QStringLiteral("「%1」を「%2」フォルダに移せませんでした（%3）。ファイルはそのまま"
                           "残っています。")
                .arg(name, Backups::FolderName, reason));
    };
    if (!SafeWrite::entryExists(folder) && !QDir(store.path()).mkdir(Backups::FolderName))
        return failed(QStringLiteral("フォルダを作成できません"));
    if (!QFileInfo(folder).isDir())
        return failed(QStringLiteral("同じ名前のフォルダでないものがあります"));
    const QFileInfo info(name);
    const QString base = info.completeBaseName();
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 1; n < 1000; ++n) {
        const QString target = QDir(folder).filePath(
            n == 1 ? name : QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix));
        if (moveWithoutReplacing(QFile::encodeName(path), QFile::encodeName(target)) == 0) {
            SafeWrite::syncFolder(store.systemCalls(), folder);
            SafeWrite::syncFolder(store.systemCalls(), QFileInfo(path).absolutePath());
            movedTo = target;
            return WriteStatus::success();
        }
        if (errno != EEXIST)
            return failed(SystemText::reason(errno));
    }
    return failed(QStringLiteral("同じ名前のファイルが多すぎます"));
}

QString describeBadLines(const QVector<BadLine>& lines)
{
    constexpr int Shown = 10;
    QStringList out;
    for (qsizetype i = 0; i < lines.size() && i < Shown; ++i)
        out.append(
            QStringLiteral("%1 行目: %2").arg(lines[i].lineNumber).arg(lines[i].text.left(100)));
    if (lines.size() > Shown)
        out.append(QStringLiteral("ほか %1 行").arg(lines.size() - Shown));
    return out.join(QLatin1Char('\n'));
}

} // namespace CopyMerge
