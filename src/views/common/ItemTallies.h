#pragma once

#include "views/common/Tally.h"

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
    // The items last looked up and their first entries (-1: none). Records read from one file
    // share the text of an item, so most are found by its data alone; each text is held here,
    // so its data cannot be another text's while it is.
    struct Seen
    {
        QString item;
        qsizetype first = -1;
    };
    std::array<Seen, 16> m_seen;
    size_t m_nextSeen = 0;
};
