/*
 * Keeps a list of folder names in a small text file and changes it without locking. add and remove
 * turn their folders into absolute paths and hand update a function from the old list to the new
 * one. update applies it to a snapshot of the file and asks for a replace on condition that the
 * file still matches that snapshot. On a conflict it applies the function again to the newer
 * content, so such a function must depend on nothing but the list it is given.
 */
#include "ReminderDiaries.h"

#include "SafeWrite.h"
#include "StoreText.h"
#include "SystemCalls.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString FileName = QStringLiteral("polarino/reminder-diaries.txt");

// A change that meets the file changed by another window meanwhile starts again from what the
// file holds then; a few rounds are plenty for people opening windows.
constexpr int Attempts = 5;

QStringList foldersOf(const QByteArray& bytes)
{
    QStringList folders;
    for (const QByteArray& line : StoreText::splitLines(bytes))
        if (!line.isEmpty())
            folders.append(QFile::decodeName(line));
    return folders;
}

// Every name ends in a line feed, the last one too; an empty list gives an empty file.
QByteArray bytesOf(const QStringList& folders)
{
    QByteArray bytes;
    for (const QString& folder : folders)
        bytes += QFile::encodeName(folder) + '\n';
    return bytes;
}

// Both add and remove go through here, so that "/a/b/" and "/a/./b" compare equal as "/a/b".
// Symbolic links are not resolved.
QString absolute(const QString& folder)
{
    return QDir::cleanPath(QDir(folder).absolutePath());
}

} // namespace

ReminderDiaries::ReminderDiaries(QString path) : m_path(std::move(path)) {}

QString ReminderDiaries::configHome()
{
    const QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!base.isEmpty() && QDir::isAbsolutePath(base))
        return QDir::cleanPath(base);
    return QDir::home().filePath(QStringLiteral(".config"));
}

QString ReminderDiaries::defaultPath()
{
    return QDir(configHome()).filePath(FileName);
}

ReadResult<QStringList> ReminderDiaries::read() const
{
    const ReadResult<QByteArray> read = SafeWrite::readCurrent(m_path);
    ReadResult<QStringList> result;
    result.status = read.status;
    result.error = read.error;
    if (read.ok())
        result.value = foldersOf(read.value);
    return result;
}

template <class Change> WriteStatus ReminderDiaries::update(Change change) const
{
    SystemCalls calls;
    SafeWrite::Snapshot now;
    if (!SafeWrite::snapshotOf(SafeWrite::readCurrent(m_path), now))
        return WriteStatus::failure(read().error);
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        const QStringList before = foldersOf(now.bytes);
        const QStringList after = change(before);
        // The lists are compared, not the bytes, so blank lines alone cause no rewrite.
        if (after == before && now.exists)
            return WriteStatus::success();
        // A copy, because replace receives `now` as its output while it still needs the state to
        // compare with.
        const SafeWrite::Snapshot expected = now;
        const WriteStatus status =
            SafeWrite::replace(calls, m_path, expected, bytesOf(after), &now);
        // Success and ordinary failures end the loop here; a conflict alone earns another round.
        if (!status.conflict)
            return status;
    }
    return WriteStatus::failure(StoreText::changedOutside(m_path));
}

WriteStatus ReminderDiaries::add(const QString& folder) const
{
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir))
        return WriteStatus::failure(
            QStringLiteral("フォルダ「%1」を作成できませんでした。").arg(dir));
    const QString added = absolute(folder);
    // The file has one folder a line: "/a\nb" would be read back as the two folders "/a" and "b".
    if (added.contains(QLatin1Char('\n')))
        return WriteStatus::failure(
            QStringLiteral("改行を含むフォルダ名はリマインダーの確認に加えられません。"));
    return update([&](QStringList folders) {
        if (!folders.contains(added))
            folders.append(added);
        return folders;
    });
}

WriteStatus ReminderDiaries::remove(const QStringList& folders) const
{
    QStringList dropped;
    for (const QString& folder : folders)
        dropped.append(absolute(folder));
    // With no file there is nothing to drop, and update would create an empty one, since it writes
    // when the file does not exist.
    if (!QFileInfo::exists(m_path))
        return WriteStatus::success();
    return update([&](QStringList list) {
        list.removeIf([&](const QString& f) { return dropped.contains(f); });
        return list;
    });
}
