#include "RecordMerge.h"

#include "RecordParser.h"
#include "SharedBytes.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

struct Key
{
    const DiaryRecord* record;
    bool operator==(const Key& other) const { return *record == *other.record; }
};

size_t qHash(const Key& key, size_t seed = 0)
{
    const DiaryRecord& r = *key.record;
    return qHashMulti(seed, r.date, r.time, r.item, r.count, r.note, r.spare);
}

// The first offset where the two differ, backed off to the start of a line of both.
qsizetype sharedStart(const QByteArray& a, const QByteArray& b)
{
    const char* x = a.constData();
    qsizetype p = SharedBytes::atStart(x, b.constData(), std::min(a.size(), b.size()));
    if (p == a.size() && p == b.size())
        return p;
    while (p > 0 && x[p - 1] != '\n')
        --p;
    return p;
}

// The length of the lines both share at their end, after `start`.
qsizetype sharedEnd(const QByteArray& a, const QByteArray& b, qsizetype start)
{
    qsizetype s = SharedBytes::atEnd(a.constData(), a.size(), b.constData(), b.size(),
                                     std::min(a.size(), b.size()) - start);
    auto lineStart = [&](const QByteArray& bytes, qsizetype at) {
        return at == start || bytes.at(at - 1) == '\n';
    };
    while (s > 0 && !(lineStart(a, a.size() - s) && lineStart(b, b.size() - s)))
        --s;
    return s;
}

} // namespace

namespace RecordMerge {

QVector<qsizetype> missingAt(const QVector<DiaryRecord>& base, const QVector<DiaryRecord>& other)
{
    QVector<qsizetype> out;
    out.reserve(other.size());
    if (base.isEmpty()) {
        // Into an empty diary every record is new: no table of what is held.
        for (qsizetype i = 0; i < other.size(); ++i)
            out.append(i);
        return out;
    }
    QHash<Key, int> held;
    held.reserve(base.size());
    for (const DiaryRecord& r : base)
        ++held[Key{&r}];
    for (qsizetype i = 0; i < other.size(); ++i) {
        auto found = held.find(Key{&other[i]});
        if (found != held.end() && *found > 0)
            --*found;
        else
            out.append(i);
    }
    return out;
}

QVector<DiaryRecord> missing(const QVector<DiaryRecord>& base, const QVector<DiaryRecord>& other)
{
    QVector<DiaryRecord> out;
    for (const qsizetype i : missingAt(base, other))
        out.append(other[i]);
    return out;
}

QVector<DiaryRecord> keepChosen(const QVector<DiaryRecord>& records,
                                const QVector<DiaryRecord>& chosen)
{
    QHash<Key, int> wanted;
    for (const DiaryRecord& r : chosen)
        ++wanted[Key{&r}];
    QVector<DiaryRecord> out;
    for (const DiaryRecord& r : records) {
        auto found = wanted.find(Key{&r});
        if (found != wanted.end() && *found > 0) {
            --*found;
            out.append(r);
        }
    }
    return out;
}

QStringList missingItems(const QStringList& base, const QStringList& other)
{
    QSet<QString> seen(base.begin(), base.end());
    QStringList out;
    for (const QString& item : other) {
        if (seen.contains(item))
            continue;
        seen.insert(item);
        out.append(item);
    }
    return out;
}

Difference difference(const QByteArray& base, const QByteArray& other)
{
    Difference result;
    const qsizetype start = sharedStart(base, other);
    const qsizetype end = sharedEnd(base, other, start);
    const qsizetype baseStop = base.size() - end;
    const qsizetype otherStop = other.size() - end;
    if (start >= baseStop && start >= otherStop)
        return result;
    RecordList ours;
    RecordList theirs;
    RecordParser parser;
    parser.parse(base, start, baseStop, 1, ours);
    parser.parse(other, start, otherStop, 1, theirs);
    // The copy's bad lines are numbered from its first line: the shared lines before them are
    // counted only when there are some.
    if (!theirs.badLines.isEmpty()) {
        const int before = int(std::count(other.constBegin(), other.constBegin() + start, '\n'));
        for (BadLine& bad : theirs.badLines)
            bad.lineNumber += before;
    }
    result.records = missing(ours.records, theirs.records);
    QSet<QByteArray> held;
    for (const BadLine& bad : ours.badLines)
        held.insert(bad.raw);
    for (const BadLine& bad : theirs.badLines)
        if (!held.contains(bad.raw))
            result.badLines.append(bad);
    return result;
}

} // namespace RecordMerge
