/*
 * Picks the text of a record's cell by column, with counts going through a cache.
 */
#include "calc/RecordTexts.h"

#include "store/Numbers.h"

const QString& RecordTexts::count(float value)
{
    auto text = m_counts.constFind(value);
    if (text == m_counts.constEnd())
        text = m_counts.insert(value, Numbers::formatCount(value));
    // The reference points into the hash, so a later insert can leave it dangling; cell() returns
    // a copy.
    return *text;
}

QString RecordTexts::cell(const DiaryRecord& record, int column)
{
    switch (column) {
    case 1:
        return record.date;
    case 2:
        return record.time;
    case 3:
        return record.item;
    case 4:
        return count(record.count);
    case 5:
        return record.note;
    default:
        return QString();
    }
}
