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

} // namespace

namespace SafeWrite {

WriteStatus writeAll(QIODevice& device, const QByteArray& content, const QString& fileName)
{
    const char* data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const qint64 written = device.write(data, left);
        if (written <= 0) {
            const QString reason = device.errorString().isEmpty()
                                       ? QStringLiteral("書き込みエラー")
                                       : device.errorString();
            return WriteStatus::failure(StoreText::writeFailed(fileName, reason));
        }
        data += written;
        left -= written;
    }
    return WriteStatus::success();
}

WriteStatus replaceFile(const QString& path, const QByteArray& content)
{
    // QSaveFile writes a temporary beside the target, syncs it and renames it over the target
    // on commit; until then the old file is untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteStatus::failure(StoreText::writeFailed(path, file.errorString()));
    const WriteStatus written = writeAll(file, content, path);
    if (!written.ok()) {
        file.cancelWriting();
        return written;
    }
    if (!file.commit())
        return WriteStatus::failure(StoreText::writeFailed(path, file.errorString()));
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
        return fail(QStringLiteral("を作成できません"), temp.errorString());
    if (const WriteStatus written = writeAll(temp, content, tempPath); !written.ok()) {
        const QString reason = temp.errorString();
        temp.close();
        return fail(QStringLiteral("に書き込めません"), reason);
    }
    if (!temp.flush()) {
        const QString reason = temp.errorString();
        temp.close();
        return fail(QStringLiteral("に書き込めません"), reason);
    }
    // A file system that cannot sync (EINVAL) still has the content once the file is closed.
    if (::fsync(temp.handle()) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int error = errno;
        temp.close();
        return fail(QStringLiteral("をディスクに書き込めません"), systemReason(error));
    }
    temp.close();
    if (temp.error() != QFileDevice::NoError)
        return fail(QStringLiteral("を閉じられません"), temp.errorString());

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

} // namespace SafeWrite
