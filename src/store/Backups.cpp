#include "Backups.h"

#include "ConflictCopies.h"
#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "GoalFile.h"
#include "ReminderFile.h"
#include "RestFile.h"
#include "SafeWrite.h"
#include "SourceText.h"
#include "StoreText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

const QString Backups::FolderName = QStringLiteral("バックアップ");
const QString Backups::IndexName = QStringLiteral("polarino-backups.txt");
const QString Backups::NoAction = QStringLiteral("起動時");
const QString Backups::RestoreAction = QStringLiteral("復元");

namespace {

const QString StampFormat = QStringLiteral("yyyyMMdd-HHmmss");
// "20261220-081530_データ.txt", "20261220-081530-2_データ.txt"
const QRegularExpression NamePattern(QStringLiteral("^(\\d{8}-\\d{6})(?:-(\\d{1,4}))?_(.+)$"));

QString backupName(const QDateTime& when, int sequence, const QString& fileName)
{
    QString name = when.toString(StampFormat);
    if (sequence > 1)
        name += QStringLiteral("-%1").arg(sequence);
    return name + QLatin1Char('_') + fileName;
}

// One line of the index: a copy's name, whether it is kept until removed and the action that
// made it.
struct Made
{
    QString name;
    bool kept = false;
    QString action;
};

const QLatin1String KeptMark("kept");

QVector<Made> indexLines(const QByteArray& bytes)
{
    QVector<Made> index;
    for (const QByteArray& line : bytes.split('\n')) {
        const QList<QByteArray> fields = line.trimmed().split('\t');
        if (fields.first().isEmpty())
            continue;
        index.append(Made{QString::fromUtf8(fields.first()),
                          fields.size() > 1 && fields[1] == QByteArray(KeptMark.data()),
                          fields.size() > 2 ? QString::fromUtf8(fields[2]) : QString()});
    }
    return index;
}

// The lines of another machine's index put among this one's: a line both name keeps what
// either says (kept when either keeps it, the action either names), a line only the other
// names goes after the line it follows there, so that each machine's order stays.
void mergeIndex(QVector<Made>& into, const QVector<Made>& other)
{
    qsizetype after = -1;
    for (const Made& m : other) {
        const auto found =
            std::find_if(into.begin(), into.end(), [&](const Made& o) { return o.name == m.name; });
        if (found != into.end()) {
            found->kept = found->kept || m.kept;
            if (found->action.isEmpty())
                found->action = m.action;
            after = found - into.begin();
        } else {
            into.insert(++after, m);
        }
    }
}

// The index as read with the lines of its conflict copies; `copies` receives each copy read
// (its path and bytes), to be removed once the index holds their lines.
QVector<Made> readIndex(const QString& path, const QStringList& copyPaths,
                        QVector<std::pair<QString, QByteArray>>* copies = nullptr)
{
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(path);
    QVector<Made> index = read.ok() ? indexLines(read.value) : QVector<Made>();
    for (const QString& copyPath : copyPaths) {
        const ReadResult<QByteArray> copy = SafeWrite::readCurrent(copyPath);
        if (!copy.ok())
            continue;
        mergeIndex(index, indexLines(copy.value));
        if (copies)
            copies->append({copyPath, copy.value});
    }
    return index;
}

// Removes the index's conflict copies whose lines the index now holds (not one that a sync
// tool changed again meanwhile).
void removeCopies(const QVector<std::pair<QString, QByteArray>>& copies)
{
    for (const auto& [path, bytes] : copies)
        if (SafeWrite::holds(path, SafeWrite::Snapshot{true, bytes}))
            QFile::remove(path);
}

// A sync tool's conflict copy moved into the backup folder: its name, or its name with "-2",
// "-3", ... before the extension (CopyMerge::putAway), read as a copy of a diary file.
bool conflictEntry(const QFileInfo& info, BackupEntry& entry)
{
    ConflictCopies::Copy copy;
    const QString name = info.fileName();
    int sequence = 1;
    if (!ConflictCopies::match(name, copy)) {
        static const QRegularExpression numbered(QStringLiteral("^(.+)-(\\d{1,3})(\\.[^.]*)$"));
        const QRegularExpressionMatch m = numbered.match(name);
        if (!m.hasMatch() || !ConflictCopies::match(m.captured(1) + m.captured(3), copy))
            return false;
        sequence = m.captured(2).toInt();
    }
    entry.name = name;
    entry.fileName = copy.fileName;
    // The tool's time of the conflict, else the time the file was last written.
    entry.made = copy.made.isValid() ? copy.made : info.lastModified();
    entry.made.setTime(
        QTime(entry.made.time().hour(), entry.made.time().minute(), entry.made.time().second()));
    entry.sequence = sequence;
    entry.conflictCopy = true;
    entry.action = QStringLiteral("%1 の競合コピー").arg(copy.tool);
    return true;
}

// A backup this program made, or a conflict copy; a backup of which a sync tool kept a
// conflict copy (both machines made one in the same second) counts as a backup of the file.
bool entryFor(const QFileInfo& info, BackupEntry& entry)
{
    if (!Backups::parseName(info.fileName(), entry))
        return conflictEntry(info, entry);
    ConflictCopies::Copy copy;
    if (ConflictCopies::match(entry.fileName, copy)) {
        entry.fileName = copy.fileName;
        entry.conflictCopy = true;
    }
    return true;
}

QByteArray indexBytes(const QVector<Made>& index)
{
    QByteArray bytes;
    for (const Made& m : index) {
        bytes += m.name.toUtf8();
        if (m.kept || !m.action.isEmpty())
            bytes += '\t' + (m.kept ? QByteArray(KeptMark.data()) : QByteArray());
        if (!m.action.isEmpty())
            bytes += '\t' + m.action.toUtf8();
        bytes += '\n';
    }
    return bytes;
}

// An action as one field of a line.
QString oneField(QString action)
{
    for (QChar& c : action)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return action.trimmed();
}

// The copies of one file that stay, of `entries` (the newest made first): the newest Newest,
// the newest of each of the last Days days and of each of the last Months months, the kept.
QSet<QString> staying(const QVector<BackupEntry>& entries, const QString& fileName,
                      const QDate& today)
{
    QSet<QString> stay;
    QSet<QDate> days;
    QSet<int> months;
    const QDate firstDay = today.addDays(1 - Backups::Days);
    const int thisMonth = today.year() * 12 + today.month() - 1;
    int newer = 0;
    for (const BackupEntry& e : entries) {
        if (e.fileName != fileName)
            continue;
        if (e.kept) {
            stay.insert(e.name);
            continue;
        }
        const QDate day = e.made.date();
        const int month = day.year() * 12 + day.month() - 1;
        bool keep = newer++ < Backups::Newest;
        if (day >= firstDay && day <= today && !days.contains(day)) {
            days.insert(day);
            keep = true;
        }
        if (month > thisMonth - Backups::Months && month <= thisMonth && !months.contains(month)) {
            months.insert(month);
            keep = true;
        }
        if (keep)
            stay.insert(e.name);
    }
    return stay;
}

// Made earlier: a copy the index names after one it names before or does not name; among
// those it does not name, by the name.
struct Order
{
    int place = 0; // 1 + its line in the index, 0 when the index does not name it
    QDateTime made;
    int sequence = 1;
};

bool madeBefore(const Order& a, const Order& b)
{
    if (a.place != b.place)
        return a.place < b.place;
    if (a.made != b.made)
        return a.made < b.made;
    return a.sequence < b.sequence;
}

QString backupFailed(const QString& fileName, const QString& reason)
{
    return QStringLiteral("「%1」のバックアップを「%2」フォルダに作れないため、変更を取りやめました"
                          "（%3）。日記は変更されていません。")
        .arg(fileName, Backups::FolderName, reason);
}

} // namespace

Backups::Backups(DiaryStore& store) : m_store(&store) {}

QString Backups::folderPath() const
{
    return QDir(m_store->path()).filePath(FolderName);
}

bool Backups::parseName(const QString& name, BackupEntry& entry)
{
    const QRegularExpressionMatch match = NamePattern.match(name);
    if (!match.hasMatch())
        return false;
    const QDateTime made = QDateTime::fromString(match.captured(1), StampFormat);
    if (!made.isValid())
        return false;
    const QString fileName = match.captured(3);
    if (fileName.contains(QLatin1Char('/')) || SafeWrite::isTemporaryName(fileName))
        return false;
    entry.name = name;
    entry.fileName = fileName;
    entry.made = made;
    entry.sequence = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
    return true;
}

QString Backups::indexPath() const
{
    return QDir(folderPath()).filePath(IndexName);
}

QStringList Backups::indexCopies() const
{
    QStringList paths;
    const QDir dir(folderPath());
    const QString base = QFileInfo(IndexName).completeBaseName();
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
        ConflictCopies::Copy copy;
        // Only a name that starts as the index's is worth the tools' patterns.
        if (name.startsWith(base, Qt::CaseInsensitive) &&
            ConflictCopies::matchOf(name, IndexName, copy))
            paths.append(dir.filePath(name));
    }
    return paths;
}

QVector<BackupEntry> Backups::list() const
{
    QHash<QString, int> places;
    const QVector<Made> index = readIndex(indexPath(), indexCopies());
    for (qsizetype i = 0; i < index.size(); ++i)
        places.insert(index[i].name, int(i) + 1);
    QVector<BackupEntry> entries;
    const QDir dir(folderPath());
    const QFileInfoList infos =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    for (const QFileInfo& info : infos) {
        BackupEntry entry;
        if (!entryFor(info, entry))
            continue;
        entry.size = info.size();
        if (const int place = places.value(entry.name, 0); place > 0) {
            entry.kept = index[place - 1].kept;
            if (!index[place - 1].action.isEmpty())
                entry.action = index[place - 1].action;
        }
        entries.append(entry);
    }
    auto order = [&](const BackupEntry& e) {
        return Order{places.value(e.name, 0), e.made, e.sequence};
    };
    std::sort(entries.begin(), entries.end(), [&](const BackupEntry& a, const BackupEntry& b) {
        return madeBefore(order(b), order(a));
    });
    return entries;
}

bool Backups::find(const QString& name, BackupEntry& entry) const
{
    for (const BackupEntry& e : list())
        if (e.name == name) {
            entry = e;
            return true;
        }
    return false;
}

ReadResult<QByteArray> Backups::read(const QString& name) const
{
    BackupEntry entry;
    const QString path = QDir(folderPath()).filePath(name);
    ReadResult<QByteArray> read = SafeWrite::readCurrent(path);
    if (!read.ok() || !entryFor(QFileInfo(path), entry) || !entry.conflictCopy)
        return read;
    SourceText::Converted converted = SourceText::toDiaryEncoding(read.value, name);
    if (!converted.ok()) {
        read.status = ReadStatus::Unreadable;
        read.error = converted.error;
        read.value.clear();
        return read;
    }
    read.value = std::move(converted.bytes);
    if (!converted.encoding.isEmpty())
        read.notice = SourceText::readAsNotice(name, converted.encoding);
    return read;
}

WriteStatus Backups::mergeIndexCopies() const
{
    const DiaryStore::WriteLock lock(*m_store);
    QVector<std::pair<QString, QByteArray>> copies;
    const QVector<Made> index = readIndex(indexPath(), indexCopies(), &copies);
    if (copies.isEmpty())
        return WriteStatus::success();
    const WriteStatus written =
        SafeWrite::writeFile(m_store->systemCalls(), indexPath(), indexBytes(index));
    if (written.ok())
        removeCopies(copies);
    return written;
}

WriteStatus Backups::adopt(const QString& name, const QString& action) const
{
    const DiaryStore::WriteLock lock(*m_store);
    QVector<std::pair<QString, QByteArray>> copies;
    QVector<Made> index = readIndex(indexPath(), indexCopies(), &copies);
    index.removeIf([&](const Made& m) { return m.name == name; });
    index.append(Made{name, false, oneField(action)});
    const WriteStatus written =
        SafeWrite::writeFile(m_store->systemCalls(), indexPath(), indexBytes(index));
    if (written.ok())
        removeCopies(copies);
    return written;
}

bool Backups::hasOneOfToday(const QString& fileName) const
{
    const QDate today = m_store->now().date();
    const QVector<BackupEntry> entries = list();
    // A sync tool's copy holds another machine's file, not this one's of today.
    return std::any_of(entries.begin(), entries.end(), [&](const BackupEntry& e) {
        return e.fileName == fileName && !e.conflictCopy && e.made.date() == today;
    });
}

WriteStatus Backups::save(const QString& fileName, const QByteArray& content, QString* made,
                          const QString& source, Keep keep) const
{
    const QString folder = folderPath();
    if (!SafeWrite::entryExists(folder) && !QDir(m_store->path()).mkdir(FolderName))
        return WriteStatus::failure(
            backupFailed(fileName, QStringLiteral("フォルダを作成できません")));
    if (!QFileInfo(folder).isDir())
        return WriteStatus::failure(
            backupFailed(fileName, QStringLiteral("同じ名前のフォルダでないものがあります")));
    // A backup folder that is a link is written into only when it is the user's own.
    if (QString real, reason; !SafeWrite::followOwnLink(folder, real, reason))
        return WriteStatus::failure(backupFailed(fileName, reason));
    if (SafeWrite::isReadOnlyFolder(folder))
        return WriteStatus::failure(
            backupFailed(fileName, QStringLiteral("フォルダが読み取り専用です")));

    const QVector<BackupEntry> existing = list();
    QVector<std::pair<QString, QByteArray>> indexCopiesRead;
    QVector<Made> index = readIndex(indexPath(), indexCopies(), &indexCopiesRead);
    // The same bytes as the file's newest copy are not kept twice: that copy stands for them.
    const auto newest = std::find_if(existing.begin(), existing.end(), [&](const BackupEntry& e) {
        return e.fileName == fileName && !e.conflictCopy;
    });
    if (newest != existing.end() && newest->size == content.size()) {
        const QString newestPath = QDir(folder).filePath(newest->name);
        // Compared a piece at a time: a long diary's copy is not read whole beside it.
        if (SafeWrite::holds(newestPath, SafeWrite::Snapshot{true, content})) {
            if (keep == Keep::UntilRemoved && !newest->kept) {
                bool named = false;
                for (Made& m : index)
                    if (m.name == newest->name)
                        named = m.kept = true;
                if (!named)
                    index.append(Made{newest->name, true, QString()});
                if (WriteStatus written = SafeWrite::writeFile(m_store->systemCalls(), indexPath(),
                                                               indexBytes(index));
                    !written.ok())
                    return WriteStatus::failure(backupFailed(fileName, written.error));
                removeCopies(indexCopiesRead);
            }
            if (made)
                *made = newestPath;
            return WriteStatus::success();
        }
    }
    // Seconds are taken whole, so that the name and its sort order agree.
    QDateTime when = m_store->now();
    when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    int sequence = 1;
    for (const BackupEntry& e : existing)
        if (e.made == when)
            sequence = std::max(sequence, e.sequence + 1);
    QString path;
    WriteStatus status;
    for (int attempt = 0; attempt < 10; ++attempt, ++sequence) {
        path = QDir(folder).filePath(backupName(when, sequence, fileName));
        if (SafeWrite::entryExists(path))
            continue;
        SystemCalls& calls = m_store->systemCalls();
        status = source.isEmpty() ? SafeWrite::writeNewFile(calls, path, content)
                                  : SafeWrite::keepAsNewFile(calls, source, path, content);
        break;
    }
    if (!status.ok())
        return WriteStatus::failure(backupFailed(fileName, status.error));

    // The new copy is the last made, under the action now under way. The copies of this file
    // the rule keeps stay; the index names the copies that are there, in the order made.
    const QString action = oneField(m_store->currentAction());
    index.append(Made{QFileInfo(path).fileName(), keep == Keep::UntilRemoved,
                      action.isEmpty() ? NoAction : action});
    QSet<QString> there;
    QStringList removed;
    QVector<BackupEntry> entries = list();
    // The new copy first, whatever the index said before.
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries[i].name == QFileInfo(path).fileName()) {
            BackupEntry e = entries.takeAt(i);
            e.kept = keep == Keep::UntilRemoved;
            entries.prepend(e);
            break;
        }
    const QSet<QString> stay = staying(entries, fileName, m_store->now().date());
    for (const BackupEntry& e : entries) {
        if (e.fileName == fileName && !stay.contains(e.name))
            removed.append(e.name);
        else
            there.insert(e.name);
    }
    index.removeIf([&](const Made& m) { return !there.contains(m.name); });
    if (WriteStatus written =
            SafeWrite::writeFile(m_store->systemCalls(), indexPath(), indexBytes(index));
        !written.ok())
        return WriteStatus::failure(backupFailed(fileName, written.error));
    removeCopies(indexCopiesRead);
    for (const QString& name : removed)
        QFile::remove(QDir(folder).filePath(name));
    if (made)
        *made = path;
    return WriteStatus::success();
}

WriteStatus Backups::restore(const QString& backupName, QString* savedCurrent) const
{
    if (savedCurrent)
        savedCurrent->clear();
    BackupEntry entry;
    // The six files and the files of the program's own beside them (goals, reminder, rest).
    const QStringList restorable = DiaryFiles::all() << GoalFile::FileName << ReminderFile::FileName
                                                     << RestFile::FileName;
    // A bare name of a copy in the folder (a link is never listed: it could point at any file).
    if (backupName != QFileInfo(backupName).fileName() || !find(backupName, entry) ||
        !restorable.contains(entry.fileName))
        return WriteStatus::failure(
            QStringLiteral("「%1」はバックアップの名前ではありません。").arg(backupName));
    const ReadResult<QByteArray> backup = read(backupName);
    if (!backup.ok())
        return WriteStatus::failure(backup.error);

    const QString target = m_store->filePath(entry.fileName);
    const DiaryStore::WriteLock lock(*m_store);
    const ReadResult<QByteArray> current = SafeWrite::readCurrent(target);
    SafeWrite::Snapshot snapshot;
    if (!SafeWrite::snapshotOf(current, snapshot))
        return WriteStatus::failure(current.error);
    if (snapshot.exists && snapshot.bytes == backup.value)
        return WriteStatus::success(); // the file already is this copy
    if (snapshot.exists && !snapshot.bytes.isEmpty()) {
        // A restore the caller did not name is told as one.
        const QString before = m_store->currentAction();
        if (before.isEmpty())
            m_store->setCurrentAction(RestoreAction);
        const auto named = qScopeGuard([&] { m_store->setCurrentAction(before); });
        QString made;
        if (WriteStatus status =
                save(entry.fileName, snapshot.bytes, &made, target, Keep::UntilRemoved);
            !status.ok())
            return status;
        if (savedCurrent)
            *savedCurrent = made;
    }
    WriteStatus status = m_store->replaceIf(target, snapshot, backup.value);
    if (savedCurrent)
        status.backupPath = *savedCurrent;
    return status;
}
