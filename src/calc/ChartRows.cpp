#include "calc/ChartRows.h"

#include "calc/ItemTallies.h"
#include "calc/WeekdayTallies.h"
#include "calc/Weekdays.h"
#include "store/Numbers.h"

#include <QHash>
#include <charconv>

namespace ChartRows {

namespace {

int labelLength(qsizetype rows)
{
    return rows <= 16 ? 2 : 1;
}

} // namespace

QString countText(double value)
{
    return Numbers::formatCount(float(value));
}

double countValue(float count)
{
    if (count == 0.0f)
        return 0.0;
    // The shortest digits that give the count back are the number it was written as; the
    // nearest double to them is its value.
    char digits[64];
    const auto written =
        std::to_chars(digits, digits + sizeof digits, count, std::chars_format::fixed);
    double value = double(count);
    if (written.ec == std::errc())
        std::from_chars(digits, written.ptr, value, std::chars_format::fixed);
    return value;
}

QVector<Row> labelled(const QStringList& labels, const QVector<double>& values)
{
    const int length = labelLength(labels.size());
    QVector<Row> rows;
    rows.reserve(labels.size());
    for (qsizetype i = 0; i < labels.size(); ++i)
        rows.append({labels[i].left(length), values.value(i)});
    return rows;
}

QVector<Row> ofRecords(const QVector<DiaryRecord>& records)
{
    const int length = labelLength(records.size());
    CountValues values;
    QVector<Row> rows;
    rows.reserve(records.size());
    for (const DiaryRecord& r : records)
        rows.append({r.item.left(length), values.of(r.count)});
    return rows;
}

RecordRows::RecordRows(qsizetype records)
    : m_length(labelLength(records)), m_labelOf(records), m_values(records)
{
    m_labelOut = m_labelOf.data();
    m_valueOut = m_values.data();
    m_end = m_valueOut + m_values.size();
}

int RecordRows::labelOf(const QString& item)
{
    auto found = m_labelOfItem.constFind(item);
    if (found == m_labelOfItem.constEnd()) {
        m_labels.append(item.left(m_length));
        found = m_labelOfItem.insert(item, int(m_labels.size() - 1));
    }
    m_seen.put(item, *found);
    return *found;
}

RecordRows::Many RecordRows::take()
{
    // Rows never added (fewer records than announced) are dropped.
    const qsizetype added = m_valueOut - m_values.data();
    m_labelOf.resize(added);
    m_values.resize(added);
    Many many{std::move(m_labels), std::move(m_labelOf), std::move(m_values)};
    *this = RecordRows(0);
    return many;
}

QVector<Row> ofItems(const ItemTallies& items)
{
    QStringList labels;
    QVector<double> values;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).sets == 0)
            continue;
        labels.append(items.name(i));
        values.append(double(items.at(i).total));
    }
    return labelled(labels, values);
}

QVector<Row> ofHours(const HourTotals::Hours& hours)
{
    QVector<Row> rows;
    rows.reserve(qsizetype(hours.size()));
    for (size_t h = 0; h < hours.size(); ++h)
        rows.append({QStringLiteral(" ") + QString::number(h), double(hours[h])});
    return rows;
}

QVector<Row> unlabelled(const QVector<double>& values)
{
    QVector<Row> rows;
    rows.reserve(values.size());
    for (double value : values)
        rows.append({std::nullopt, value});
    return rows;
}

QVector<Row> ofWeekdaySets(const WeekdayTallies& weekdays)
{
    QVector<Row> rows;
    for (int w = 1; w <= 7; ++w)
        rows.append({Weekdays::label(w), double(weekdays.at(w).sets)});
    return rows;
}

QVector<Row> ofWeekdayTotals(const WeekdayTallies& weekdays)
{
    QVector<Row> rows;
    for (int w = 1; w <= 7; ++w)
        rows.append({Weekdays::label(w), double(weekdays.at(w).total)});
    return rows;
}

} // namespace ChartRows
