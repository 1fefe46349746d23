#include "SafeWrite.h"

#include "StoreText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The reason a file operation failed. Qt reports a short write (a disk that filled up in the
// middle of a block) without a text of its own, "Unknown error": the system's errno, read
// right after the failed call, names it then.
QString reasonOf(const QFileDevice& file, int savedErrno)
{
    const QString text = file.errorString();
    if (file.error() != QFileDevice::NoError && !text.isEmpty() &&
        text != QLatin1String("Unknown error"))
        return text;
    return savedErrno != 0 ? systemReason(savedErrno) : QStringLiteral("書き込みエラー");
}

// Everything handed over and flushed must be in the file; this also catches a short write
// that the device did not report.
bool holdsAll(const QFileDevice& file, const QByteArray& content)
{
    return file.size() == content.size();
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail, the
// file's own content is already on the disk.
void syncFolderOf(const QString& path)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Hands every byte to the device, going on after short writes; false and the reason at the
// first write that takes nothing.
bool writeFully(QIODevice& device, const QByteArray& content, QString& reason)
{
    const char* data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        errno = 0;
        const qint64 written = device.write(data, left);
        if (written <= 0) {
            const int error = errno;
            reason = device.errorString();
            if (reason.isEmpty() || reason == QLatin1String("Unknown error"))
                reason = error != 0 ? systemReason(error) : QStringLiteral("書き込みエラー");
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

namespace SafeWrite {

WriteStatus writeAll(QIODevice& device, const QByteArray& content, const QString& fileName)
{
    QString reason;
    if (!writeFully(device, content, reason))
        return WriteStatus::failure(StoreText::writeFailed(fileName, reason));
    return WriteStatus::success();
}

WriteStatus replaceFile(const QString& path, const QByteArray& content)
{
    // QSaveFile writes a temporary beside the target, syncs it and renames it over the target
    // on commit; until then the old file is untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteStatus::failure(StoreText::writeFailed(path, reasonOf(file, errno)));
    const WriteStatus written = writeAll(file, content, path);
    if (!written.ok()) {
        file.cancelWriting();
        return written;
    }
    // Qt 6.4's commit() ignores a failed flush of the last buffered block and renames the
    // short file over the target: flush and check here, while the old file still stands.
    errno = 0;
    if (!file.flush() || !holdsAll(file, content)) {
        const QString reason = reasonOf(file, errno);
        file.cancelWriting();
        return WriteStatus::failure(StoreText::writeFailed(path, reason));
    }
    errno = 0;
    if (!file.commit())
        return WriteStatus::failure(StoreText::writeFailed(path, reasonOf(file, errno)));
    syncFolderOf(path);
    return WriteStatus::success();
}

WriteStatus replaceThrough(const QString& tempPath, const QString& targetPath,
                           const QByteArray& content)
{
    const QString tempLabel = StoreText::fileLabel(tempPath);
    auto fail = [&](const QString& step, const QString& reason) {
        QFile::remove(tempPath);
        return WriteStatus::failure(
            StoreText::writeFailed(targetPath, tempLabel + step + QStringLiteral(": ") + reason));
    };

    QFile temp(tempPath);
    if (!temp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("を作成できません"), reasonOf(temp, errno));
    QString reason;
    if (!writeFully(temp, content, reason)) {
        temp.close();
        return fail(QStringLiteral("に書き込めません"), reason);
    }
    errno = 0;
    if (!temp.flush() || !holdsAll(temp, content)) {
        reason = reasonOf(temp, errno);
        temp.close();
        return fail(QStringLiteral("に書き込めません"), reason);
    }
    // A file system that cannot sync (EINVAL) still has the content once the file is closed.
    if (::fsync(temp.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        reason = systemReason(errno);
        temp.close();
        return fail(QStringLiteral("をディスクに書き込めません"), reason);
    }
    errno = 0;
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return fail(QStringLiteral("を閉じられません"), reasonOf(temp, errno));

    // One rename replaces the target: at every moment either the old or the new file stands
    // under the target's name.
    if (std::rename(QFile::encodeName(tempPath).constData(),
                    QFile::encodeName(targetPath).constData()) != 0) {
        const int error = errno;
        return fail(QStringLiteral("の名前を変更できません"), systemReason(error));
    }
    syncFolderOf(targetPath);
    return WriteStatus::success();
}

ReadResult<QByteArray> readFile(const QString& path)
{
    ReadResult<QByteArray> result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(path)) {
            result.status = ReadStatus::Missing;
            result.error = StoreText::missing(path);
        } else {
            result.status = ReadStatus::Unreadable;
            result.error = StoreText::readFailed(path, file.errorString());
        }
        return result;
    }
    result.value = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.value.clear();
        result.status = ReadStatus::Unreadable;
        result.error = StoreText::readFailed(path, file.errorString());
    }
    return result;
}

WriteStatus appendLine(const QString& path, const QByteArray& line)
{
    ReadResult<QByteArray> read = readFile(path);
    if (!read.ok() && read.status != ReadStatus::Missing)
        return WriteStatus::failure(read.error);
    QByteArray content = std::move(read.value); // grown in place, not copied
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += "\r\n";
    content += line;
    content += "\r\n";
    return replaceFile(path, content);
}

} // namespace SafeWrite
