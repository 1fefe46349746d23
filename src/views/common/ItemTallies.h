#pragma once

#include "views/common/Tally.h"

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
    // The menu positions of the items met last. Records read from one file share the text of
    // an item, so most look-ups find it by its data alone; the kept copy holds that data.
    struct Seen
    {
        QString item;
        QVector<int> positions;
    };
    std::array<Seen, 16> m_seen;
    size_t m_nextSeen = 0;
};
