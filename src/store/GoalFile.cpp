#include "GoalFile.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "FieldLine.h"
#include "FileUpdate.h"
#include "Numbers.h"
#include "SafeWrite.h"
#include "StoreText.h"

#include <functional>

const QString GoalFile::FileName = QStringLiteral("目標.txt");

namespace {

const QString ItemLabel = QStringLiteral("項目");

// The goal lines of the file as it is, each handed to `change`, which may alter it or drop it
// (return false); other lines keep their bytes. `changed` tells whether anything differs.
using LineChange = std::function<bool(GoalLine& goal)>;

WriteStatus rewriteLines(const QByteArray& bytes, const QString& path, const LineChange& change,
                         QByteArray& content, bool& changed)
{
    QList<QByteArray> lines;
    changed = false;
    for (const QByteArray& raw : StoreText::splitLines(bytes)) {
        QString text;
        GoalLine goal;
        bool blank = false;
        if (!Cp932::decode(raw, text) || !GoalFile::parseLine(text, goal, blank)) {
            if (blank)
                changed = true; // dropped
            else
                lines.append(raw);
            continue;
        }
        const GoalLine before = goal;
        if (!change(goal)) {
            changed = true;
            continue;
        }
        if (goal.item == before.item && goal.goal == before.goal) {
            lines.append(raw);
            continue;
        }
        QByteArray line;
        if (const QString reason = GoalFile::encodeLine(goal, line); !reason.isEmpty())
            return WriteStatus::failure(StoreText::refused(path, reason));
        lines.append(line);
        changed = true;
    }
    content = StoreText::joinLines(lines);
    return WriteStatus::success();
}

} // namespace

Goal GoalList::of(const QString& item) const
{
    for (const GoalLine& line : goals)
        if (line.item == item)
            return line.goal;
    return Goal();
}

GoalFile::GoalFile(DiaryStore& store) : m_store(&store) {}

QString GoalFile::path() const
{
    return m_store->filePath(FileName);
}

QString GoalFile::weekDaysText(const Goal& goal)
{
    return goal.weekDays > 0 ? QString::number(goal.weekDays) : QString();
}

QString GoalFile::dayTotalText(const Goal& goal)
{
    return goal.dayTotal ? Numbers::formatCount(*goal.dayTotal) : QString();
}

QString GoalFile::parseFields(const QString& weekDays, const QString& dayTotal, Goal& goal)
{
    goal = Goal();
    const QString days = weekDays.trimmed();
    if (!days.isEmpty()) {
        bool ok = false;
        const int n = days.toInt(&ok);
        if (!ok || n < 1 || n > 7)
            return QStringLiteral("週の日数は 1 から 7 の数で入力してください");
        goal.weekDays = n;
    }
    const QString total = dayTotal.trimmed();
    if (!total.isEmpty()) {
        float value = 0.0f;
        if (!Numbers::parseCount(total, value) || !(value > 0.0f) || value > Numbers::MaxCount)
            return QStringLiteral("一日の合計は 0 より大きい数で入力してください");
        goal.dayTotal = value;
    }
    return QString();
}

bool GoalFile::parseLine(const QString& line, GoalLine& goal, bool& blank)
{
    const QStringList fields = FieldLine::split(line);
    blank = fields.isEmpty();
    if (blank || fields.size() > 3 || fields[0].isEmpty())
        return false;
    goal.item = fields[0];
    return parseFields(fields.value(1), fields.value(2), goal.goal).isEmpty();
}

QString GoalFile::encodeLine(const GoalLine& goal, QByteArray& line)
{
    if (goal.item.isEmpty())
        return ItemLabel + QStringLiteral("がありません");
    if (const QString reason = FieldLine::storableRefusal(goal.item); !reason.isEmpty())
        return ItemLabel + QStringLiteral("に") + reason;
    return StoreText::encodeFields({{ItemLabel, goal.item},
                                    {QString(), weekDaysText(goal.goal), false},
                                    {QString(), dayTotalText(goal.goal), false}},
                                   line);
}

ReadResult<GoalList> GoalFile::read() const
{
    return StoreText::readList<GoalList>(*m_store, path(),
                                         [](GoalList& list, const QString& text, bool& blank) {
                                             GoalLine goal;
                                             if (!parseLine(text, goal, blank))
                                                 return false;
                                             list.goals.append(goal);
                                             return true;
                                         });
}

WriteStatus GoalFile::setGoal(const QString& item, const Goal& shown, const Goal& goal) const
{
    QByteArray newLine;
    if (!goal.isEmpty()) {
        if (const QString reason = encodeLine({item, goal}, newLine); !reason.isEmpty())
            return WriteStatus::failure(StoreText::refused(path(), reason));
    }
    const QString target = path();
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            // The goal the file holds now must be the one the user changed.
            Goal held;
            bool found = false;
            bool written = false;
            bool changed = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](GoalLine& line) {
                    if (line.item != item)
                        return true;
                    if (!found) {
                        held = line.goal;
                        found = true;
                    }
                    if (written || goal.isEmpty())
                        return false; // one line per item
                    line.goal = goal;
                    written = true;
                    return true;
                },
                content, changed);
            if (!status.ok())
                return status;
            if (!(held == shown))
                return WriteStatus::conflicted(StoreText::changedOutside(target));
            if (!written && !goal.isEmpty()) {
                content = StoreText::withLine(content, newLine);
                changed = true;
            }
            skip = !changed;
            return WriteStatus::success();
        });
}

WriteStatus GoalFile::renameItem(const QString& oldName, const QString& newName) const
{
    const QString target = path();
    if (const QString reason = FieldLine::storableRefusal(newName); !reason.isEmpty())
        return WriteStatus::failure(
            StoreText::refused(target, ItemLabel + QStringLiteral("に") + reason));
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            bool changed = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](GoalLine& line) {
                    if (line.item == oldName)
                        line.item = newName;
                    return true;
                },
                content, changed);
            skip = !current.exists || !changed;
            return status;
        });
}

WriteStatus GoalFile::keepOnly(const QStringList& items) const
{
    const QString target = path();
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            bool changed = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target, [&](GoalLine& line) { return items.contains(line.item); },
                content, changed);
            skip = !current.exists || !changed;
            return status;
        });
}
