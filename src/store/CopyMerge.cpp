#include "CopyMerge.h"

#include "Backups.h"
#include "ConflictCopies.h"
#include "Cp932.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "MenuFile.h"
#include "RecordMerge.h"
#include "SafeWrite.h"
#include "SourceText.h"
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
    if (!unlisted.isEmpty())
        parts.append(QStringLiteral("メニューにない項目（%1）の記録")
                         .arg(unlisted.join(QStringLiteral("、"))));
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
    if (copy.status == ReadStatus::Missing) {
        const QString name = QFileInfo(path).fileName();
        offer.gone = true;
        offer.error = goneText(name, mergedBefore(store, name));
        return offer;
    }
    if (!copy.ok()) {
        offer.error = copy.error;
        return offer;
    }
    SourceText::Converted text =
        SourceText::toDiaryEncoding(copy.value, QFileInfo(path).fileName());
    if (!text.ok()) {
        offer.error = text.error + QStringLiteral("何も取り込んでいません。");
        return offer;
    }
    offer.bytes = std::move(text.bytes);
    offer.encoding = text.encoding;
    if (!offer.encoding.isEmpty())
        offer.notice = SourceText::readAsNotice(QFileInfo(path).fileName(), offer.encoding);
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
        QStringList recordItems;
        for (const DiaryRecord& r : std::as_const(offer.records))
            recordItems.append(r.item);
        const ReadResult<QByteArray> menu = store.readNow(store.filePath(DiaryFiles::Menu));
        offer.unlisted = RecordMerge::missingItems(menuItems(menu.value), recordItems);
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
    }
    const bool listed = offer.fileName == DiaryFiles::Menu || offer.fileName == DiaryFiles::Data;
    if (outcome.status.ok() && listed && !choice.items.isEmpty()) {
        const MenuFile menu = store.menu();
        const ReadResult<QByteArray> now = SafeWrite::readCurrent(store.filePath(DiaryFiles::Menu));
        const QStringList items = RecordMerge::missingItems(menuItems(now.value), choice.items);
        for (const QString& item : items) {
            outcome.status = menu.append(item);
            if (!outcome.status.ok())
                break;
            ++outcome.items;
        }
    } else if (outcome.status.ok() && choice.takeCopy && offer.differs) {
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
    if (outcome.status.ok() && putAwayCopy) {
        outcome.status = putAway(store, offer.path, outcome.movedTo, &outcome.gone);
        if (outcome.gone)
            outcome.goneText = goneText(QFileInfo(offer.path).fileName(), false);
    }
    return outcome;
}

bool mergedBefore(DiaryStore& store, const QString& name)
{
    return QFileInfo::exists(QDir(store.backups().folderPath()).filePath(name));
}

QString goneText(const QString& name, bool merged)
{
    if (merged)
        return QStringLiteral("「%1」はもう取り込まれています（「%2」フォルダに移してあります。"
                              "ほかのパソコンで取り込まれたものが同期で届いたようです）。")
            .arg(name, Backups::FolderName);
    return QStringLiteral("「%1」は日記のフォルダにもうありません。ほかのパソコンのポラリノが"
                          "取り込んで、そのパソコンの「%2」フォルダに移したようです（同期で"
                          "このパソコンにも届きます）。")
        .arg(name, Backups::FolderName);
}

WriteStatus putAway(DiaryStore& store, const QString& path, QString& movedTo, bool* gone)
{
    if (gone)
        *gone = false;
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
            // The copy counts among the backups as the newest of its file.
            ConflictCopies::Copy copy;
            const QString action =
                ConflictCopies::match(name, copy)
                    ? QStringLiteral("%1 の競合コピー（取り込み済み）").arg(copy.tool)
                    : QStringLiteral("取り込んだコピー");
            if (const WriteStatus named =
                    store.backups().adopt(QFileInfo(target).fileName(), action);
                !named.ok())
                return WriteStatus::failure(
                    QStringLiteral("「%1」は「%2」フォルダに移しましたが、その一覧に書けません"
                                   "でした: %3")
                        .arg(name, Backups::FolderName, named.error));
            return WriteStatus::success();
        }
        const int error = errno;
        if (error == ENOENT && !SafeWrite::entryExists(path)) {
            if (!gone)
                return WriteStatus::failure(goneText(name, false));
            *gone = true;
            return WriteStatus::success();
        }
        if (error != EEXIST)
            return failed(SystemText::reason(error));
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
