#include "DiaryLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString DiaryLock::FileName = QStringLiteral("polarino.lock");

DiaryLock::DiaryLock(const QString& folder) : m_path(QDir(folder).filePath(FileName)) {}

DiaryLock::~DiaryLock()
{
    if (m_fd < 0)
        return;
    // Emptied, not removed: removing a file another start has just opened would let two
    // windows hold two different files.
    if (::ftruncate(m_fd, 0) != 0) {
        // The lock goes with the descriptor all the same; the note inside is only for people.
    }
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

DiaryLock::Result DiaryLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Acquired;
    const QByteArray native = QFile::encodeName(m_path);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_reason = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Unavailable;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        m_reason = QStringLiteral("通常のファイルではありません");
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        QByteArray text(512, '\0');
        const ssize_t n = ::pread(fd, text.data(), text.size(), 0);
        m_holder = n > 0 ? QString::fromUtf8(text.left(n)).trimmed() : QString();
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_reason = QString::fromLocal8Bit(std::strerror(error));
        return Result::Unavailable;
    }
    const QByteArray holder =
        QStringLiteral("pid %1 on %2, since %3\n")
            .arg(::getpid())
            .arg(QSysInfo::machineHostName(), QDateTime::currentDateTime().toString(Qt::ISODate))
            .toUtf8();
    if (::ftruncate(fd, 0) == 0 &&
        ::pwrite(fd, holder.constData(), size_t(holder.size()), 0) != ssize_t(holder.size())) {
        // Who holds the lock is a note for people; the lock itself is the flock.
    }
    m_fd = fd;
    return Result::Acquired;
}
