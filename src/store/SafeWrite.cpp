#include "SafeWrite.h"

#include "LargeBuffer.h"
#include "StoreText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString notRegularReason()
{
    return QStringLiteral("通常のファイルではありません");
}

QString tooLargeReason()
{
    return QStringLiteral("%1 MB を超える大きさのため扱えません")
        .arg(SafeWrite::MaxFileSize / (1024 * 1024));
}

QString readOnlyReason()
{
    return QStringLiteral("読み取り専用のファイルです");
}

QString danglingReason()
{
    return QStringLiteral("リンク先のファイルがありません");
}

// The content this process last read or wrote, by absolute path.
struct Memory
{
    QMutex mutex;
    QHash<QString, SafeWrite::Snapshot> files;
};

Memory& memory()
{
    static Memory instance;
    return instance;
}

QString memoryKey(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Makes the rename itself durable; a folder that cannot be synced is no reason to fail, the
// file's own content is already on the disk.
void syncFolder(const QString& folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

// A long file goes to the kernel a megabyte at a time. A write of 2 MiB or more lets the page
// cache take whole 2 MiB blocks of memory, the blocks a virtual machine's kernel hands back to
// its host while they are free: fetching them again made the write of a long diary five to
// seven times slower than the same bytes in pieces.
constexpr qint64 WritePiece = qint64(1) << 20;

bool writeFd(int fd, const QByteArray& content, int& error)
{
    const char* data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(std::min(left, WritePiece)));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            return false;
        }
        if (written == 0) {
            error = ENOSPC;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// The file a replace writes: the path itself, or for a symlink the file it points to.
struct Target
{
    QString path;
    bool exists = false;
    struct stat info = {};
};

bool resolveTarget(const QString& path, Target& target, QString& reason)
{
    const QByteArray native = nativePath(path);
    struct stat link = {};
    if (::lstat(native.constData(), &link) != 0) {
        if (errno != ENOENT) {
            reason = systemReason(errno);
            return false;
        }
        target.path = path;
        target.exists = false;
        return true;
    }
    target.path = path;
    if (S_ISLNK(link.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(native.constData(), resolved) == nullptr) {
            reason = errno == ENOENT ? danglingReason() : systemReason(errno);
            return false;
        }
        target.path = QFile::decodeName(resolved);
    }
    if (::stat(nativePath(target.path).constData(), &target.info) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (!S_ISREG(target.info.st_mode)) {
        reason = notRegularReason();
        return false;
    }
    // The permission bits decide, for every user alike: a file its owner made read-only is not
    // rewritten behind the owner's back.
    if ((target.info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        reason = readOnlyReason();
        return false;
    }
    if (::access(nativePath(target.path).constData(), W_OK) != 0) {
        reason = systemReason(errno);
        return false;
    }
    target.exists = true;
    return true;
}

const QString TemporaryPrefix = QStringLiteral(".polarino-");
const QString TemporarySuffix = QStringLiteral(".tmp");

// A fresh temporary beside the target, created exclusively (O_EXCL also refuses a link of
// that name); -1 and errno when none can be made.
int createTemporary(const QString& folder, QString& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint64 random = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
        tempPath = QDir(folder).filePath(
            TemporaryPrefix + QStringLiteral("%1").arg(random, 12, 16, QLatin1Char('0')) +
            TemporarySuffix);
        const int fd = ::open(nativePath(tempPath).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// A regular file's whole content, or the reason it cannot be read. Nothing that is not a
// regular file is opened for reading (a FIFO would block, a device never end).
ReadResult<QByteArray> readRegular(const QString& path)
{
    ReadResult<QByteArray> result;
    const QByteArray native = nativePath(path);
    auto unreadable = [&](const QString& reason) {
        result.value.clear();
        result.status = ReadStatus::Unreadable;
        result.error = StoreText::readFailed(path, reason);
        return result;
    };
    struct stat info = {};
    if (::stat(native.constData(), &info) != 0) {
        const int error = errno;
        if (error == ENOENT) {
            struct stat link = {};
            if (::lstat(native.constData(), &link) == 0)
                return unreadable(danglingReason());
            result.status = ReadStatus::Missing;
            result.error = StoreText::missing(path);
            return result;
        }
        return unreadable(systemReason(error));
    }
    if (!S_ISREG(info.st_mode))
        return unreadable(notRegularReason());
    if (info.st_size > SafeWrite::MaxFileSize)
        return unreadable(tooLargeReason());
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(systemReason(errno));
    // The name may have been replaced between the two looks: the open file decides.
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return unreadable(notRegularReason());
    }
    // Read straight into the result, sized by the file; a file that grows meanwhile is read
    // to its end, up to one byte past the limit, which refuses it.
    QByteArray bytes = LargeBuffer::uninitialized(
        qsizetype(std::min<qint64>(opened.st_size, SafeWrite::MaxFileSize)) + 1);
    qsizetype got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(std::min<qsizetype>(2 * bytes.size(), SafeWrite::MaxFileSize + 1));
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return unreadable(systemReason(error));
        }
        if (n == 0)
            break;
        got += n;
        if (got > SafeWrite::MaxFileSize) {
            ::close(fd);
            return unreadable(tooLargeReason());
        }
    }
    ::close(fd);
    bytes.resize(got);
    result.value = bytes;
    return result;
}

bool readSnapshot(const QString& path, SafeWrite::Snapshot& snapshot, QString& error)
{
    const ReadResult<QByteArray> read = readRegular(path);
    if (!SafeWrite::snapshotOf(read, snapshot)) {
        error = read.error;
        return false;
    }
    return true;
}

// The folders this process holds the write lock of, with their depth: a writer that calls
// another writer of the same folder does not wait for itself.
struct HeldLocks
{
    QMutex mutex;
    QHash<QString, int> depth;
};

HeldLocks& heldLocks()
{
    static HeldLocks instance;
    return instance;
}

WriteStatus replaceChecked(const QString& path, const SafeWrite::Snapshot& expected,
                           const QByteArray& content, bool rememberIt);

} // namespace

namespace SafeWrite {

WriteStatus writeAll(QIODevice& device, const QByteArray& content, const QString& fileName)
{
    QString reason;
    if (!writeFully(device, content, reason))
        return WriteStatus::failure(StoreText::writeFailed(fileName, reason));
    return WriteStatus::success();
}

bool snapshotOf(const ReadResult<QByteArray>& read, Snapshot& snapshot)
{
    if (read.status == ReadStatus::Missing) {
        snapshot = Snapshot{};
        return true;
    }
    if (!read.ok())
        return false;
    snapshot = Snapshot{true, read.value};
    return true;
}

bool remembered(const QString& path, Snapshot& snapshot)
{
    Memory& m = memory();
    const QMutexLocker locker(&m.mutex);
    const auto it = m.files.constFind(memoryKey(path));
    if (it == m.files.constEnd())
        return false;
    snapshot = *it;
    return true;
}

void remember(const QString& path, const Snapshot& snapshot)
{
    Memory& m = memory();
    const QMutexLocker locker(&m.mutex);
    m.files.insert(memoryKey(path), snapshot);
}

ReadResult<QByteArray> readCurrent(const QString& path)
{
    return readRegular(path);
}

// Compared piece by piece: checking a long diary costs no second copy of it.
bool holds(const QString& path, const Snapshot& expected)
{
    const QByteArray native = nativePath(path);
    struct stat info = {};
    if (::stat(native.constData(), &info) != 0) {
        struct stat link = {};
        return !expected.exists && errno == ENOENT && ::lstat(native.constData(), &link) != 0;
    }
    if (!expected.exists || !S_ISREG(info.st_mode) || info.st_size != expected.bytes.size())
        return false;
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat opened = {};
    bool same = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                opened.st_size == expected.bytes.size();
    const char* want = expected.bytes.constData();
    qsizetype at = 0;
    char buffer[1 << 16];
    while (same) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            same = n == 0 && at == expected.bytes.size();
            break;
        }
        same = at + n <= expected.bytes.size() && std::memcmp(buffer, want + at, size_t(n)) == 0;
        at += n;
    }
    ::close(fd);
    return same;
}

bool lastSeen(const QString& path, QByteArray& bytes)
{
    Snapshot seen;
    if (!remembered(path, seen) || !seen.exists || !holds(path, seen))
        return false;
    bytes = seen.bytes;
    return true;
}

ReadResult<QByteArray> readFile(const QString& path)
{
    ReadResult<QByteArray> result = readRegular(path);
    Snapshot snapshot;
    if (snapshotOf(result, snapshot))
        remember(path, snapshot);
    return result;
}

bool entryExists(const QString& path)
{
    struct stat info = {};
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

WriteStatus replaceIf(const QString& path, const Snapshot& expected, const QByteArray& content)
{
    return replaceChecked(path, expected, content, true);
}

WriteStatus writeNewFile(const QString& path, const QByteArray& content)
{
    return replaceChecked(path, Snapshot{}, content, false);
}

WriteStatus keepAsNewFile(const QString& source, const QString& path, const QByteArray& content)
{
    const QByteArray from = nativePath(source);
    const QByteArray to = nativePath(path);
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0) {
        // The link names the file as it is at this moment: it must still be what was read.
        if (holds(path, Snapshot{true, content})) {
            syncFolder(QFileInfo(path).absolutePath());
            return WriteStatus::success();
        }
        ::unlink(to.constData());
    } else if (errno == EEXIST) {
        return WriteStatus::failure(StoreText::createFailed(path, systemReason(EEXIST)));
    }
    return writeNewFile(path, content);
}

WriteStatus writeFile(const QString& path, const QByteArray& content)
{
    Snapshot current;
    QString error;
    if (!readSnapshot(path, current, error))
        return WriteStatus::failure(error);
    return replaceChecked(path, current, content, false);
}

bool isReadOnlyFolder(const QString& folder)
{
    struct stat info = {};
    return ::stat(nativePath(folder).constData(), &info) == 0 &&
           (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace SafeWrite

namespace {

using SafeWrite::MaxFileSize;
using SafeWrite::Snapshot;

WriteStatus replaceChecked(const QString& path, const Snapshot& expected, const QByteArray& content,
                           bool rememberIt)
{
    Target target;
    QString reason;
    if (!resolveTarget(path, target, reason))
        return WriteStatus::failure(StoreText::writeFailed(path, reason));
    auto fail = [&](const QString& why) {
        return WriteStatus::failure(target.exists ? StoreText::writeFailed(path, why)
                                                  : StoreText::createFailed(path, why));
    };
    if (content.size() > MaxFileSize)
        return fail(tooLargeReason());

    const QString folder = QFileInfo(target.path).absolutePath();
    QString tempPath;
    const int fd = createTemporary(folder, tempPath);
    if (fd < 0)
        return fail(systemReason(errno));
    auto abandon = [&](int error) {
        ::unlink(nativePath(tempPath).constData());
        return fail(systemReason(error));
    };
    // The new file takes the old one's permissions (and, written by root, its owner) before it
    // holds any content; a new file keeps what the process's umask gave it.
    if (target.exists) {
        if (::fchmod(fd, target.info.st_mode & 07777) != 0) {
            const int error = errno;
            ::close(fd);
            return abandon(error);
        }
        if (::geteuid() == 0 && ::fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
            // Best effort: the permissions are kept already; the owner stays root.
        }
    }
    int error = 0;
    if (!writeFd(fd, content, error)) {
        ::close(fd);
        return abandon(error);
    }
    // A file system that cannot sync (EINVAL) still has the content once the file is closed.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = errno;
        ::close(fd);
        return abandon(error);
    }
    if (::close(fd) != 0)
        return abandon(errno);

    // Still the file that was read? Another program may have written it meanwhile.
    if (!SafeWrite::holds(path, expected)) {
        Snapshot now;
        QString readError;
        if (!readSnapshot(path, now, readError)) {
            ::unlink(nativePath(tempPath).constData());
            return WriteStatus::failure(readError);
        }
        if (!(now == expected)) {
            ::unlink(nativePath(tempPath).constData());
            if (rememberIt)
                SafeWrite::remember(path, now);
            return WriteStatus::conflicted(StoreText::changedOutside(path));
        }
    }

    // One rename replaces the target: at every moment either the old or the new file stands
    // under its name.
    if (std::rename(nativePath(tempPath).constData(), nativePath(target.path).constData()) != 0)
        return abandon(errno);
    syncFolder(folder);
    if (rememberIt)
        SafeWrite::remember(path, Snapshot{true, content});
    return WriteStatus::success();
}

} // namespace

namespace SafeWrite {

WriteStatus replaceFile(const QString& path, const QByteArray& content)
{
    const FolderWriteLock lock(QFileInfo(path).absolutePath());
    if (!lock.ok())
        return WriteStatus::failure(
            StoreText::writeFailed(path, QStringLiteral("ほかの保存が終わりません")));
    Snapshot current;
    QString error;
    if (!readSnapshot(path, current, error))
        return WriteStatus::failure(error);
    Snapshot seen;
    if (remembered(path, seen) && !(seen == current)) {
        remember(path, current);
        return WriteStatus::conflicted(StoreText::changedOutside(path));
    }
    return replaceIf(path, current, content);
}

WriteStatus replaceThrough(const QString& tempPath, const QString& targetPath,
                           const QByteArray& content)
{
    Q_UNUSED(tempPath);
    return replaceFile(targetPath, content);
}

WriteStatus appendLine(const QString& path, const QByteArray& line)
{
    const FolderWriteLock lock(QFileInfo(path).absolutePath());
    if (!lock.ok())
        return WriteStatus::failure(
            StoreText::writeFailed(path, QStringLiteral("ほかの保存が終わりません")));
    WriteStatus status;
    // Another program writing between the read and the rename: read again and add anew.
    for (int attempt = 0; attempt < 5; ++attempt) {
        Snapshot current;
        QString error;
        if (!readSnapshot(path, current, error))
            return WriteStatus::failure(error);
        QByteArray content = current.bytes;
        if (!content.isEmpty() && !content.endsWith('\n'))
            content += content.endsWith('\r') ? "\n" : "\r\n"; // a lone CR ends the line already
        content += line;
        content += "\r\n";
        status = replaceIf(path, current, content);
        if (!status.conflict)
            return status;
    }
    return status;
}

bool isTemporaryName(const QString& fileName)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.polarino-[0-9a-f]{12}\\.tmp$"));
    return pattern.match(fileName).hasMatch();
}

QStringList removeLeftovers(const QString& folder)
{
    QStringList removed;
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        if (!isTemporaryName(name))
            continue;
        const QByteArray native = nativePath(dir.filePath(name));
        struct stat info = {};
        if (::lstat(native.constData(), &info) == 0 && S_ISREG(info.st_mode) &&
            ::unlink(native.constData()) == 0)
            removed.append(name);
    }
    return removed;
}

FolderWriteLock::FolderWriteLock(const QString& folder)
{
    // One key per folder however it is spelled, so that a writer inside another one of this
    // process never waits for itself.
    const QFileInfo info(folder);
    m_key = info.canonicalFilePath();
    if (m_key.isEmpty())
        m_key = info.absoluteFilePath();
    HeldLocks& held = heldLocks();
    {
        const QMutexLocker locker(&held.mutex);
        if (int& depth = held.depth[m_key]; depth > 0) {
            ++depth;
            return;
        }
    }
    m_fd = ::open(nativePath(m_key).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_fd >= 0) {
        // Ten seconds at most: a save of another window of this program takes milliseconds.
        for (int waited = 0;; ++waited) {
            if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break; // a file system without locks: the check before the rename still holds
            if (waited >= 2000) {
                ::close(m_fd);
                m_fd = -1;
                m_ok = false;
                return;
            }
            QThread::msleep(5);
        }
    }
    // A folder that cannot be opened is told by the write itself.
    const QMutexLocker locker(&held.mutex);
    held.depth[m_key] = 1;
}

FolderWriteLock::~FolderWriteLock()
{
    if (!m_ok)
        return;
    HeldLocks& held = heldLocks();
    const QMutexLocker locker(&held.mutex);
    if (--held.depth[m_key] <= 0)
        held.depth.remove(m_key);
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

} // namespace SafeWrite
