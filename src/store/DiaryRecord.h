#pragma once

#include <QString>
#include <QTypeInfo>

// One line of "データ.txt". Dates and times stay the fixed-width texts of the file
// ("yyyy/mm/dd", "HH:MM:SS") so that comparing them as text gives their order in time.
struct DiaryRecord
{
    QString date;
    QString time;
    QString item;
    float count = 0.0f;
    QString note;
    QString spare;

    bool operator==(const DiaryRecord&) const = default;
};

// Every field moves with its bytes (QString is relocatable): a long list of records is moved
// by memmove when records are inserted, removed or the list grows, not one by one.
Q_DECLARE_TYPEINFO(DiaryRecord, Q_RELOCATABLE_TYPE);
