#pragma once

#include "calc/HourTotals.h"
#include "calc/TextMemo.h"
#include "store/DiaryRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class ItemTallies;
class WeekdayTallies;

// Chart rows made from the values the views calculate: numbers and labels, drawn by whichever
// chart a view hands them to.
namespace ChartRows {

struct Row
{
    std::optional<QString> label; // nullopt when never set
    double value = 0;
};

// A count's value written as the count's text (how a chart of counts writes its values).
QString countText(double value);

// The value a chart shows for a record's count: the decimal number the count was written as
// (0.1 for the single-precision 0.1, which is a little above it), 0 for -0. The chart writes
// it back as the count's text.
double countValue(float count);

// The values of many counts, each count that is not whole worked out once: a diary has few
// distinct counts.
class CountValues
{
public:
    double of(float count)
    {
        // Every whole float below 2^24 is its own decimal number.
        constexpr float Exact = 16777216.0f;
        if (count > -Exact && count < Exact && float(int(count)) == count)
            return count == 0.0f ? 0.0 : double(count);
        auto known = m_values.constFind(count);
        if (known == m_values.constEnd())
            known = m_values.insert(count, countValue(count));
        return *known;
    }

private:
    QHash<float, double> m_values;
};

// One row per label and value. Labels are shortened to two characters, to one from 17 rows
// on, so that a crowded chart stays readable.
QVector<Row> labelled(const QStringList& labels, const QVector<double>& values);
// One row per record: its item and its count's value.
QVector<Row> ofRecords(const QVector<DiaryRecord>& records);
// Rows of the same labels made record by record, for a chart of every record of a long diary:
// as many records as announced are added, then the rows shown. A row's value is the
// single-precision count itself, written as the count's text.
class RecordRows
{
public:
    explicit RecordRows(qsizetype records);
    void add(const DiaryRecord& record)
    {
        if (m_valueOut == m_end)
            return;
        const int* seen = m_seen.find(record.item);
        *m_labelOut++ = seen ? *seen : labelOf(record.item);
        *m_valueOut++ = record.count;
    }
    // The rows of a chart of many rows: row i has the value values[i] and the label
    // labels[labelOf[i]]; values written by countText.
    struct Many
    {
        QStringList labels;
        QVector<int> labelOf;
        QVector<double> values;
    };
    // The rows added; the maker is empty afterwards.
    Many take();

private:
    // The label of an item not seen yet, kept for the next look-up.
    int labelOf(const QString& item);

    int m_length;
    // Items are few: each label is cut once, and most are found by their characters'
    // address.
    QStringList m_labels;
    QHash<QString, int> m_labelOfItem;
    TextMemo<int> m_seen;
    QVector<int> m_labelOf;
    QVector<double> m_values;
    int* m_labelOut = nullptr;
    double* m_valueOut = nullptr;
    double* m_end = nullptr;
};
// One row per menu entry with records: its name and its count total.
QVector<Row> ofItems(const ItemTallies& items);
// 24 rows, " 0" to " 23".
QVector<Row> ofHours(const HourTotals::Hours& hours);
// One row without label per value.
QVector<Row> unlabelled(const QVector<double>& values);
// Seven rows, "日" to "土": the sets of each weekday, or its count total.
QVector<Row> ofWeekdaySets(const WeekdayTallies& weekdays);
QVector<Row> ofWeekdayTotals(const WeekdayTallies& weekdays);

} // namespace ChartRows
