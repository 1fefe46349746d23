/*
 * Keeps rest days as lines of a text file, either a span of dates or a set of weekdays, each for
 * one item or, with an empty item, for all items. Every change runs inside a FileUpdate callback:
 * the snapshot's bytes are split into lines, parsed into RestLine values and passed one at a time
 * to a small function that returns their replacement. rewriteLines joins the results and carries
 * over the original bytes of lines that stay the same or cannot be read. The callbacks set `skip`
 * when the file needs no write.
 */
#include "RestFile.h"

#include "Cp932.h"
#include "DiaryStore.h"
#include "FieldLine.h"
#include "FileUpdate.h"
#include "SafeWrite.h"
#include "StoreText.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>

const QString RestFile::FileName = QStringLiteral("休み.txt");
const QString RestFile::WeeklyLabel = QStringLiteral("毎週");

namespace {

// Names the field in refusals; it is not part of a line in the file.
const QString ItemLabel = QStringLiteral("項目");
// Sunday is index 0, which matches dayOfWeek() % 7 in isRestDay.
const QString DayNames = QStringLiteral("日月火水木金土");

// One line that is a rest day: a span or a weekly rest.
struct RestLine
{
    bool weekly = false;
    RestSpan span;     // when not weekly
    WeeklyRest repeat; // when weekly

    // Reads the item of whichever half is in use, so callers can match by item without asking for
    // the kind of line.
    const QString& item() const { return weekly ? repeat.item : span.item; }
    void setItem(const QString& item) { (weekly ? repeat.item : span.item) = item; }
    // Compares both halves, the unused one too. That works because a RestLine is filled from a
    // fresh one, which leaves the unused half at its defaults.
    bool operator==(const RestLine&) const = default;
};

// Has three outcomes: true for a rest line, false with `blank` set for an empty line, and false
// with `blank` clear for a line it does not understand. rewriteLines depends on the difference, as
// it drops the second kind and keeps the third. After false, `line` may be half filled and must
// not be used.
bool parseLine(const QString& text, RestLine& line, bool& blank)
{
    const QStringList fields = FieldLine::split(text);
    blank = fields.isEmpty();
    if (blank || fields.size() > 3)
        return false;
    line = RestLine();
    if (fields[0] == RestFile::WeeklyLabel) {
        line.weekly = true;
        // value() gives an empty string for a field that is not there, so a line without an item
        // applies to all items.
        line.repeat.item = fields.value(2);
        return RestFile::parseWeekdays(fields.value(1), line.repeat.days);
    }
    line.span.first = RestFile::parseDate(fields[0]);
    // A missing or empty second date means a single day: "2024/05/03" alone gives a span from that
    // day to itself. A second date that is present but unreadable makes the whole line bad.
    line.span.last = fields.value(1).isEmpty() ? line.span.first : RestFile::parseDate(fields[1]);
    line.span.item = fields.value(2);
    return line.span.first.isValid() && line.span.last.isValid() &&
           line.span.first <= line.span.last;
}

// Returns the reason for a refusal, or an empty string when `bytes` holds the encoded line.
QString encodeLine(const RestLine& line, QByteArray& bytes)
{
    if (const QString reason = FieldLine::storableRefusal(line.item()); !reason.isEmpty())
        return ItemLabel + QStringLiteral("に") + reason;
    if (line.weekly)
        return StoreText::encodeFields({{QString(), RestFile::WeeklyLabel},
                                        {QString(), RestFile::weekdaysText(line.repeat.days)},
                                        {ItemLabel, line.repeat.item}},
                                       bytes);
    return StoreText::encodeFields({{QString(), RestFile::dateText(line.span.first)},
                                    {QString(), RestFile::dateText(line.span.last)},
                                    {ItemLabel, line.span.item}},
                                   bytes);
}

// The rest lines of the file's bytes, bad and blank lines left out.
QVector<RestLine> restLines(const QByteArray& bytes)
{
    QVector<RestLine> lines;
    for (const QByteArray& raw : StoreText::splitLines(bytes)) {
        QString text;
        RestLine line;
        bool blank = false;
        if (Cp932::decode(raw, text) && parseLine(text, line, blank))
            lines.append(line);
    }
    return lines;
}

// The rest lines of the file as it is, each handed to `change`, which returns the lines that
// take its place: itself, others, or none. Other lines keep their bytes. `changed` tells
// whether anything differs.
using LineChange = std::function<QVector<RestLine>(const RestLine& line)>;

// Works through the file in order, so replacements stand where their line stood. On a refusal
// `content` is not assigned, though `changed` may be true already.
WriteStatus rewriteLines(const QByteArray& bytes, const QString& path, const LineChange& change,
                         QByteArray& content, bool& changed)
{
    QList<QByteArray> lines;
    changed = false;
    for (const QByteArray& raw : StoreText::splitLines(bytes)) {
        QString text;
        RestLine line;
        bool blank = false;
        // When decoding fails parseLine is not run and `blank` stays false, so a line that is not
        // valid CP932 is kept byte for byte.
        if (!Cp932::decode(raw, text) || !parseLine(text, line, blank)) {
            if (blank)
                changed = true; // dropped
            else
                lines.append(raw);
            continue;
        }
        const QVector<RestLine> replacement = change(line);
        // An equal replacement keeps the raw bytes, so a hand-written "2024/5/3" is not
        // reformatted just because another line changed.
        if (replacement.size() == 1 && replacement.first() == line) {
            lines.append(raw);
            continue;
        }
        changed = true;
        for (const RestLine& now : replacement) {
            QByteArray encoded;
            if (const QString reason = encodeLine(now, encoded); !reason.isEmpty())
                return WriteStatus::failure(StoreText::refused(path, reason));
            lines.append(encoded);
        }
    }
    content = StoreText::joinLines(lines);
    return WriteStatus::success();
}

// The content with one more line, or the refusal.
WriteStatus appendLine(const QString& path, const RestLine& line, QByteArray& content)
{
    QByteArray encoded;
    if (const QString reason = encodeLine(line, encoded); !reason.isEmpty())
        return WriteStatus::failure(StoreText::refused(path, reason));
    content = StoreText::withLine(content, encoded);
    return WriteStatus::success();
}

// The item must match exactly: an empty item finds the spans for all items and not those of a
// single one.
bool isSpanOf(const RestLine& line, const QString& item)
{
    return !line.weekly && line.span.item == item;
}

} // namespace

// The first line for the item decides, and setWeekly takes its `held` days by the same rule.
// Without a line no day is set.
WeekdaySet RestList::weeklyOf(const QString& item) const
{
    for (const WeeklyRest& w : weekly)
        if (w.item == item)
            return w.days;
    return WeekdaySet{};
}

bool RestList::isRestDay(const QDate& day, const QString& item) const
{
    // A span without an item covers every item, so it counts whichever one is asked about.
    for (const RestSpan& span : spans)
        if ((span.item.isEmpty() || span.item == item) && span.contains(day))
            return true;
    // Qt numbers the days 1 for Monday to 7 for Sunday; the remainder turns Sunday into 0 and
    // leaves Saturday at 6.
    const int weekday = day.dayOfWeek() % 7;
    if (weeklyOf(QString())[weekday])
        return true;
    // For an empty item the line above has given the answer already.
    return !item.isEmpty() && weeklyOf(item)[weekday];
}

RestFile::RestFile(DiaryStore& store) : m_store(&store) {}

QString RestFile::path() const
{
    return m_store->filePath(FileName);
}

QDate RestFile::parseDate(const QString& text)
{
    // One-digit months and days are accepted, so "2024/5/3" reads the same as "2024/05/03".
    static const QRegularExpression form(QStringLiteral("^(\\d{4})/(\\d{1,2})/(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    const int year = m.captured(1).toInt();
    if (year < 1)
        return QDate();
    // A date that does not exist, such as 2023/2/30, gives an invalid QDate, which parseLine tests
    // for.
    return QDate(year, m.captured(2).toInt(), m.captured(3).toInt());
}

QString RestFile::dateText(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

QString RestFile::weekdaysText(const WeekdaySet& days)
{
    QString text;
    for (int d = 0; d < 7; ++d)
        if (days[d])
            text += DayNames[d];
    return text;
}

// Strict, unlike the reminder's reading of days: an unknown letter or one given twice, as in "日日",
// refuses the text, and so does an empty one. `days` is cleared first and after a refusal may hold
// the letters read so far.
bool RestFile::parseWeekdays(const QString& text, WeekdaySet& days)
{
    days = WeekdaySet{};
    const QString letters = text.trimmed();
    if (letters.isEmpty())
        return false;
    for (const QChar c : letters) {
        const qsizetype d = DayNames.indexOf(c);
        if (d < 0 || days[d])
            return false;
        days[d] = true;
    }
    return true;
}

// A single day is shown as one date, a longer span as "2024/05/03〜2024/05/05". parseDate does not
// read the joined form; the file holds the two dates as separate fields.
QString RestFile::spanText(const QDate& first, const QDate& last)
{
    return first == last ? dateText(first)
                         : dateText(first) + QStringLiteral("〜") + dateText(last);
}

ReadResult<RestList> RestFile::read() const
{
    // Spans and weekly rests go to separate lists, each in the file's order; weeklyOf relies on
    // that order when an item has several lines.
    return StoreText::readList<RestList>(*m_store, path(),
                                         [](RestList& list, const QString& text, bool& blank) {
                                             RestLine line;
                                             if (!parseLine(text, line, blank))
                                                 return false;
                                             if (line.weekly)
                                                 list.weekly.append(line.repeat);
                                             else
                                                 list.spans.append(line.span);
                                             return true;
                                         });
}

// Adds a span and folds into it the spans of the same item that overlap or adjoin it, so that one
// line remains. Expects `first` not to be after `last`, as parseLine accepts no other span. Weekly
// lines and the spans of other items are left alone.
WriteStatus RestFile::mark(const QDate& first, const QDate& last, const QString& item,
                           bool* changed) const
{
    // Cleared first, so that it reads false after a refusal or when there was nothing to do.
    if (changed)
        *changed = false;
    const QString target = path();
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            const QVector<RestLine> lines = restLines(current.bytes);
            RestSpan joined{first, last, item};
            // One existing span has to cover the whole range for this shortcut.
            for (const RestLine& line : lines)
                if (isSpanOf(line, item) && line.span.first <= first && last <= line.span.last) {
                    skip = true; // every day rests already
                    return WriteStatus::success();
                }
            // Spans that overlap or touch it join it, and through them the ones they touch.
            const auto touches = [&](const RestSpan& span) {
                // The extra day joins neighbours too: a line for 05/01 to 05/03 and a new 05/04 to
                // 05/06 touch, because 05/04 is not after 05/03 plus one, and become 05/01 to
                // 05/06.
                return span.first <= joined.last.addDays(1) && joined.first <= span.last.addDays(1);
            };
            for (bool grew = true; grew;) {
                grew = false;
                for (const RestLine& line : lines) {
                    if (!isSpanOf(line, item) || !touches(line.span))
                        continue;
                    const RestSpan before = joined;
                    joined.first = std::min(joined.first, line.span.first);
                    joined.last = std::max(joined.last, line.span.last);
                    // Asks whether the span really grew: lines already inside it keep touching it,
                    // and counting them would keep the loop running for ever.
                    grew = grew || !(joined == before);
                }
            }
            RestLine merged;
            merged.span = joined;
            bool placed = false;
            bool rewritten = false;
            // `touches` now sees the final span, so it picks exactly the lines that were joined.
            // The first of them gives its place to the merged line and the others go.
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](const RestLine& line) -> QVector<RestLine> {
                    if (!isSpanOf(line, item) || !touches(line.span))
                        return {line};
                    if (placed)
                        return {};
                    placed = true;
                    return {merged};
                },
                content, rewritten);
            if (!status.ok())
                return status;
            // No line touched the new span, so it goes in as a line of its own.
            if (!placed)
                if (WriteStatus added = appendLine(target, merged, content); !added.ok())
                    return added;
            if (changed)
                *changed = true;
            return WriteStatus::success();
        });
}

// Takes the range out of the item's spans, which can shorten, split or remove them. Clearing 05/04
// to 05/06 from 05/01 to 05/10 leaves 05/01 to 05/03 and 05/07 to 05/10. A day that rests by a
// weekly line, or by a span for all items when one item is given, goes on resting.
WriteStatus RestFile::clear(const QDate& first, const QDate& last, const QString& item,
                            bool* changed) const
{
    if (changed)
        *changed = false;
    const QString target = path();
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            bool cut = false;
            bool rewritten = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](const RestLine& line) -> QVector<RestLine> {
                    // A real overlap is needed here, without the extra day that mark allows for
                    // neighbours.
                    if (!isSpanOf(line, item) || line.span.last < first || last < line.span.first)
                        return {line};
                    cut = true;
                    QVector<RestLine> pieces;
                    if (line.span.first < first) {
                        RestLine before = line;
                        before.span.last = first.addDays(-1);
                        pieces.append(before);
                    }
                    if (last < line.span.last) {
                        RestLine after = line;
                        after.span.first = last.addDays(1);
                        pieces.append(after);
                    }
                    // Empty when the range covers the whole span, which removes the line.
                    return pieces;
                },
                content, rewritten);
            // Goes by `cut` and not by `rewritten`, which is also true when just a blank line was
            // dropped.
            skip = !current.exists || !cut;
            if (changed)
                *changed = cut;
            return status;
        });
}

// Sets the item's weekdays, where an empty set removes its weekly lines. `shown`, when given,
// holds the days the caller started from: if the file holds others by now, the call ends in a
// conflict and does not overwrite them.
WriteStatus RestFile::setWeekly(const QString& item, const WeekdaySet& days,
                                const WeekdaySet* shown, bool* changed) const
{
    if (changed)
        *changed = false;
    const bool none = days == WeekdaySet{};
    RestLine wanted;
    wanted.weekly = true;
    wanted.repeat = {item, days};
    QByteArray probe;
    // Tries the encoding before the file is touched. With no days nothing will be encoded, so a
    // refusal does not stop the removal of lines.
    if (const QString reason = encodeLine(wanted, probe); !none && !reason.isEmpty())
        return WriteStatus::failure(StoreText::refused(path(), reason));
    const QString target = path();
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            // Stays empty when the item has no line, so `shown` must then be empty as well to
            // avoid a conflict.
            WeekdaySet held{};
            bool found = false;
            bool written = false;
            bool rewritten = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](const RestLine& line) -> QVector<RestLine> {
                    if (!line.weekly || line.repeat.item != item)
                        return {line};
                    if (!found) {
                        held = line.repeat.days;
                        found = true;
                    }
                    if (written || none)
                        return {}; // one line per item
                    written = true;
                    return {wanted};
                },
                content, rewritten);
            if (!status.ok())
                return status;
            // Can be checked only after the pass, which is what finds `held`; the content built so
            // far is given up.
            if (shown && held != *shown)
                return WriteStatus::conflicted(StoreText::changedOutside(target));
            const bool append = !written && !none;
            if (append)
                if (WriteStatus added = appendLine(target, wanted, content); !added.ok())
                    return added;
            // `rewritten` also covers dropped duplicates and blank lines, so the file may be
            // written while `changed` reports false because the days are the same.
            skip = !rewritten && !append;
            if (changed)
                *changed = held != days;
            return WriteStatus::success();
        });
}

// Renames the item in spans and weekly lines alike; the dates, the weekdays and the order of lines
// stay.
WriteStatus RestFile::renameItem(const QString& oldName, const QString& newName) const
{
    const QString target = path();
    // Checked up front, so a name that cannot be stored is refused even when no line holds the old
    // one.
    if (const QString reason = FieldLine::storableRefusal(newName); !reason.isEmpty())
        return WriteStatus::failure(
            StoreText::refused(target, ItemLabel + QStringLiteral("に") + reason));
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            bool changed = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](const RestLine& line) -> QVector<RestLine> {
                    // An empty old name matches nothing: lines without an item stand for all items
                    // and must not become those of one.
                    if (oldName.isEmpty() || line.item() != oldName)
                        return {line};
                    RestLine renamed = line;
                    renamed.setItem(newName);
                    return {renamed};
                },
                content, changed);
            skip = !current.exists || !changed;
            return status;
        });
}

// Drops the spans and weekly rests of items that are not in the list. Lines for all items stay,
// and so do lines that cannot be read, since rewriteLines does not offer them to the function.
WriteStatus RestFile::keepOnly(const QStringList& items) const
{
    const QString target = path();
    return FileUpdate::update(
        *m_store, FileName, target, FileUpdate::Backup::BeforeChange, FileUpdate::Basis::Current,
        [&](const SafeWrite::Snapshot& current, QByteArray& content, bool& skip) {
            bool changed = false;
            const WriteStatus status = rewriteLines(
                current.bytes, target,
                [&](const RestLine& line) -> QVector<RestLine> {
                    if (line.item().isEmpty() || items.contains(line.item()))
                        return {line};
                    return {};
                },
                content, changed);
            // Without a file, or with no line dropped, nothing needs writing.
            skip = !current.exists || !changed;
            return status;
        });
}
