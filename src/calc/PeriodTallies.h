#pragma once

#include "calc/Tally.h"
#include "store/DiaryRecord.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>
#include <utility>
#include <vector>

// The records tallied per period from a first to a last date: every calendar day, or every
// calendar month (the day of the month playing no part), days and months without records
// included. Periods are counted from 0, the one that holds the first date. Each period has a
// tally of all its records and one per menu entry; a record counts for every entry whose text
// equals its item (exactly, with case), so an item no longer in the menu counts in its
// period's tally only.
//
// A record dated before the first or after the last date, or on a text that names no
// calendar day, is left out.
//
// Only the periods with records hold tallies: records of 0001/01/01 and 9999/12/31 make 3.6
// million days, and a menu of hundreds of items a tally per day and item; a table asks for
// the periods it draws.
class PeriodTallies
{
public:
    enum class Unit
    {
        Day,
        Month
    };

    // Sets and count totals summed over periods: each period's whole-number total added as
    // it stands.
    struct Sum
    {
        qint64 sets = 0;
        qint64 total = 0;
    };

    // No periods when either date names no calendar day or the last stands before the first.
    static PeriodTallies of(Unit unit, QStringView first, QStringView last,
                            const QStringList& items, const QVector<DiaryRecord>& records);
    // The day tallies and the month tallies of the same records, in one pass over them.
    static std::pair<PeriodTallies, PeriodTallies>
    daysAndMonths(QStringView first, QStringView last, const QStringList& items,
                  const QVector<DiaryRecord>& records);

    Unit unit() const { return m_unit; }
    int periodCount() const { return m_periodCount; }
    int itemCount() const { return int(m_items.size()); }
    const QString& itemName(int k) const { return m_items[k]; }

    // All records of period p.
    const Tally& period(int p) const
    {
        const qsizetype slot = slotOf(p);
        return slot < 0 ? NoRecords : m_periods[size_t(slot)];
    }
    // The records of period p under menu entry k (from 0, in menu order).
    const Tally& item(int p, int k) const
    {
        const qsizetype slot = slotOf(p);
        return slot < 0 ? NoRecords : m_itemTallies[size_t(slot) * m_items.size() + size_t(k)];
    }
    // "yy/MM/dd" of the day, or "yy/MM" of the month.
    QString label(int p) const;

    // Over every period: the period tallies, and the tallies of menu entry k.
    Sum periodSum() const;
    Sum itemSum(int k) const;

private:
    static PeriodTallies empty(Unit unit, const QStringList& items);
    // The periods from the first to the last day, none with records yet.
    void start(qint64 firstDay, qint64 lastDay);
    // The slot of period p's tallies, made when p has none yet.
    size_t slotFor(qint64 p);
    // The slots in period order, once every record is in.
    void finish();
    // The slot of period p; -1 for a period without records.
    qsizetype slotOf(int p) const;

    static const Tally NoRecords;
    // Tallies the records into the day tallies, the month tallies or both (nullptr: not
    // wanted), each made with empty().
    static void tally(PeriodTallies* days, PeriodTallies* months, QStringView first,
                      QStringView last, const QStringList& items,
                      const QVector<DiaryRecord>& records);

    Unit m_unit = Unit::Day;
    qint64 m_firstDay = 0; // day number of the first date
    int m_firstMonth = 0;  // 12 * year + month - 1 of the first date
    QStringList m_items;
    int m_periodCount = 0;
    std::vector<int> m_used;          // the periods with records, ascending after finish()
    std::vector<Tally> m_periods;     // one per period with records, parallel to m_used
    std::vector<Tally> m_itemTallies; // slot by slot, one per menu entry
    qint64 m_lastPeriod = -1;         // the period the last record went to, and its slot
    size_t m_lastSlot = 0;
    QHash<qint64, size_t> m_slots;
};
