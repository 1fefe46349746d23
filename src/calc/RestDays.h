#pragma once

#include "store/RestFile.h"

#include <QVector>
#include <QtGlobal>

#include <utility>

// The rest days of the whole diary or of one item as day numbers (DayNumbers::of): its spans
// joined where they overlap or touch, and its weekly rest days. A run of days passes over
// them (see Streaks).
class RestDays
{
public:
    // No rest days at all.
    RestDays() = default;
    // The whole diary's rest days (item empty), or an item's: the whole diary's and its own.
    static RestDays of(const RestList& list, const QString& item = QString());

    bool isEmpty() const { return m_spans.isEmpty() && m_weekly == WeekdaySet{}; }
    bool isRest(qint64 day) const;
    // The first day after `day` that is no rest day; `limit` when there is none before it.
    qint64 nextWorkDay(qint64 day, qint64 limit) const;
    // The days from first to last (both counted) that are no rest days.
    int workDays(qint64 first, qint64 last) const;

private:
    // The span holding the day, or null.
    const std::pair<qint64, qint64>* spanOf(qint64 day) const;

    QVector<std::pair<qint64, qint64>> m_spans; // first and last day, ascending, apart
    WeekdaySet m_weekly{};
};
