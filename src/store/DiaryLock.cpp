#include "DiaryLock.h"

#include "DiaryStore.h"
#include "SystemText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

const QString DiaryLock::FileName = QStringLiteral("polarino.lock");

namespace {

const QLatin1String ProgramLabel("program: ");
const QLatin1String WindowProgram("window");
const QLatin1String CommandPrefix("polarino ");

QString noteIn(int fd)
{
    QByteArray text(512, '\0');
    const ssize_t n = ::pread(fd, text.data(), size_t(text.size()), 0);
    return n > 0 ? QString::fromUtf8(text.left(n)) : QString();
}

bool runsHere(qint64 pid)
{
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max() &&
           (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
}

} // namespace

DiaryLock::DiaryLock(DiaryStore& store, const QString& program)
    : m_store(&store), m_path(QDir(store.path()).filePath(FileName)), m_program(program)
{
}

QString DiaryLock::note(const QString& program)
{
    return QStringLiteral("pid %1 on %2, since %3\n%4%5\n")
        .arg(::getpid())
        .arg(QSysInfo::machineHostName(), QDateTime::currentDateTime().toString(Qt::ISODate),
             ProgramLabel, program.isEmpty() ? QString(WindowProgram) : CommandPrefix + program);
}

DiaryLock::Holder DiaryLock::readNote(const QString& note, QString& program)
{
    program.clear();
    static const QRegularExpression first(QStringLiteral("^pid (\\d+) on (.*), since \\S+$"));
    const QStringList lines = note.split(QLatin1Char('\n'));
    const QRegularExpressionMatch match = first.match(lines.value(0).trimmed());
    if (!match.hasMatch() || match.captured(2) != QSysInfo::machineHostName() ||
        !runsHere(match.captured(1).toLongLong()))
        return Holder::Unknown;
    const QString named = lines.value(1).trimmed();
    if (!named.startsWith(ProgramLabel))
        return Holder::Unknown;
    const QString which = named.mid(ProgramLabel.size());
    if (which == WindowProgram)
        return Holder::Window;
    program = which.mid(CommandPrefix.size());
    if (!which.startsWith(CommandPrefix) || !program.startsWith(QLatin1String("--"))) {
        program.clear();
        return Holder::Unknown;
    }
    return Holder::Command;
}

void DiaryLock::readHolder(int fd)
{
    m_holder = readNote(noteIn(fd), m_holderProgram);
}

void DiaryLock::readHolderFromPath()
{
    const int fd =
        m_store->systemCalls().open(QFile::encodeName(m_path).constData(),
                                    O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0)
        return;
    struct stat info = {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode))
        readHolder(fd);
    m_store->systemCalls().close(fd);
}

QString DiaryLock::holderText() const
{
    switch (m_holder) {
    case Holder::Window:
        return QStringLiteral("この日記はポラリノのウィンドウで開かれています。");
    case Holder::Command:
        return QStringLiteral("この日記はいま polarino %1 が使っています。").arg(m_holderProgram);
    case Holder::Unknown:
        break;
    }
    return QStringLiteral("この日記はほかのポラリノ（ウィンドウかコマンド）が使っています。");
}

QString DiaryLock::busyText(const QString& inTheWindow) const
{
    if (m_holder != Holder::Window)
        return holderText() + QStringLiteral("それが終わってから、もう一度実行してください。");
    return holderText() + QStringLiteral("ポラリノを終了してから、もう一度実行してください") +
           (inTheWindow.isEmpty() ? QString() : QStringLiteral("（%1）").arg(inTheWindow)) +
           QStringLiteral("。");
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
        m_reason = SystemText::reason(errno);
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
        readHolder(fd);
        calls.close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_reason = SystemText::reason(error);
        return lockFolderInstead();
    }
    // The folder too, for as long as the lock lives. A save of another process holds it for
    // milliseconds; a window or a command whose lock file a sync tool replaced, for as long as
    // it runs.
    for (int waited = 0;; ++waited) {
        const DiaryStore::Hold hold = m_store->holdFolder();
        if (hold == DiaryStore::Hold::Held)
            m_folderHeld = true;
        if (hold != DiaryStore::Hold::HeldElsewhere)
            break; // Impossible: a file system without folder locks, the lock file alone holds
        if (waited >= 200) {
            readHolder(fd);
            calls.flock(fd, LOCK_UN);
            calls.close(fd);
            return Result::HeldElsewhere;
        }
        QThread::msleep(5);
    }
    const QByteArray holder = note(m_program).toUtf8();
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
        readHolderFromPath();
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
        readHolder(fd);
    }
    calls.close(fd);
    return held;
}
