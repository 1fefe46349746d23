#include "DiaryStore.h"

#include "Backups.h"
#include "MemoFile.h"
#include "MenuFile.h"
#include "PrivateData.h"
#include "RecordFile.h"
#include "SettingsFile.h"
#include "StoreText.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

DiaryStore::DiaryStore(const QString& folderPath) : m_folder(folderPath) {}

DiaryStore::~DiaryStore()
{
    releaseFolder();
}

RecordFile DiaryStore::records()
{
    return RecordFile(*this);
}

MenuFile DiaryStore::menu()
{
    return MenuFile(*this);
}

MemoFile DiaryStore::memo()
{
    return MemoFile(*this);
}

PrivateFiles DiaryStore::privateFiles()
{
    return PrivateFiles(*this);
}

SettingsFile DiaryStore::settings()
{
    return SettingsFile(*this);
}

Backups DiaryStore::backups()
{
    return Backups(*this);
}

void DiaryStore::setClock(std::function<QDateTime()> now)
{
    m_clock = std::move(now);
}

QDateTime DiaryStore::now() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void DiaryStore::setSystemCalls(SystemCalls* calls)
{
    m_calls = calls ? calls : &m_realCalls;
}

QString DiaryStore::memoryKey(const QString& path) const
{
    return QFileInfo(path).absoluteFilePath();
}

ReadResult<QByteArray> DiaryStore::readNow(const QString& path) const
{
    ReadResult<QByteArray> read;
    if (!lastSeen(path, read.value))
        read = SafeWrite::readCurrent(path);
    return read;
}

bool DiaryStore::remembered(const QString& path, SafeWrite::Snapshot& snapshot) const
{
    const QMutexLocker locker(&m_mutex);
    const auto it = m_memory.constFind(memoryKey(path));
    if (it == m_memory.constEnd())
        return false;
    snapshot = *it;
    return true;
}

void DiaryStore::remember(const QString& path, const SafeWrite::Snapshot& snapshot)
{
    const QMutexLocker locker(&m_mutex);
    m_memory.insert(memoryKey(path), snapshot);
}

bool DiaryStore::vanished(const QString& path, const SafeWrite::Snapshot& current)
{
    SafeWrite::Snapshot seen;
    if (current.exists || !remembered(path, seen) || !seen.exists)
        return false;
    remember(path, current);
    return true;
}

ReadResult<QByteArray> DiaryStore::readFile(const QString& path)
{
    ReadResult<QByteArray> result = SafeWrite::readCurrent(path);
    SafeWrite::Snapshot snapshot;
    if (SafeWrite::snapshotOf(result, snapshot))
        remember(path, snapshot);
    return result;
}

int DiaryStore::addReplaceObserver(ReplaceObserver observer)
{
    m_observers.append({m_nextObserver, std::move(observer)});
    return m_nextObserver++;
}

void DiaryStore::removeReplaceObserver(int id)
{
    m_observers.removeIf([id](const auto& entry) { return entry.first == id; });
}

bool DiaryStore::lastSeen(const QString& path, QByteArray& bytes) const
{
    SafeWrite::Snapshot seen;
    if (!remembered(path, seen) || !seen.exists || !SafeWrite::holds(path, seen))
        return false;
    bytes = seen.bytes;
    return true;
}

WriteStatus DiaryStore::replaceIf(const QString& path, const SafeWrite::Snapshot& expected,
                                  const QByteArray& content)
{
    SafeWrite::Snapshot now;
    WriteStatus status = SafeWrite::replace(*m_calls, path, expected, content, &now);
    SafeWrite::Snapshot seen;
    // A file gone since it was read stays remembered as it was: the writer tells it.
    const bool gone = status.conflict && !now.exists && remembered(path, seen) && seen.exists;
    if (status.ok()) {
        // A copy: an observer may remove itself (or another) while it is told.
        const auto observers = m_observers;
        for (const auto& [id, observer] : observers)
            observer(path, expected, now.bytes);
    }
    if (status.ok() || (status.conflict && !gone))
        remember(path, now);
    return status;
}

WriteStatus DiaryStore::replaceFile(const QString& path, const QByteArray& content)
{
    const WriteLock lock(*this);
    if (!lock.ok())
        return WriteStatus::failure(
            StoreText::writeFailed(path, QStringLiteral("ほかの保存が終わりません")));
    ReadResult<QByteArray> read = SafeWrite::readCurrent(path);
    SafeWrite::Snapshot current;
    if (!SafeWrite::snapshotOf(read, current))
        return WriteStatus::failure(read.error);
    if (vanished(path, current))
        return WriteStatus::failure(StoreText::gone(path));
    SafeWrite::Snapshot seen;
    if (remembered(path, seen) && !(seen == current)) {
        remember(path, current);
        return WriteStatus::conflicted(StoreText::changedOutside(path));
    }
    return replaceIf(path, current, content);
}

DiaryStore::Hold DiaryStore::holdFolder()
{
    {
        const QMutexLocker locker(&m_mutex);
        if (m_folderHeld)
            return Hold::Held;
        if (m_lockDepth > 0) { // inside an update: the folder is this store's already
            ++m_lockDepth;
            m_folderHeld = true;
            return Hold::Held;
        }
    }
    const int fd =
        m_calls->open(QFile::encodeName(path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return Hold::Impossible;
    if (m_calls->flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        m_calls->close(fd);
        return error == EWOULDBLOCK ? Hold::HeldElsewhere : Hold::Impossible;
    }
    const QMutexLocker locker(&m_mutex);
    m_lockDepth = 1;
    m_lockFd = fd;
    m_folderHeld = true;
    return Hold::Held;
}

void DiaryStore::releaseFolder()
{
    int fd = -1;
    {
        const QMutexLocker locker(&m_mutex);
        if (!m_folderHeld)
            return;
        m_folderHeld = false;
        if (--m_lockDepth > 0)
            return;
        fd = std::exchange(m_lockFd, -1);
    }
    if (fd >= 0) {
        m_calls->flock(fd, LOCK_UN);
        m_calls->close(fd);
    }
}

DiaryStore::WriteLock::WriteLock(DiaryStore& store) : m_store(store)
{
    {
        const QMutexLocker locker(&store.m_mutex);
        if (store.m_lockDepth > 0) {
            ++store.m_lockDepth;
            return;
        }
    }
    // The folder itself is locked, however its path is spelled: a lock of another store or
    // another process on the same folder is the same lock.
    SystemCalls& calls = store.systemCalls();
    const int fd = calls.open(QFile::encodeName(store.path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        // Ten seconds at most: a save of another window of this program takes milliseconds.
        for (int waited = 0;; ++waited) {
            if (calls.flock(fd, LOCK_EX | LOCK_NB) == 0)
                break;
            if (errno != EWOULDBLOCK && errno != EINTR)
                break; // a file system without locks: the check before the rename still holds
            if (waited >= 2000) {
                calls.close(fd);
                m_ok = false;
                return;
            }
            QThread::msleep(5);
        }
    }
    // A folder that cannot be opened is told by the write itself.
    const QMutexLocker locker(&store.m_mutex);
    store.m_lockDepth = 1;
    store.m_lockFd = fd;
}

DiaryStore::WriteLock::~WriteLock()
{
    if (!m_ok)
        return;
    int fd = -1;
    {
        const QMutexLocker locker(&m_store.m_mutex);
        if (--m_store.m_lockDepth > 0)
            return;
        fd = std::exchange(m_store.m_lockFd, -1);
    }
    if (fd >= 0) {
        SystemCalls& calls = m_store.systemCalls();
        calls.flock(fd, LOCK_UN);
        calls.close(fd);
    }
}
