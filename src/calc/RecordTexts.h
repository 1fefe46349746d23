#pragma once

#include "store/DiaryRecord.h"

#include <QHash>
#include <QString>

// The texts a list of records shows. A diary has few distinct counts: each count's shortest
// text is made once and shared by every row that shows it.
class RecordTexts
{
public:
    const QString& count(float value);
    // The cell of a record list's column after its number column: 1 date, 2 time, 3 item,
    // 4 count, 5 note; empty for any other.
    QString cell(const DiaryRecord& record, int column);

private:
    QHash<float, QString> m_counts;
};
