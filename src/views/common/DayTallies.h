#pragma once

#include "store/DiaryRecord.h"
#include "views/common/Tally.h"

#include <QString>
#include <QVector>

// One tally per calendar day from the earliest to the latest record's day. Each record is
// added to the day its date names, so a file out of date order still shows every record on
// its own day; a date that names no calendar day is left out.
class DayTallies
{
public:
    static DayTallies of(const QVector<DiaryRecord>& records);

    qsizetype dayCount() const { return m_tallies.size(); }
    qint64 firstDay() const { return m_firstDay; }
    const Tally& at(qsizetype k) const { return m_tallies[k]; }
    // "yyyy/mm/dd" of the k-th day.
    QString dateText(qsizetype k) const;

private:
    qint64 m_firstDay = 0;
    QVector<Tally> m_tallies;
};
