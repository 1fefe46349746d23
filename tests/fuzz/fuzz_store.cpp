// libFuzzer target over the store's readers and writers. The input is the content of
// "データ.txt" (and, read as such, of "メニュー.txt"). Checked for every input:
// - every line that is not blank is a record or a bad line carrying its exact bytes;
// - append, add, insert, item rename and rewrite keep every other line (bad lines byte for
//   byte), and what they write reads back;
// - insert puts the record after the records of earlier days and of its own day with a time
//   not later than its own, before any later one; add (the window's save) after every record
//   of its day, or at the end when no later day is last (the added record takes the date of
//   the file's middle record and the time of its first where it can, so that days and times
//   meet);
// - nothing crashes, leaks memory out of bounds or reaches undefined behaviour (the target is
//   built with AddressSanitizer and UndefinedBehaviorSanitizer, float-cast-overflow included).
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/FieldLine.h"
#include "store/MenuFile.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RecordWriter.h"
#include "store/StoreText.h"

#include "FuzzSupport.h"

#include <cmath>

using Fuzz::check;
using Fuzz::put;
using Fuzz::readBack;

namespace {

bool isBlank(const QByteArray& raw)
{
    QString text;
    if (!Cp932::decode(raw, text))
        return false;
    for (const QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    return true;
}

// The lines of the content that hold something, as the readers see them.
QList<QByteArray> filledLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray& line : StoreText::splitLines(bytes))
        if (!isBlank(line))
            lines.append(line);
    return lines;
}

// The reading rule of a record line, written out plainly as the oracle the store's one reader
// is checked against: decoded from CP932, split into six fields, the fourth a count.
bool referenceRecord(const QByteArray& raw, DiaryRecord& record)
{
    QString text;
    if (!Cp932::decode(raw, text))
        return false;
    const QStringList fields = FieldLine::split(text);
    float count = 0.0f;
    if (fields.size() != 6 || !Numbers::parseCount(fields[3], count) ||
        std::fabs(double(count)) > Numbers::MaxCount)
        return false;
    record = {fields[0], fields[1], fields[2], count, fields[4], fields[5]};
    return true;
}

// Where the reference puts a record among the lines (its index before it): before the first
// record of a later day; timed, right before the record that follows the last one of an
// earlier day or of its day with a time not later than its own; else right before that later
// day's record.
qsizetype referencePlace(const QList<QByteArray>& lines, const DiaryRecord& added, bool timed)
{
    qsizetype bound = lines.size();
    DiaryRecord r;
    for (qsizetype i = 0; i < lines.size() && bound == lines.size(); ++i)
        if (referenceRecord(lines[i], r) && r.date > added.date)
            bound = i;
    qsizetype after = -1;
    for (qsizetype i = 0; i < bound; ++i)
        if (referenceRecord(lines[i], r) && (!timed || r.date < added.date || r.time <= added.time))
            after = i;
    for (qsizetype i = after + 1; i < bound; ++i)
        if (referenceRecord(lines[i], r))
            return i;
    return bound;
}

// The reference's place of a record the window saves: after its day's records when the file's
// last record is of a later day, else at the end.
qsizetype referenceSavePlace(const QList<QByteArray>& lines, const DiaryRecord& added)
{
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        DiaryRecord r;
        if (referenceRecord(lines[i], r))
            return r.date > added.date ? referencePlace(lines, added, false) : lines.size();
    }
    return lines.size();
}

// The bad lines of the content, in order.
QList<QByteArray> badRaws(const QList<QByteArray>& lines)
{
    QList<QByteArray> bad;
    for (const QByteArray& line : lines) {
        DiaryRecord r;
        if (!referenceRecord(line, r))
            bad.append(line);
    }
    return bad;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fuzz::NoSync calls;
    const QDir dir(Fuzz::freshFolder());
    DiaryStore folder(dir.path());
    folder.setSystemCalls(&calls);
    const QString path = dir.filePath(DiaryFiles::Data);
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    put(path, input);

    const RecordFile file(folder);
    const ReadResult<RecordList> read = file.readAll();
    check(read.ok(), "a regular file reads");
    const QList<QByteArray> lines = filledLines(input);
    const RecordList& list = read.value;
    check(list.records.size() + list.badLines.size() == lines.size(), "every line is counted");
    int records = 0;
    qsizetype bad = 0;
    for (const QByteArray& line : lines) {
        DiaryRecord r;
        if (referenceRecord(line, r)) {
            check(list.records[records] == r, "the record read is the line's record");
            ++records;
        } else {
            check(bad < list.badLines.size() && list.badLines[bad].raw == line,
                  "a bad line keeps its exact bytes");
            check(list.badLines[bad].recordsBefore == records, "a bad line knows its place");
            ++bad;
        }
    }

    DiaryRecord added{QStringLiteral("2004/10/24"),
                      QStringLiteral("07:00:00"),
                      QStringLiteral("腹筋"),
                      1.5f,
                      QString(),
                      QString()};
    QByteArray addedLine;
    if (!list.records.isEmpty()) {
        const DiaryRecord& middle = list.records[list.records.size() / 2];
        DiaryRecord there = added;
        there.date = middle.date;
        there.time = list.records.first().time;
        if (RecordWriter::line(there, addedLine).ok())
            added = there;
    }
    check(RecordWriter::line(added, addedLine).ok(), "the added record encodes");

    // Append: the old bytes, a line end where one was missing (a last CR gets its LF), the new
    // line.
    check(file.append(added).ok(), "append succeeds");
    QByteArray expected = input;
    if (!expected.isEmpty() && !expected.endsWith('\n'))
        expected += expected.endsWith('\r') ? "\n" : "\r\n";
    check(readBack(path) == expected + addedLine + "\r\n", "append keeps every byte");

    // Insert and add: the other lines stay in order, the new one is there once, at its place.
    for (int op = 0; op < 2; ++op) {
        put(path, input);
        check((op == 0 ? file.insertInDateOrder(added) : file.add(added)).ok(), "insert succeeds");
        QList<QByteArray> expectedLines = lines;
        expectedLines.insert(op == 0 ? referencePlace(lines, added, true)
                                     : referenceSavePlace(lines, added),
                             addedLine);
        check(filledLines(readBack(path)) == expectedLines,
              op == 0 ? "insert keeps every other line and puts the record by its time"
                      : "add keeps every other line and puts the record after its day");
    }

    // Item rename: the lines that are not renamed records keep their bytes.
    put(path, input);
    const QString oldName = list.records.isEmpty() ? QStringLiteral("x") : list.records[0].item;
    const WriteStatus renamed = file.renameItem(oldName, QStringLiteral("改名"));
    if (renamed.ok()) {
        const QList<QByteArray> after = filledLines(readBack(path));
        check(after.size() == lines.size(), "rename keeps the number of lines");
        for (qsizetype i = 0; i < lines.size(); ++i) {
            DiaryRecord r;
            if (!referenceRecord(lines[i], r) || r.item != oldName)
                check(after[i] == lines[i], "rename keeps the other lines");
        }
    }

    // Rewrite from the records read: the same records read back, every bad line kept.
    put(path, input);
    (void)file.readAll();
    const WriteStatus rewritten = file.rewriteAll(list.records);
    if (rewritten.ok()) {
        const ReadResult<RecordList> again = file.readAll();
        check(again.value.records == list.records, "rewrite keeps the records");
        check(badRaws(filledLines(readBack(path))) == badRaws(lines), "rewrite keeps bad lines");
    }

    // The same bytes as a menu: read, and an added item comes back last.
    const QString menuPath = dir.filePath(DiaryFiles::Menu);
    put(menuPath, input);
    const MenuFile menu(folder);
    const ReadResult<QStringList> items = menu.read();
    check(items.ok(), "the menu reads");
    if (menu.append(QStringLiteral("腹筋")).ok()) {
        const ReadResult<QStringList> more = menu.read();
        check(!more.value.isEmpty() && more.value.last() == QStringLiteral("腹筋"),
              "an added item comes last");
    }
    return 0;
}
