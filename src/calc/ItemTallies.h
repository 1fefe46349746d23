#pragma once

#include "calc/Tally.h"
#include "calc/TextMemo.h"

#include <QHash>
#include <QStringList>
#include <QVector>
#include <array>

// One tally per menu entry, in menu order. A record counts for every entry whose text equals
// its item, so an item that stands twice in the menu shows twice.
class ItemTallies
{
public:
    explicit ItemTallies(QStringList names = {});

    void add(const QString& item, float count);

    qsizetype size() const { return m_names.size(); }
    const QString& name(qsizetype i) const { return m_names[i]; }
    const Tally& at(qsizetype i) const { return m_tallies[i]; }

private:
    QStringList m_names;
    QVector<Tally> m_tallies;
    QHash<QString, qsizetype> m_first; // the first entry of each text
    QVector<qsizetype> m_nextSame;     // the next entry of the same text, or -1
    TextMemo<qsizetype> m_seen;        // the first entry (or -1) of the item strings met
};
