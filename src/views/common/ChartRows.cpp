#include "views/common/ChartRows.h"
#include "views/common/RecordTexts.h"

#include "store/Numbers.h"
#include "views/common/ItemTallies.h"
#include "views/common/WeekdayTallies.h"
#include "views/common/Weekdays.h"

#include <QHash>
#include <array>

namespace ChartRows {

namespace {

int labelLength(qsizetype rows)
{
    return rows <= 16 ? 2 : 1;
}

} // namespace

QVector<Chart::Row> labelled(const QStringList& labels, const QStringList& values)
{
    const int length = labelLength(labels.size());
    QVector<Chart::Row> rows;
    rows.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        rows.append({labels[i].left(length), values.value(i)});
    return rows;
}

QVector<Chart::Row> ofRecords(const QVector<DiaryRecord>& records)
{
    const int length = labelLength(records.size());
    // A diary has few distinct counts: each is written once and its text shared.
    RecordTexts texts;
    QVector<Chart::Row> rows;
    rows.reserve(records.size());
    for (const DiaryRecord& r : records) {
        rows.append({r.item.left(length), texts.count(r.count)});
    }
    return rows;
}

void showRecords(Chart& chart, const QVector<DiaryRecord>& records)
{
    const int length = labelLength(records.size());
    // Items are few: each label is cut once. Records read from one file share the text of
    // an item, so most are found by its data alone; the texts seen are held, so their data
    // cannot be another text's while they are.
    QStringList labels;
    QHash<QString, int> labelOfItem;
    constexpr size_t Seen = 16;
    std::array<QString, Seen> seenItems;
    std::array<const QChar*, Seen> seenData{};
    std::array<qsizetype, Seen> seenSize{};
    std::array<int, Seen> seenLabel{};
    size_t next = 0;
    QVector<int> labelOf(records.size());
    QVector<double> values(records.size());
    int* labelOut = labelOf.data();
    double* valueOut = values.data();
    for (const DiaryRecord& r : records) {
        const QChar* data = r.item.isNull() ? nullptr : r.item.constData();
        const qsizetype size = r.item.size();
        int label = -1;
        for (size_t s = 0; s < Seen; ++s) {
            if (seenData[s] == data && seenSize[s] == size && data) {
                label = seenLabel[s];
                break;
            }
        }
        if (label < 0) {
            auto found = labelOfItem.constFind(r.item);
            if (found == labelOfItem.constEnd()) {
                labels.append(r.item.left(length));
                found = labelOfItem.insert(r.item, int(labels.size() - 1));
            }
            label = *found;
            if (data) {
                seenItems[next] = r.item;
                seenData[next] = data;
                seenSize[next] = size;
                seenLabel[next] = label;
                next = (next + 1) % Seen;
            }
        }
        *labelOut++ = label;
        *valueOut++ = r.count;
    }
    chart.setRowsAt(std::move(labels), std::move(labelOf), std::move(values),
                    [](double v) { return Numbers::formatCount(float(v)); });
}

QVector<Chart::Row> ofItems(const ItemTallies& items)
{
    QStringList labels;
    QStringList values;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).sets == 0)
            continue;
        labels.append(items.name(i));
        values.append(QString::number(items.at(i).total));
    }
    return labelled(labels, values);
}

QVector<Chart::Row> ofHours(const HourTotals::Hours& hours)
{
    QVector<Chart::Row> rows;
    rows.reserve(qsizetype(hours.size()));
    for (size_t h = 0; h < hours.size(); ++h)
        rows.append({QStringLiteral(" ") + QString::number(h), QString::number(hours[h])});
    return rows;
}

QVector<Chart::Row> unlabelled(const QStringList& values)
{
    QVector<Chart::Row> rows;
    rows.reserve(values.size());
    for (const QString& value : values)
        rows.append({std::nullopt, value});
    return rows;
}

QVector<Chart::Row> ofWeekdaySets(const WeekdayTallies& weekdays)
{
    QVector<Chart::Row> rows;
    for (int w = 1; w <= 7; ++w)
        rows.append({Weekdays::label(w), QString::number(weekdays.at(w).sets)});
    return rows;
}

QVector<Chart::Row> ofWeekdayTotals(const WeekdayTallies& weekdays)
{
    QVector<Chart::Row> rows;
    for (int w = 1; w <= 7; ++w)
        rows.append({Weekdays::label(w), QString::number(weekdays.at(w).total)});
    return rows;
}

} // namespace ChartRows
