// libFuzzer target over the CSV reader (CsvImport::parse). The input is the content of a CSV
// file. Checked for every input:
// - a file that cannot be read as records gives none;
// - every record read is one the diary can hold: a real date as yyyy/mm/dd, a real time as
//   HH:MM:SS, an item, a count within bounds, and the record writer takes it;
// - the bad rows are told in line order, on lines the file has;
// - the records read, written out as the program's own export and read again, are the same
//   records, with no bad row;
// - nothing crashes or reaches undefined behaviour (built with the sanitizers).
#include "FuzzSupport.h"

#include "store/CsvExport.h"
#include "store/CsvImport.h"
#include "store/Numbers.h"
#include "store/RecordWriter.h"

#include <QDate>
#include <QTime>

#include <cmath>

using Fuzz::check;

namespace {

bool isDiaryDate(const QString& date)
{
    return date.size() == 10 && QDate::fromString(date, QStringLiteral("yyyy/MM/dd")).isValid();
}

bool isDiaryTime(const QString& time)
{
    return time.size() == 8 && QTime::fromString(time, QStringLiteral("HH:mm:ss")).isValid();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const CsvImport::Parsed parsed = CsvImport::parse(input, 1);
    // Read in stretches side by side, whatever the bytes, the file reads as one reader reads it.
    const CsvImport::Parsed inStretches = CsvImport::parse(input, 3);
    check(inStretches.records == parsed.records && inStretches.error == parsed.error &&
              inStretches.badRowCount == parsed.badRowCount &&
              inStretches.encoding == parsed.encoding,
          "stretches read what one reader reads");
    for (qsizetype i = 0; i < parsed.badRows.size(); ++i)
        check(inStretches.badRows[i].line == parsed.badRows[i].line &&
                  inStretches.badRows[i].reason == parsed.badRows[i].reason,
              "stretches tell the bad rows one reader tells");
    if (!parsed.ok()) {
        check(parsed.records.isEmpty(), "a file read as no records gives none");
        return 0;
    }

    for (const DiaryRecord& r : parsed.records) {
        check(isDiaryDate(r.date), "a record's date is a real yyyy/mm/dd");
        check(isDiaryTime(r.time), "a record's time is a real HH:MM:SS");
        check(!r.item.trimmed().isEmpty(), "a record has an item");
        check(std::isfinite(r.count) && std::fabs(double(r.count)) <= Numbers::MaxCount,
              "a record's count is within bounds");
        QByteArray line;
        check(RecordWriter::line(r, line).ok(), "the record writer takes every record read");
    }

    const qsizetype lines = input.count('\n') + input.count('\r') + 1;
    int last = 1;
    for (const CsvImport::BadRow& bad : parsed.badRows) {
        check(bad.line >= last && bad.line <= lines, "bad rows are told in order, on real lines");
        check(!bad.reason.isEmpty(), "a bad row says why");
        last = bad.line;
    }

    const CsvImport::Parsed again = CsvImport::parse(CsvExport::csv(parsed.records));
    check(again.ok() && again.badRows.isEmpty(), "the export of the records read reads whole");
    check(again.records == parsed.records, "the export of the records read reads back the same");
    return 0;
}
