#pragma once

#include "calc/SharedText.h"
#include "calc/Tally.h"
#include "store/DiaryRecord.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <optional>

// One tally per calendar day from the earliest to the latest record's day. Each record is
// added to the day its date names, so a file out of date order still shows every record on
// its own day; a date that names no calendar day is left out.
//
// Only the days with records are kept: records of 0001/01/01 and 9999/12/31 make 3.6 million
// days, which cost nothing until they are asked for.
class DayTallies
{
public:
    static DayTallies of(const QVector<DiaryRecord>& records);

    // The same made record by record, in file order, for a view that reads every record once
    // for all of its tables.
    class Builder
    {
    public:
        void add(const QString& date, float count)
        {
            // Records of one day stand together and share the text of their date.
            if (m_previousText && sharesText(date, *m_previousText)) {
                m_previousText = &date;
                if (m_current)
                    m_current->add(count);
                return;
            }
            addDated(date, count);
        }
        DayTallies take();

    private:
        void addDated(const QString& date, float count);
        qsizetype tallyOf(qint64 day);

        // Records of one day stand together and share the text of their date: each date is
        // read once per run.
        const QString* m_previousText = nullptr;
        std::optional<qint64> m_previousDay;
        // The days with records in the order they first came, and their tallies.
        QVector<qint64> m_days;
        QVector<Tally> m_tallies;
        qsizetype m_last = -1;      // the tally of the previous record
        Tally* m_current = nullptr; // the same, none for a date that names no day
        // Once a day comes before one already seen: the tally of every day.
        bool m_ordered = true;
        QHash<qint64, qsizetype> m_index;
    };

    qsizetype dayCount() const { return m_dayCount; }
    qint64 firstDay() const { return m_firstDay; }
    // The k-th day's tally (an empty one for a day without records).
    const Tally& at(qsizetype k) const;
    // "yyyy/mm/dd" of the k-th day.
    QString dateText(qsizetype k) const;

    // The days with records, in order: their index k and their tally.
    qsizetype recordDayCount() const { return m_offsets.size(); }
    qsizetype recordDayIndex(qsizetype i) const { return qsizetype(m_offsets[i]); }
    const Tally& recordDayTally(qsizetype i) const { return m_tallies[i]; }

private:
    qint64 m_firstDay = 0;
    qsizetype m_dayCount = 0;
    QVector<qint64> m_offsets; // from the first day, ascending
    QVector<Tally> m_tallies;  // parallel to m_offsets
};
