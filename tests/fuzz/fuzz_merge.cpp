// libFuzzer target over the merge of a conflict copy of "データ.txt" (CopyMerge::examine and
// apply). The input's first byte picks one of a few small diaries; the rest is the copy's
// content. Checked for every input:
// - the offer holds only records of the copy, and with the diary's records every record of
//   the copy; the copy's lines it names as not records are lines of the copy, byte for byte;
// - the merge of everything keeps every line of the diary byte for byte, in order, and adds
//   exactly the offered records in the writer's form; or, refused, leaves the diary and the
//   copy as they were;
// - the copy then lies whole in the backup folder, and a second merge of it offers nothing;
// - nothing crashes or reaches undefined behaviour (built with the sanitizers).
#include "FuzzSupport.h"

#include "store/CopyMerge.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/LineSpan.h"
#include "store/RecordParser.h"
#include "store/RecordWriter.h"
#include "store/SourceText.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <tuple>

using Fuzz::check;

namespace {

// The diaries a copy is merged into: none yet, a plain one, one with every kind of line (a bad
// line, blank lines, a bare LF, an old writer's form, no line end at the end), one whose day is
// out of time order.
const std::array<QByteArray, 4> Diaries = {
    QByteArray(),
    QByteArray("\"2004/10/23\",\"07:00:00\",\"x\",20,\"\",\"\"\r\n"
               "\"2004/10/24\",\"08:29:08\",\"x\",1.5,\"a\",\"\"\r\n"
               "\"2004/10/24\",\"12:10:20\",\"y\",3,\"\",\"\"\r\n"),
    QByteArray("\"2004/10/23\",\"07:00:00\",\"x\",20,\"\",\"\"\r\n"
               "\r\n"
               "not a record\n"
               "  \r\n"
               "\"2004/10/24\" ,\"21:00:00\",\"y\",10.0,\"b\",\"\"\r\n"
               "\"2004/10/26\",\"06:30:00\",\"x\",40,\"\",\"\""),
    QByteArray("\"2004/10/24\",\"21:00:00\",\"x\",1,\"\",\"\"\r\n"
               "\"2004/10/24\",\"07:00:00\",\"x\",2,\"\",\"\"\r\n"
               "\"2004/10/24\",\"12:00:00\",\"y\",3,\"\",\"\"\r\n"
               "\"2004/10/25\",\"07:00:00\",\"x\",4,\"\",\"\"\r"),
};

// The lines as the store's readers split them, line ends left out.
QList<QByteArray> linesOf(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    for (qsizetype start = 0; start < bytes.size();) {
        const LineSpan line = LineSpan::at(bytes.constData(), start, bytes.size());
        lines.append(bytes.mid(line.start, line.stop - line.start));
        start = line.next;
    }
    return lines;
}

bool before(const DiaryRecord& a, const DiaryRecord& b)
{
    return std::tie(a.date, a.time, a.item, a.count, a.note, a.spare) <
           std::tie(b.date, b.time, b.item, b.count, b.note, b.spare);
}

// True when every record of part is in whole, as many times at least.
bool holds(QVector<DiaryRecord> whole, QVector<DiaryRecord> part)
{
    std::sort(whole.begin(), whole.end(), before);
    std::sort(part.begin(), part.end(), before);
    qsizetype at = 0;
    for (const DiaryRecord& r : std::as_const(part)) {
        while (at < whole.size() && before(whole[at], r))
            ++at;
        if (at == whole.size() || !(whole[at] == r))
            return false;
        ++at;
    }
    return true;
}

bool sameRecords(const QVector<DiaryRecord>& a, const QVector<DiaryRecord>& b)
{
    return a.size() == b.size() && holds(a, b);
}

// True when old's lines stand in now in their order, and the lines now has besides are
// exactly added (in any order).
bool keepsEveryLine(const QList<QByteArray>& old, const QList<QByteArray>& now,
                    QList<QByteArray> added)
{
    qsizetype at = 0;
    for (const QByteArray& line : now) {
        if (at < old.size() && line == old[at])
            ++at;
        else if (!added.removeOne(line))
            return false;
    }
    return at == old.size() && added.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    Fuzz::FreshStore fresh;
    DiaryStore& store = fresh.store;
    const QByteArray diary = Diaries[data[0] % Diaries.size()];
    const QByteArray copy(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString diaryPath = store.filePath(DiaryFiles::Data);
    if (data[0] % Diaries.size() != 0)
        Fuzz::put(diaryPath, diary);
    const QString copyPath =
        store.filePath(QStringLiteral("データ.sync-conflict-20261220-101010-ABCDEFG.txt"));
    Fuzz::put(copyPath, copy);

    const CopyMerge::Offer offer = CopyMerge::examine(store, copyPath, DiaryFiles::Data);
    // A copy in UTF-8 is read as such, one that cannot be the diary's text is refused.
    const SourceText::Converted source = SourceText::toDiaryEncoding(copy, copyPath);
    check(offer.ok() == source.error.isEmpty(), "a regular copy is examined unless refused");
    if (!offer.ok())
        return 0;
    const QVector<DiaryRecord> own = RecordParser().parseAll(diary).records;
    const QVector<DiaryRecord> copied = RecordParser().parseAll(source.bytes).records;
    check(holds(copied, offer.records), "the offer holds only the copy's records");
    check(holds(own + offer.records, copied), "the diary and the offer hold every record of it");
    const QList<QByteArray> copyLines = linesOf(source.bytes);
    for (const BadLine& bad : offer.badLines) {
        check(bad.lineNumber >= 1 && bad.lineNumber <= copyLines.size() &&
                  copyLines[bad.lineNumber - 1] == bad.raw,
              "a line named as no record is the copy's line, byte for byte");
        DiaryRecord r;
        check(RecordParser().parseLine(bad.raw, r) != RecordParser::LineKind::Record,
              "a line named as no record is none");
    }

    const CopyMerge::Outcome outcome =
        CopyMerge::apply(store, offer, CopyMerge::everything(offer), true);
    if (!outcome.status.ok()) {
        check(!outcome.status.error.isEmpty(), "a refused merge says why");
        check(Fuzz::readBack(diaryPath) == diary, "a refused merge leaves the diary as it was");
        check(Fuzz::readBack(copyPath) == copy, "a refused merge leaves the copy where it was");
        return 0;
    }
    check(outcome.records == offer.records.size(), "every offered record is merged");
    const QByteArray merged = Fuzz::readBack(diaryPath);
    QList<QByteArray> written;
    for (const DiaryRecord& r : offer.records) {
        QByteArray line;
        check(RecordWriter::line(r, line).ok(), "a merged record is in the writer's form");
        written.append(line);
    }
    check(keepsEveryLine(linesOf(diary), linesOf(merged), written),
          "the merge keeps every line of the diary and adds the offered records");
    check(sameRecords(RecordParser().parseAll(merged).records, own + offer.records),
          "the diary reads as its records and the offered ones");

    check(!QFile::exists(copyPath), "the merged copy is put away");
    check(Fuzz::readBack(outcome.movedTo) == copy, "the copy lies whole in the backup folder");
    const CopyMerge::Offer again = CopyMerge::examine(store, outcome.movedTo, DiaryFiles::Data);
    check(again.ok() && again.records.isEmpty(), "a second merge of the copy offers nothing");
    return 0;
}
