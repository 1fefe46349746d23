#include "DiaryLock.h"

#include "DiaryStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString DiaryLock::FileName = QStringLiteral("polarino.lock");

namespace {

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString holderIn(int fd)
{
    QByteArray text(512, '\0');
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    return n > 0 ? QString::fromUtf8(text.left(n)).trimmed() : QString();
}

} // namespace

DiaryLock::DiaryLock(DiaryStore& store)
    : m_store(&store), m_path(QDir(store.path()).filePath(FileName))
{
}

DiaryLock::~DiaryLock()
{
    if (m_folderHeld)
        m_store->releaseFolder();
    if (m_fd < 0)
        return;
    // Emptied, not removed: removing a file another start has just opened would let two
    // windows hold two different files.
    if (::ftruncate(m_fd, 0) != 0) {
        // The lock goes with the descriptor all the same; the note inside is only for people.
    }
    SystemCalls& calls = m_store->systemCalls();
    calls.flock(m_fd, LOCK_UN);
    calls.close(m_fd);
}

DiaryLock::Result DiaryLock::tryLock()
{
    if (isLocked())
        return Result::Acquired;
    SystemCalls& calls = m_store->systemCalls();
    const QByteArray native = QFile::encodeName(m_path);
    const int fd = calls.open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_reason = systemReason(errno);
        return lockFolderInstead();
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        calls.close(fd);
        m_reason = QStringLiteral("通常のファイルではありません");
        return lockFolderInstead();
    }
    if (calls.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        m_holder = holderIn(fd);
        calls.close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_reason = systemReason(error);
        return lockFolderInstead();
    }
    // A window that could not use the lock file holds the folder. A save of another process
    // holds it for milliseconds; a window for as long as it is open.
    for (int waited = 0;; ++waited) {
        const DiaryStore::Hold hold = m_store->holdFolder();
        if (hold == DiaryStore::Hold::Held)
            m_store->releaseFolder();
        if (hold != DiaryStore::Hold::HeldElsewhere)
            break;
        if (waited >= 200) {
            calls.flock(fd, LOCK_UN);
            calls.close(fd);
            return Result::HeldElsewhere;
        }
        QThread::msleep(5);
    }
    const QByteArray holder =
        QStringLiteral("pid %1 on %2, since %3\n")
            .arg(::getpid())
            .arg(QSysInfo::machineHostName(), QDateTime::currentDateTime().toString(Qt::ISODate))
            .toUtf8();
    // Written over the note a window that did not end left, then cut to its length: emptying
    // the file first would free its block, which a disk mounted to discard freed blocks waits
    // for (milliseconds of a start).
    if (::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != ssize_t(holder.size()) ||
        ::ftruncate(fd, holder.size()) != 0) {
        // Who holds the lock is a note for people; the lock itself is the flock.
    }
    m_fd = fd;
    return Result::Acquired;
}

DiaryLock::Result DiaryLock::lockFolderInstead()
{
    switch (m_store->holdFolder()) {
    case DiaryStore::Hold::HeldElsewhere:
        return Result::HeldElsewhere;
    case DiaryStore::Hold::Impossible:
        return Result::Unavailable;
    case DiaryStore::Hold::Held:
        break;
    }
    // A window of another user may hold the lock file this one cannot open for writing.
    if (lockFileHeld()) {
        m_store->releaseFolder();
        return Result::HeldElsewhere;
    }
    m_folderHeld = true;
    return Result::Acquired;
}

bool DiaryLock::lockFileHeld()
{
    SystemCalls& calls = m_store->systemCalls();
    const int fd = calls.open(QFile::encodeName(m_path).constData(),
                              O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    struct stat info = {};
    bool held = false;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        calls.flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        held = true;
        m_holder = holderIn(fd);
    }
    calls.close(fd);
    return held;
}
