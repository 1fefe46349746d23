#include "UndoHistory.h"

#include "DiaryFiles.h"
#include "DiaryStore.h"
#include "FileUpdate.h"
#include "LargeBuffer.h"
#include "SafeWrite.h"
#include "SharedBytes.h"
#include "StoreText.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

size_t hashOf(const QByteArray& bytes)
{
    return qHash(bytes, 0);
}

QString changedSince(const QString& path)
{
    return StoreText::fileLabel(path) +
           QStringLiteral("は、この変更の後にほかのプログラムで変更されています。その変更を消さない"
                          "よう、何も戻していません。");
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

UndoHistory::Outcome UndoHistory::replay(const Step& step, bool backwards)
{
    Outcome outcome;
    QVector<const Change*> order;
    for (const Change& change : step.changes)
        order.append(&change);
    if (backwards)
        std::reverse(order.begin(), order.end());

    // What a file must hold for the change to be taken back (or made again), and what it then
    // holds.
    struct State
    {
        bool exists;
        qsizetype size;
        size_t hash;
    };
    auto from = [backwards](const Change& c) {
        return backwards ? State{c.afterExists, c.afterSize, c.afterHash}
                         : State{c.beforeExists, c.beforeSize, c.beforeHash};
    };
    auto holds = [](const SafeWrite::Snapshot& current, const State& state) {
        if (current.exists != state.exists)
            return false;
        return !state.exists ||
               (current.bytes.size() == state.size && hashOf(current.bytes) == state.hash);
    };

    const DiaryStore::WriteLock lock(m_store);
    if (!lock.ok()) {
        outcome.status = WriteStatus::failure(StoreText::writeFailed(
            order.first()->path, QStringLiteral("ほかの保存が終わりません")));
        return outcome;
    }
    // Every file is looked at before any is written: the step goes back whole or not at all.
    QSet<QString> checked;
    for (const Change* change : std::as_const(order)) {
        if (checked.contains(change->path))
            continue;
        checked.insert(change->path);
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
        if (!holds(current, from(*change))) {
            outcome.status = WriteStatus::conflicted(changedSince(change->path));
            return outcome;
        }
    }

    m_replaying = true;
    m_store.setCurrentAction(
        (backwards ? QStringLiteral("元に戻す: ") : QStringLiteral("やり直す: ")) + step.label);
    for (const Change* change : std::as_const(order)) {
        const QByteArray& was = backwards ? change->inserted : change->removed;
        const QByteArray& becomes = backwards ? change->removed : change->inserted;
        const bool targetExists = backwards ? change->beforeExists : change->afterExists;
        QString fileName = QFileInfo(change->path).fileName();
        for (const QString& name : DiaryFiles::all())
            if (m_store.filePath(name) == change->path)
                fileName = name;
        WriteStatus status;
        if (!targetExists) {
            // The step made the file: taking it back removes it, as it held nothing before.
            if (!QFile::remove(change->path))
                status = WriteStatus::failure(
                    StoreText::writeFailed(change->path, QStringLiteral("削除できません")));
            else
                m_store.remember(change->path, SafeWrite::Snapshot{});
        } else {
            status = FileUpdate::update(
                m_store, fileName, change->path, FileUpdate::Backup::BeforeChange,
                FileUpdate::Basis::Current,
                [&](const SafeWrite::Snapshot& current, QByteArray& content, bool&) {
                    if (!holds(current, from(*change)))
                        return WriteStatus::conflicted(changedSince(change->path));
                    const QByteArray& bytes = current.bytes;
                    const qsizetype suffix = bytes.size() - change->prefix - was.size();
                    // Made in one array of its size: no copies of the parts beside it.
                    LargeBuffer::reserve(content, change->prefix + becomes.size() + suffix);
                    content.append(bytes.constData(), change->prefix);
                    content.append(becomes);
                    content.append(bytes.constData() + bytes.size() - suffix, suffix);
                    return WriteStatus::success();
                });
        }
        if (!status.ok()) {
            m_replaying = false;
            m_store.setCurrentAction(QString());
            outcome.status = status;
            return outcome;
        }
        outcome.written.append(change->path);
    }
    m_replaying = false;
    m_store.setCurrentAction(QString());
    return outcome;
}
