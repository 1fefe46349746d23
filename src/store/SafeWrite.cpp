#include "SafeWrite.h"

#include "SideBySide.h"
#include "StoreText.h"
#include "SystemText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QString systemReason(int error)
{
    return SystemText::reason(error);
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString notRegularReason()
{
    return QStringLiteral("通常のファイルではありません");
}

QString tooLargeReason(qint64 maxSize = SafeWrite::MaxFileSize)
{
    return QStringLiteral("%1 MB を超える大きさのため扱えません").arg(maxSize / (1024 * 1024));
}

QString readOnlyReason()
{
    return QStringLiteral("読み取り専用のファイルです");
}

QString danglingReason()
{
    return QStringLiteral("リンク先のファイルがありません");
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
            if (error != 0) {
                reason = systemReason(error);
                return false;
            }
            // A device that is no file keeps its reason in its own words only.
            const QString own = device.errorString();
            reason = own.isEmpty() || own == QLatin1String("Unknown error")
                         ? QStringLiteral("書き込みのエラー")
                         : QStringLiteral("書き込みのエラー (%1)").arg(own);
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

bool writeFd(SystemCalls& calls, int fd, const QByteArray& content, int& error)
{
    const char* data = content.constData();
    qint64 left = content.size();
    while (left > 0) {
        const ssize_t written = calls.write(fd, data, size_t(std::min(left, WritePiece)));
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

QString foreignLinkReason(const QString& link)
{
    return QStringLiteral(
               "リンク「%1」がこのユーザーのものではないため、リンク先には書き込みません")
        .arg(QDir::toNativeSeparators(link));
}

QString foreignTargetReason(const QString& link, const QString& target)
{
    return QStringLiteral("リンク「%1」のリンク先「%2」がこのユーザーのものではないため、書き込み"
                          "ません")
        .arg(QDir::toNativeSeparators(link), QDir::toNativeSeparators(target));
}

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
        QString resolved;
        if (!SafeWrite::followOwnLink(path, resolved, reason))
            return false;
        target.path = resolved;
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
int createTemporary(SystemCalls& calls, const QString& folder, QString& tempPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const quint64 random = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
        tempPath = QDir(folder).filePath(
            TemporaryPrefix + QStringLiteral("%1").arg(random, 12, 16, QLatin1Char('0')) +
            TemporarySuffix);
        const int fd = calls.open(nativePath(tempPath).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// A long file is read and compared in pieces side by side: the copy out of the page cache and
// the fresh pages it fills are most of the time the read of a long diary takes. More than four
// at a time wait for each other in the kernel (46 MB read in 6 ms by four, 8 ms by eight, 19 ms
// by one).
constexpr qsizetype FilePiece = 2 * 1024 * 1024;
constexpr int MaxFilePieces = 4;
// From this size on a file's bytes are read into pages touched first (see readPieces).
constexpr qsizetype FreshPages = 64 * 1024;

struct Piece
{
    qsizetype from;
    qsizetype to;

    static Piece of(qsizetype size, int count, int i)
    {
        return {size / count * i, i + 1 == count ? size : size / count * (i + 1)};
    }
};

// Reads the first `size` bytes of the open file into data, the pieces side by side. The
// number of bytes read from the start on without a gap (fewer than size when the file is
// shorter now), or -1 and errno.
qsizetype readPieces(int fd, char* data, qsizetype size)
{
    const int count = SideBySide::pieces(size, FilePiece, MaxFilePieces);
    std::vector<qsizetype> got(size_t(count), 0);
    std::vector<int> errors(size_t(count), 0);
    SideBySide::run(count, [&](int i) {
        const Piece piece = Piece::of(size, count, i);
        // The fresh pages are touched here first: a page fault inside the read's copy waits
        // for the process's whole memory map, which other threads keep changing while the
        // window starts (its libraries, fonts and heap), while one in the program's own code
        // locks only the area it falls in.
        const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
        for (qsizetype at = piece.from; at < piece.to; at += page)
            data[at] = 0;
        qsizetype at = piece.from;
        while (at < piece.to) {
            const ssize_t n = ::pread(fd, data + at, size_t(piece.to - at), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                errors[size_t(i)] = errno;
            if (n <= 0)
                break;
            at += n;
        }
        got[size_t(i)] = at - piece.from;
    });
    qsizetype whole = 0;
    for (int i = 0; i < count; ++i) {
        if (errors[size_t(i)] != 0) {
            errno = errors[size_t(i)];
            return -1;
        }
        whole += got[size_t(i)];
        const Piece piece = Piece::of(size, count, i);
        if (got[size_t(i)] < piece.to - piece.from)
            break;
    }
    return whole;
}

// True when the open file's first `size` bytes are want's, compared in pieces side by side.
bool holdsPieces(int fd, const char* want, qsizetype size)
{
    const int count = SideBySide::pieces(size, FilePiece, MaxFilePieces);
    std::atomic<bool> same = true;
    SideBySide::run(count, [&](int i) {
        const Piece piece = Piece::of(size, count, i);
        char buffer[1 << 16];
        for (qsizetype at = piece.from; at < piece.to && same.load(std::memory_order_relaxed);) {
            const ssize_t n = ::pread(
                fd, buffer, size_t(std::min<qsizetype>(sizeof buffer, piece.to - at)), off_t(at));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0 || std::memcmp(buffer, want + at, size_t(n)) != 0) {
                same = false;
                break;
            }
            at += n;
        }
    });
    return same;
}

// A regular file opened for reading (its descriptor, its size in `opened`), or -1 and the
// reason in result. Nothing that is not a regular file is opened for reading (a FIFO would
// block, a device never end), nor one beyond maxSize.
template <class T>
int openRegular(const QString& path, qint64 maxSize, ReadResult<T>& result, struct stat& opened)
{
    const QByteArray native = nativePath(path);
    auto unreadable = [&](const QString& reason) {
        result.value = T();
        result.status = ReadStatus::Unreadable;
        result.error = StoreText::readFailed(path, reason);
        return -1;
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
            return -1;
        }
        return unreadable(systemReason(error));
    }
    if (!S_ISREG(info.st_mode))
        return unreadable(notRegularReason());
    if (info.st_size > maxSize)
        return unreadable(tooLargeReason(maxSize));
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return unreadable(systemReason(errno));
    // The name may have been replaced between the two looks: the open file decides.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return unreadable(notRegularReason());
    }
    if (opened.st_size > maxSize) {
        ::close(fd);
        return unreadable(tooLargeReason(maxSize));
    }
    return fd;
}

// A regular file's whole content, or the reason it cannot be read (see openRegular).
ReadResult<QByteArray> readRegular(const QString& path)
{
    ReadResult<QByteArray> result;
    auto unreadable = [&](const QString& reason) {
        result.value.clear();
        result.status = ReadStatus::Unreadable;
        result.error = StoreText::readFailed(path, reason);
        return result;
    };
    struct stat opened = {};
    const int fd = openRegular(path, SafeWrite::MaxFileSize, result, opened);
    if (fd < 0)
        return result;
    // Read straight into the result, sized by the file; a file that grows meanwhile is read
    // to its end, up to one byte past the limit, which refuses it.
    const qsizetype size = qsizetype(std::min<qint64>(opened.st_size, SafeWrite::MaxFileSize));
    // Its pages touched by the pieces that read them (see readPieces).
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qsizetype got = 0;
    if (size >= FreshPages) {
        got = readPieces(fd, bytes.data(), size);
        if (got < 0 || ::lseek(fd, off_t(got), SEEK_SET) < 0) {
            const int error = errno;
            ::close(fd);
            return unreadable(systemReason(error));
        }
    }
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

WriteStatus replaceChecked(SystemCalls& calls, const QString& path,
                           const SafeWrite::Snapshot& expected, const QByteArray& content,
                           SafeWrite::Snapshot* now);
QByteArray appendedSince(int fd, const SafeWrite::Snapshot& expected);
WriteStatus takeAppended(SystemCalls& calls, const QString& path, const QByteArray& written,
                         const QByteArray& appended, SafeWrite::Snapshot* now);

// A file outside the diary (an export) is written as a file without a name (O_TMPFILE) and
// named only once it is whole and synced: a program killed meanwhile leaves nothing behind in
// a folder no start of the program cleans. Named at once when nothing has the name, else
// under a temporary name renamed over the old file in the next call. `made` is false, and
// nothing done, where the file system has no files without a name.
WriteStatus writeUnnamed(SystemCalls& calls, const QString& path,
                         const SafeWrite::Snapshot& expected, const QByteArray& content, bool& made)
{
    made = false;
    Target target;
    QString reason;
    if (!resolveTarget(path, target, reason) || content.size() > SafeWrite::MaxFileSize)
        return WriteStatus{}; // the named write tells why
    const QString folder = QFileInfo(target.path).absolutePath();
    const int fd =
        calls.open(nativePath(folder).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return WriteStatus{};
    made = true;
    auto fail = [&](int error) {
        calls.close(fd);
        return WriteStatus::failure(target.exists
                                        ? StoreText::writeFailed(path, systemReason(error))
                                        : StoreText::createFailed(path, systemReason(error)));
    };
    if (target.exists && ::fchmod(fd, target.info.st_mode & 07777) != 0)
        return fail(errno);
    if (target.exists && ::geteuid() == 0 &&
        ::fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
        // Best effort, as for a named temporary.
    }
    int error = 0;
    if (!writeFd(calls, fd, content, error))
        return fail(error);
    if (calls.fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        return fail(errno);
    if (!SafeWrite::holds(path, expected)) {
        calls.close(fd);
        return WriteStatus::conflicted(StoreText::changedOutside(path));
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (!target.exists) {
        if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, nativePath(target.path).constData(),
                     AT_SYMLINK_FOLLOW) != 0)
            return fail(errno);
    } else {
        QString tempPath;
        for (int attempt = 0;; ++attempt) {
            const quint64 random = QRandomGenerator::global()->generate64() & 0xffffffffffffULL;
            tempPath = QDir(folder).filePath(
                TemporaryPrefix + QStringLiteral("%1").arg(random, 12, 16, QLatin1Char('0')) +
                TemporarySuffix);
            if (::linkat(AT_FDCWD, self.constData(), AT_FDCWD, nativePath(tempPath).constData(),
                         AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt >= 100)
                return fail(errno);
        }
        if (calls.rename(nativePath(tempPath).constData(), nativePath(target.path).constData()) !=
            0) {
            const int renameError = errno;
            ::unlink(nativePath(tempPath).constData());
            return fail(renameError);
        }
    }
    if (calls.close(fd) != 0) {
        // The content is synced and named already.
    }
    SafeWrite::syncFolder(calls, folder);
    return WriteStatus::success();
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

ReadResult<QByteArray> readCurrent(const QString& path)
{
    return readRegular(path);
}

ReadResult<qint64> openCurrent(const QString& path, qint64 maxSize, QFile& file)
{
    ReadResult<qint64> result;
    struct stat opened = {};
    const int fd = openRegular(path, maxSize, result, opened);
    if (fd < 0)
        return result;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.status = ReadStatus::Unreadable;
        result.error = StoreText::readFailed(path, file.errorString());
        return result;
    }
    result.value = qint64(opened.st_size);
    return result;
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
                opened.st_size == expected.bytes.size() &&
                holdsPieces(fd, expected.bytes.constData(), expected.bytes.size());
    // Nothing past them.
    while (same) {
        char past;
        const ssize_t n = ::pread(fd, &past, 1, off_t(expected.bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        same = n == 0;
        break;
    }
    ::close(fd);
    return same;
}

bool followOwnLink(const QString& path, QString& resolved, QString& reason)
{
    // Every link on the way is looked at, not only the first: a link of the user's own that
    // points at a link of someone else's is someone else's link.
    const uid_t user = ::geteuid();
    QString at = QFileInfo(path).absoluteFilePath();
    int depth = 0;
    for (;; ++depth) {
        const QByteArray native = nativePath(at);
        struct stat info = {};
        if (::lstat(native.constData(), &info) != 0) {
            reason = errno == ENOENT && depth > 0 ? danglingReason() : systemReason(errno);
            return false;
        }
        if (!S_ISLNK(info.st_mode))
            break;
        if (depth >= 40) {
            reason = systemReason(ELOOP);
            return false;
        }
        if (info.st_uid != user) {
            reason = foreignLinkReason(depth == 0 ? path : at);
            return false;
        }
        char text[PATH_MAX];
        const ssize_t n = ::readlink(native.constData(), text, sizeof text - 1);
        if (n < 0) {
            reason = systemReason(errno);
            return false;
        }
        const QString next = QFile::decodeName(QByteArray(text, n));
        at = QDir::cleanPath(QDir(QFileInfo(at).absolutePath()).absoluteFilePath(next));
    }
    char real[PATH_MAX];
    if (::realpath(nativePath(at).constData(), real) == nullptr) {
        reason = errno == ENOENT ? danglingReason() : systemReason(errno);
        return false;
    }
    resolved = QFile::decodeName(real);
    struct stat info = {};
    if (::stat(real, &info) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (depth > 0 && info.st_uid != user) {
        reason = foreignTargetReason(path, resolved);
        return false;
    }
    return true;
}

bool entryExists(const QString& path)
{
    struct stat info = {};
    return ::lstat(nativePath(path).constData(), &info) == 0;
}

WriteStatus replace(SystemCalls& calls, const QString& path, const Snapshot& expected,
                    const QByteArray& content, Snapshot* now)
{
    return replaceChecked(calls, path, expected, content, now);
}

WriteStatus writeNewFile(SystemCalls& calls, const QString& path, const QByteArray& content)
{
    return replaceChecked(calls, path, Snapshot{}, content, nullptr);
}

WriteStatus keepAsNewFile(SystemCalls& calls, const QString& source, const QString& path,
                          const QByteArray& content)
{
    // A clone shares the blocks until either file is written: a new file all the same, which
    // the live file's later changes (in place included) do not reach.
    const int from = ::open(nativePath(source).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (from < 0)
        return writeNewFile(calls, path, content);
    const QString folder = QFileInfo(path).absolutePath();
    QString tempPath;
    const int fd = createTemporary(calls, folder, tempPath);
    bool kept = false;
    if (fd >= 0) {
        // Only a copy that holds what was read, synced, under a name nothing else has.
        const bool cloned = ::ioctl(fd, FICLONE, from) == 0;
        const bool synced = cloned && calls.fsync(fd) == 0;
        kept = calls.close(fd) == 0 && synced && holds(tempPath, Snapshot{true, content}) &&
               !entryExists(path) &&
               calls.rename(nativePath(tempPath).constData(), nativePath(path).constData()) == 0;
        if (!kept)
            ::unlink(nativePath(tempPath).constData());
    }
    ::close(from);
    if (kept) {
        SafeWrite::syncFolder(calls, folder);
        return WriteStatus::success();
    }
    if (entryExists(path))
        return WriteStatus::failure(StoreText::createFailed(path, systemReason(EEXIST)));
    return writeNewFile(calls, path, content);
}

WriteStatus writeFile(SystemCalls& calls, const QString& path, const QByteArray& content)
{
    Snapshot current;
    QString error;
    if (!readSnapshot(path, current, error))
        return WriteStatus::failure(error);
    bool made = false;
    const WriteStatus unnamed = writeUnnamed(calls, path, current, content, made);
    if (made)
        return unnamed;
    return replaceChecked(calls, path, current, content, nullptr);
}

void syncFolder(SystemCalls& calls, const QString& folder)
{
    const int fd =
        calls.open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        calls.fsync(fd);
        calls.close(fd);
    }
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

WriteStatus replaceChecked(SystemCalls& calls, const QString& path, const Snapshot& expected,
                           const QByteArray& content, Snapshot* now)
{
    Target target;
    QString reason;
    if (!resolveTarget(path, target, reason))
        return WriteStatus::failure(StoreText::writeFailed(path, reason), reason);
    auto fail = [&](const QString& why) {
        return WriteStatus::failure(target.exists ? StoreText::writeFailed(path, why)
                                                  : StoreText::createFailed(path, why),
                                    why);
    };
    if (content.size() > MaxFileSize)
        return fail(tooLargeReason());

    const QString folder = QFileInfo(target.path).absolutePath();
    QString tempPath;
    const int fd = createTemporary(calls, folder, tempPath);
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
            calls.close(fd);
            return abandon(error);
        }
        if (::geteuid() == 0 && ::fchown(fd, target.info.st_uid, target.info.st_gid) != 0) {
            // Best effort: the permissions are kept already; the owner stays root.
        }
    }
    int error = 0;
    if (!writeFd(calls, fd, content, error)) {
        calls.close(fd);
        return abandon(error);
    }
    // A file system that cannot sync (EINVAL) still has the content once the file is closed.
    if (calls.fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP) {
        error = errno;
        calls.close(fd);
        return abandon(error);
    }
    if (calls.close(fd) != 0)
        return abandon(errno);

    // The old file stays open across the compare and the rename: what another program appends
    // to it in place after the compare is found there afterwards.
    const int oldFd = target.exists ? ::open(nativePath(target.path).constData(),
                                             O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                                    : -1;
    const auto closeOld = qScopeGuard([oldFd] {
        if (oldFd >= 0)
            ::close(oldFd);
    });

    // Still the file that was read? Another program may have written it meanwhile.
    if (!SafeWrite::holds(path, expected)) {
        Snapshot seen;
        QString readError;
        if (!readSnapshot(path, seen, readError)) {
            ::unlink(nativePath(tempPath).constData());
            return WriteStatus::failure(readError);
        }
        if (!(seen == expected)) {
            ::unlink(nativePath(tempPath).constData());
            if (now)
                *now = seen;
            return WriteStatus::conflicted(StoreText::changedOutside(path));
        }
    }

    // One rename replaces the target: at every moment either the old or the new file stands
    // under its name.
    if (calls.rename(nativePath(tempPath).constData(), nativePath(target.path).constData()) != 0)
        return abandon(errno);
    SafeWrite::syncFolder(calls, folder);
    if (now)
        *now = Snapshot{true, content};
    const QByteArray appended = oldFd >= 0 ? appendedSince(oldFd, expected) : QByteArray();
    if (appended.isEmpty())
        return WriteStatus::success();
    return takeAppended(calls, path, content, appended, now);
}

// The bytes another program appended to the old file after it was found to hold `expected`.
QByteArray appendedSince(int fd, const Snapshot& expected)
{
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || info.st_size <= expected.bytes.size() ||
        info.st_size > MaxFileSize)
        return QByteArray();
    QByteArray tail(qsizetype(info.st_size - expected.bytes.size()), Qt::Uninitialized);
    qsizetype got = 0;
    while (got < tail.size()) {
        const ssize_t n = ::pread(fd, tail.data() + got, size_t(tail.size() - got),
                                  off_t(expected.bytes.size() + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    tail.resize(got);
    return tail;
}

// The new file just put in place, with the bytes appended to the old one added after what the
// save wrote (before anything appended to the new file since), replaced as every file is.
WriteStatus takeAppended(SystemCalls& calls, const QString& path, const QByteArray& written,
                         const QByteArray& appended, Snapshot* now)
{
    WriteStatus status;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Snapshot current;
        QString error;
        if (!readSnapshot(path, current, error))
            return WriteStatus::failure(error);
        QByteArray merged;
        if (current.exists && current.bytes.startsWith(written))
            merged = written + appended + current.bytes.mid(written.size());
        else
            merged = current.bytes + appended;
        status = replaceChecked(calls, path, current, merged, now);
        if (!status.conflict)
            return status;
    }
    return status;
}

} // namespace

namespace SafeWrite {

bool isTemporaryName(const QString& fileName)
{
    // ".polarino-" twelve lower-case hex digits ".tmp"
    if (fileName.size() != TemporaryPrefix.size() + 12 + TemporarySuffix.size() ||
        !fileName.startsWith(TemporaryPrefix) || !fileName.endsWith(TemporarySuffix))
        return false;
    const QStringView digits = QStringView(fileName).mid(TemporaryPrefix.size(), 12);
    return std::all_of(digits.begin(), digits.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
               (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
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

} // namespace SafeWrite
