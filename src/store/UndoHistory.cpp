#include "UndoHistory.h"

#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "LargeBuffer.h"
#include "SafeWrite.h"
#include "SharedBytes.h"
#include "StoreText.h"
#include "SystemText.h"
#include "UndoText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

size_t hashOf(const QByteArray& bytes)
{
    return qHash(bytes, 0);
}

// What a file holds, as far as a step keeps it: missing, or bytes of a size and a hash.
struct FileState
{
    bool exists;
    qsizetype size;
    size_t hash;
};

bool holds(const SafeWrite::Snapshot& current, const FileState& state)
{
    if (current.exists != state.exists)
        return false;
    return !state.exists ||
           (current.bytes.size() == state.size && hashOf(current.bytes) == state.hash);
}

} // namespace

UndoHistory::UndoHistory(DiaryStore& store) : m_store(store)
{
    m_observer = m_store.addReplaceObserver(
        [this](const QString& path, const SafeWrite::Snapshot& before, const QByteArray& after) {
            replaced(path, before.exists, before.bytes, after);
        });
}

UndoHistory::~UndoHistory()
{
    m_store.removeReplaceObserver(m_observer);
}

void UndoHistory::begin(const QString& label)
{
    if (m_depth++ == 0) {
        m_open = Step{label, {}};
        m_store.setCurrentAction(label);
    }
}

void UndoHistory::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    m_store.setCurrentAction(QString());
    if (m_open.changes.isEmpty())
        return;
    m_steps.resize(m_done); // what could have been redone goes
    m_steps.append(std::move(m_open));
    if (m_steps.size() > MaxSteps)
        m_steps.removeFirst();
    m_done = m_steps.size();
    m_open = Step{};
}

void UndoHistory::replaced(const QString& path, bool beforeExists, const QByteArray& before,
                           const QByteArray& after)
{
    if (m_depth == 0 || m_replaying)
        return;
    // Only the part that changed is kept: the bytes the two share at their start and end are
    // the file's own, found again in it when the step is taken back.
    const qsizetype shortest = std::min(before.size(), after.size());
    const qsizetype prefix = SharedBytes::atStart(before.constData(), after.constData(), shortest);
    const qsizetype suffix = SharedBytes::atEnd(before.constData(), before.size(),
                                                after.constData(), after.size(), shortest - prefix);
    Change change;
    change.path = path;
    change.beforeExists = beforeExists;
    change.afterExists = true;
    change.beforeSize = before.size();
    change.afterSize = after.size();
    change.beforeHash = hashOf(before);
    change.afterHash = hashOf(after);
    change.prefix = prefix;
    change.removed = before.mid(prefix, before.size() - prefix - suffix);
    change.inserted = after.mid(prefix, after.size() - prefix - suffix);
    m_open.changes.append(change);
}

UndoHistory::Outcome UndoHistory::undo()
{
    if (!canUndo())
        return {};
    Outcome outcome = replay(m_steps[m_done - 1], true);
    if (outcome.status.ok())
        --m_done;
    return outcome;
}

UndoHistory::Outcome UndoHistory::redo()
{
    if (!canRedo())
        return {};
    Outcome outcome = replay(m_steps[m_done], false);
    if (outcome.status.ok())
        ++m_done;
    return outcome;
}

namespace {

// What the file must hold for the change to be replayed, and what it holds then.
template <class Change> FileState fromState(const Change& c, bool backwards)
{
    return backwards ? FileState{c.afterExists, c.afterSize, c.afterHash}
                     : FileState{c.beforeExists, c.beforeSize, c.beforeHash};
}

template <class Change> FileState toState(const Change& c, bool backwards)
{
    return fromState(c, !backwards);
}

} // namespace

UndoHistory::Outcome UndoHistory::replay(const Step& step, bool backwards)
{
    Outcome outcome;
    QVector<const Change*> order;
    for (const Change& change : step.changes)
        order.append(&change);
    if (backwards)
        std::reverse(order.begin(), order.end());
    // Each file once, in the step's order, and the last change of it the replay makes.
    QStringList paths;
    for (const Change& change : step.changes)
        if (!paths.contains(change.path))
            paths.append(change.path);
    QHash<QString, const Change*> last;
    for (const Change* change : std::as_const(order))
        last.insert(change->path, change);

    const DiaryStore::WriteLock lock(m_store);
    if (!lock.ok()) {
        outcome.status = WriteStatus::failure(StoreText::writeFailed(
            order.first()->path, QStringLiteral("ほかの保存が終わりません")));
        return outcome;
    }
    // Every file is looked at before any is written. A file that holds already what the
    // replay leaves there is left alone: an earlier try wrote it and could not put it back.
    QHash<QString, SafeWrite::Snapshot> holding; // what each file holds, as the replay goes
    QSet<QString> there;
    for (const Change* change : std::as_const(order)) {
        if (holding.contains(change->path))
            continue;
        SafeWrite::Snapshot current;
        // The bytes this process last saw of the file while it still holds them (compared a
        // piece at a time): a long diary is not read again beside them.
        ReadResult<QByteArray> read;
        if (!m_store.lastSeen(change->path, read.value))
            read = m_store.readFile(change->path);
        if (!SafeWrite::snapshotOf(read, current)) {
            outcome.status = WriteStatus::failure(read.error);
            return outcome;
        }
        if (!holds(current, fromState(*change, backwards))) {
            if (!holds(current, toState(*last.value(change->path), backwards))) {
                outcome.status = WriteStatus::conflicted(UndoText::changedSince(change->path));
                return outcome;
            }
            there.insert(change->path);
        }
        holding.insert(change->path, current);
    }
    const QHash<QString, SafeWrite::Snapshot> found = holding;

    m_replaying = true;
    m_store.setCurrentAction(
        (backwards ? QStringLiteral("元に戻す: ") : QStringLiteral("やり直す: ")) + step.label);
    QStringList written; // in the order first written
    UndoText::Failure failure;
    for (const Change* change : std::as_const(order)) {
        if (there.contains(change->path))
            continue;
        const WriteStatus status = apply(*change, backwards, holding.value(change->path));
        if (!status.ok()) {
            const bool removal = !(backwards ? change->beforeExists : change->afterExists);
            failure = UndoText::Failure{change->path, status, removal};
            break;
        }
        SafeWrite::Snapshot now;
        m_store.remembered(change->path, now);
        holding.insert(change->path, now);
        if (!written.contains(change->path))
            written.append(change->path);
    }

    if (failure.status.ok()) {
        outcome.written = written;
    } else {
        // Whole or nothing: what this replay wrote goes back to the bytes it found, each file
        // compared before the rename with what the replay left in it.
        UndoText::Stop stop;
        stop.direction = backwards ? UndoText::Direction::Undo : UndoText::Direction::Redo;
        stop.stopped = failure;
        QHash<QString, UndoText::Left> left;
        for (auto it = written.crbegin(); it != written.crend(); ++it) {
            const SafeWrite::Snapshot& was = found.value(*it);
            const SafeWrite::Snapshot now = holding.value(*it);
            const WriteStatus back =
                was.exists ? m_store.replaceIf(*it, now, was.bytes) : remove(*it, now);
            if (back.ok()) {
                left.insert(*it, UndoText::Left::Before);
                continue;
            }
            stop.notPutBack.prepend(UndoText::Failure{*it, back, !was.exists});
            outcome.written.prepend(*it);
            left.insert(*it, back.conflict ? UndoText::Left::Changed
                             : holds(now, toState(*last.value(*it), backwards))
                                 ? UndoText::Left::After
                                 : UndoText::Left::Partly);
        }
        for (const QString& path : std::as_const(paths))
            stop.files.append(UndoText::FileLeft{
                path, there.contains(path) ? UndoText::Left::After
                                           : left.value(path, UndoText::Left::Before)});
        outcome.status = WriteStatus::failure(UndoText::told(stop));
        outcome.status.conflict = failure.status.conflict && stop.notPutBack.isEmpty();
    }
    m_replaying = false;
    m_store.setCurrentAction(QString());
    return outcome;
}

WriteStatus UndoHistory::apply(const Change& change, bool backwards,
                               const SafeWrite::Snapshot& current)
{
    const bool targetExists = backwards ? change.beforeExists : change.afterExists;
    if (!targetExists) // the step made the file: taking it back removes it
        return remove(change.path, current);
    const QByteArray& was = backwards ? change.inserted : change.removed;
    const QByteArray& becomes = backwards ? change.removed : change.inserted;
    QString fileName = QFileInfo(change.path).fileName();
    for (const QString& name : DiaryFiles::all())
        if (m_store.filePath(name) == change.path)
            fileName = name;
    return FileUpdate::update(
        m_store, fileName, change.path, FileUpdate::Backup::BeforeChange,
        FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
            if (!holds(current, fromState(change, backwards)))
                return WriteStatus::conflicted(UndoText::changedSince(change.path));
            const QByteArray& bytes = current.bytes;
            const qsizetype suffix = bytes.size() - change.prefix - was.size();
            // Made in one array of its size: no copies of the parts beside it.
            LargeBuffer::reserve(content, change.prefix + becomes.size() + suffix);
            content.append(bytes.constData(), change.prefix);
            content.append(becomes);
            content.append(bytes.constData() + bytes.size() - suffix, suffix);
            return WriteStatus::success();
        });
}

WriteStatus UndoHistory::remove(const QString& path, const SafeWrite::Snapshot& expected)
{
    // Under the folder's lock: only another program could have written it since it was read.
    if (!SafeWrite::holds(path, expected))
        return WriteStatus::conflicted(UndoText::changedSince(path));
    SystemCalls& calls = m_store.systemCalls();
    if (calls.unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT) {
        const QString reason = SystemText::reason(errno);
        return WriteStatus::failure(UndoText::removeFailed(path, reason), reason);
    }
    SafeWrite::syncFolder(calls, QFileInfo(path).absolutePath());
    m_store.remember(path, SafeWrite::Snapshot{});
    return WriteStatus::success();
}
