#include "BackupDiff.h"

#include "Cp932.h"
#include "LineSpan.h"
#include "MenuFile.h"
#include "RecordParser.h"
#include "SharedBytes.h"
#include "StoreText.h"

#include <QByteArrayView>
#include <QHash>

#include <algorithm>

static size_t qHash(const DiaryRecord& r, size_t seed = 0)
{
    return qHashMulti(seed, r.date, r.time, r.item, r.count, r.note, r.spare);
}

namespace {

// Calls each(raw) for every line of the bytes, its line end left out.
template <class Each> void eachLine(const QByteArray& bytes, Each&& each)
{
    const char* data = bytes.constData();
    for (qsizetype start = 0; start < bytes.size();) {
        const LineSpan line = LineSpan::at(data, start, bytes.size());
        each(QByteArrayView(data + line.start, line.stop - line.start));
        start = line.next;
    }
}

// The items of a menu's bytes; none beyond the size a menu may have.
QStringList itemsOf(const QByteArray& bytes)
{
    if (bytes.size() > MenuFile::MaxBytes)
        return {};
    return StoreText::fieldsOf(Cp932::decodeLossy(bytes));
}

} // namespace

namespace BackupDiff {

Records records(const QByteArray& wholeCopy, const QByteArray& wholeCurrent)
{
    // The lines the two share at their start and at their end are the same on both sides:
    // only the lines between are looked at.
    const char* a = wholeCopy.constData();
    const char* b = wholeCurrent.constData();
    const qsizetype shortest = std::min(wholeCopy.size(), wholeCurrent.size());
    qsizetype start = SharedBytes::atStart(a, b, shortest);
    while (start > 0 && a[start - 1] != '\n')
        --start;
    const qsizetype tail =
        SharedBytes::atEnd(a, wholeCopy.size(), b, wholeCurrent.size(), shortest - start);
    qsizetype copyEnd = wholeCopy.size() - tail;
    qsizetype currentEnd = wholeCurrent.size() - tail;
    while (copyEnd < wholeCopy.size() && !((copyEnd == start || a[copyEnd - 1] == '\n') &&
                                           (currentEnd == start || b[currentEnd - 1] == '\n'))) {
        ++copyEnd;
        ++currentEnd;
    }
    const QByteArray copy = QByteArray::fromRawData(a + start, copyEnd - start);
    const QByteArray current = QByteArray::fromRawData(b + start, currentEnd - start);

    // Most lines are the same bytes on both sides: those are matched as bytes, and only the
    // others are read as records and matched by their fields.
    QHash<QByteArrayView, int> inFile;
    inFile.reserve(current.count('\n') + 1);
    eachLine(current, [&](QByteArrayView raw) { ++inFile[raw]; });
    QVector<QByteArrayView> onlyInCopy;
    eachLine(copy, [&](QByteArrayView raw) {
        const auto it = inFile.find(raw);
        if (it != inFile.end() && it.value() > 0)
            --it.value();
        else
            onlyInCopy.append(raw);
    });
    QVector<QByteArrayView> onlyInFile;
    eachLine(current, [&](QByteArrayView raw) {
        const auto it = inFile.find(raw);
        if (it != inFile.end() && it.value() > 0) {
            --it.value();
            onlyInFile.append(raw);
        }
    });

    RecordParser parser;
    auto read = [&](const QVector<QByteArrayView>& lines) {
        QVector<DiaryRecord> records;
        for (QByteArrayView raw : lines) {
            DiaryRecord record;
            if (parser.parseLine(raw, record) == RecordParser::LineKind::Record)
                records.append(record);
        }
        return records;
    };
    Records result{read(onlyInCopy), read(onlyInFile)};
    QHash<DiaryRecord, int> added;
    for (const DiaryRecord& r : std::as_const(result.added))
        ++added[r];
    QHash<DiaryRecord, int> matched;
    result.missing.removeIf([&](const DiaryRecord& r) {
        const auto it = added.find(r);
        if (it == added.end() || it.value() == 0)
            return false;
        --it.value();
        ++matched[r];
        return true;
    });
    result.added.removeIf([&](const DiaryRecord& r) {
        const auto it = matched.find(r);
        if (it == matched.end() || it.value() == 0)
            return false;
        --it.value();
        return true;
    });
    return result;
}

Items menuItems(const QByteArray& copy, const QByteArray& current)
{
    Items result{itemsOf(copy), itemsOf(current)};
    QHash<QString, int> inFile;
    for (const QString& item : std::as_const(result.added))
        ++inFile[item];
    QHash<QString, int> matched;
    result.missing.removeIf([&](const QString& item) {
        const auto it = inFile.find(item);
        if (it == inFile.end() || it.value() == 0)
            return false;
        --it.value();
        ++matched[item];
        return true;
    });
    result.added.removeIf([&](const QString& item) {
        const auto it = matched.find(item);
        if (it == matched.end() || it.value() == 0)
            return false;
        --it.value();
        return true;
    });
    return result;
}

qsizetype recordCount(const QByteArray& bytes)
{
    qsizetype count = 0;
    RecordParser parser;
    DiaryRecord record;
    eachLine(bytes, [&](QByteArrayView raw) {
        if (parser.parseLine(raw, record) == RecordParser::LineKind::Record)
            ++count;
    });
    return count;
}

qsizetype itemCount(const QByteArray& bytes)
{
    return itemsOf(bytes).size();
}

} // namespace BackupDiff
