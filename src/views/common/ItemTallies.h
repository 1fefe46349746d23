#pragma once

#include "views/common/Tally.h"
#include "views/common/TextSlots.h"

#include <QHash>
#include <QStringList>
#include <QVector>

// One tally per menu entry, in menu order. A record counts for every entry whose text equals
// its item, so an item that stands twice in the menu shows twice.
class ItemTallies
{
public:
    explicit ItemTallies(QStringList names = {});

    void add(const QString& item, float count)
    {
        const qsizetype* seen = m_seen.find(item);
        const qsizetype first = seen ? *seen : lookUp(item);
        Tally* tallies = m_tallies.data();
        const qsizetype* nextSame = m_nextSame.constData();
        for (qsizetype i = first; i >= 0; i = nextSame[i])
            tallies[i].add(count);
    }

    qsizetype size() const { return m_names.size(); }
    const QString& name(qsizetype i) const { return m_names[i]; }
    const Tally& at(qsizetype i) const { return m_tallies[i]; }

private:
    // The first entry of an item not seen yet (-1: none), kept for the next look-up.
    qsizetype lookUp(const QString& item);

    QStringList m_names;
    QVector<Tally> m_tallies;
    QHash<QString, qsizetype> m_first; // the first entry of each text
    QVector<qsizetype> m_nextSame;     // the next entry of the same text, or -1
    // The first entry of the items looked up (-1: none), found by their characters' address.
    TextSlots<qsizetype> m_seen;
};
