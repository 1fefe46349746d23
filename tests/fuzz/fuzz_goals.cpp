// libFuzzer target over the goals file "目標.txt" (GoalFile). The input is the file's content.
// Checked for every input:
// - every line that is not blank is a goal or a line told as none, in line order;
// - every goal read is one the window can hold (1 to 7 days, a day's total above 0 and within
//   bounds), the first line of an item is its goal, and a goal written as a line reads back
//   the same;
// - setting a goal, renaming an item and dropping items change only the lines of those items:
//   every other line keeps its bytes and its place (blank lines are dropped), and the goals
//   read afterwards are the ones asked for;
// - nothing crashes or reaches undefined behaviour (built with the sanitizers).
#include "FuzzSupport.h"

#include "store/Cp932.h"
#include "store/DiaryStore.h"
#include "store/FieldLine.h"
#include "store/GoalFile.h"
#include "store/Numbers.h"
#include "store/StoreText.h"

#include <cmath>

using Fuzz::check;

namespace {

// A line of the file as the reader takes it: blank, a goal, or neither.
struct Line
{
    QByteArray raw;
    bool blank = false;
    bool isGoal = false;
    GoalLine goal;
};

QList<Line> linesOf(const QByteArray& bytes)
{
    QList<Line> lines;
    for (const QByteArray& raw : StoreText::splitLines(bytes)) {
        Line line;
        line.raw = raw;
        QString text;
        if (Cp932::decode(raw, text)) {
            line.blank = FieldLine::split(text).isEmpty();
            line.isGoal = GoalFile::parseLine(text, line.goal, line.blank);
        }
        lines.append(line);
    }
    return lines;
}

// What a rewrite of the file holds: each line that is not blank, its bytes, or the line
// `change` makes of a goal's; `change` gives an empty line to drop one.
QByteArray rewritten(const QList<Line>& lines, const std::function<QByteArray(const Line&)>& change)
{
    QList<QByteArray> out;
    for (const Line& line : lines) {
        if (line.blank)
            continue;
        const QByteArray raw = line.isGoal ? change(line) : line.raw;
        if (!raw.isEmpty())
            out.append(raw);
    }
    return StoreText::joinLines(out);
}

QByteArray encoded(const GoalLine& goal)
{
    QByteArray line;
    check(GoalFile::encodeLine(goal, line).isEmpty(), "a goal of a storable item encodes");
    return line;
}

bool anyBlank(const QList<Line>& lines)
{
    for (const Line& line : lines)
        if (line.blank)
            return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::FreshStore fresh;
    DiaryStore& store = fresh.store;
    const GoalFile goals(store);
    const QString path = store.filePath(GoalFile::FileName);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    Fuzz::put(path, input);

    const ReadResult<GoalList> read = goals.read();
    check(read.ok(), "a regular file reads");
    const GoalList& list = read.value;
    const QList<Line> lines = linesOf(input);
    qsizetype goalAt = 0, badAt = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isGoal) {
            check(goalAt < list.goals.size() && list.goals[goalAt].item == lines[i].goal.item &&
                      list.goals[goalAt].goal == lines[i].goal.goal,
                  "a goal line is read as its goal, in order");
            ++goalAt;
        } else if (!lines[i].blank) {
            check(badAt < list.badLines.size() && list.badLines[badAt].lineNumber == i + 1,
                  "a line that is no goal is told with its number");
            ++badAt;
        }
    }
    check(goalAt == list.goals.size() && badAt == list.badLines.size(), "every line is counted");

    for (const GoalLine& line : list.goals) {
        const Goal& goal = line.goal;
        check(!line.item.isEmpty(), "a goal has an item");
        check(goal.weekDays >= 0 && goal.weekDays <= 7, "a goal's days are 1 to 7, or none");
        check(!goal.dayTotal || (std::isfinite(*goal.dayTotal) && *goal.dayTotal > 0.0f &&
                                 *goal.dayTotal <= Numbers::MaxCount),
              "a goal's day total is above 0 and within bounds");
        bool blank = false;
        GoalLine first;
        for (const GoalLine& other : list.goals)
            if (other.item == line.item) {
                first = other;
                break;
            }
        check(list.of(line.item) == first.goal, "an item's first line is its goal");
        QByteArray raw;
        if (!GoalFile::encodeLine(line, raw).isEmpty())
            continue; // an item no writer takes (a quote in it): never written
        QString text;
        GoalLine again;
        check(Cp932::decode(raw, text) && GoalFile::parseLine(text, again, blank) &&
                  again.item == line.item && again.goal == goal,
              "a goal written as a line reads back the same");
    }

    // A goal set for an item: its first line takes it and its other lines go, or a line is
    // added at the end.
    const QString item = QStringLiteral("目標の試し");
    const Goal goal{3, 50.5f};
    const bool held = list.of(item) == goal;
    bool itemThere = false;
    for (const GoalLine& line : list.goals)
        itemThere = itemThere || line.item == item;
    check(goals.setGoal(item, list.of(item), goal).ok(), "a goal is set");
    if (!held) {
        bool first = true;
        QByteArray expected = rewritten(lines, [&](const Line& line) {
            if (line.goal.item != item)
                return line.raw;
            const bool keep = first;
            first = false;
            return keep ? encoded({item, goal}) : QByteArray();
        });
        if (!itemThere)
            expected = StoreText::withLine(expected, encoded({item, goal}));
        check(Fuzz::readBack(path) == expected, "setting a goal keeps every other line");
        const ReadResult<GoalList> after = goals.read();
        check(after.value.of(item) == goal, "the goal set is read back");
        for (const GoalLine& line : list.goals)
            if (line.item != item)
                check(after.value.of(line.item) == list.of(line.item),
                      "setting a goal leaves the other items' goals");
    }

    if (list.goals.isEmpty())
        return 0;
    const QString oldName = list.goals[0].item;
    const QString newName = oldName == QStringLiteral("改名した項目")
                                ? QStringLiteral("別の名前")
                                : QStringLiteral("改名した項目");

    // A rename: the item's lines are written anew with the new name, the others stay.
    Fuzz::put(path, input);
    check(goals.renameItem(oldName, newName).ok(), "an item is renamed");
    check(Fuzz::readBack(path) == rewritten(lines,
                                            [&](const Line& line) {
                                                return line.goal.item == oldName
                                                           ? encoded({newName, line.goal.goal})
                                                           : line.raw;
                                            }),
          "a rename keeps every other line");

    // Items dropped: their lines go, every other line stays.
    Fuzz::put(path, input);
    check(goals.keepOnly({oldName}).ok(), "items are dropped");
    bool drops = anyBlank(lines);
    for (const GoalLine& line : list.goals)
        drops = drops || line.item != oldName;
    const QByteArray expected = rewritten(lines, [&](const Line& line) {
        return line.goal.item == oldName ? line.raw : QByteArray();
    });
    check(Fuzz::readBack(path) == (drops ? expected : input),
          "dropping items keeps every other line");
    return 0;
}
