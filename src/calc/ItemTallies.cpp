#include "calc/ItemTallies.h"

ItemTallies::ItemTallies(QStringList names)
    : m_names(std::move(names)), m_tallies(m_names.size()), m_nextSame(m_names.size(), -1)
{
    // Entries of one text are chained from the first, in menu order: a record finds all of
    // them by one look-up, however long the menu.
    m_first.reserve(m_names.size());
    QHash<QString, qsizetype> last;
    last.reserve(m_names.size());
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        const auto it = last.find(m_names[i]);
        if (it == last.end()) {
            m_first.insert(m_names[i], i);
            last.insert(m_names[i], i);
        } else {
            m_nextSame[*it] = i;
            *it = i;
        }
    }
}

void ItemTallies::add(const QString& item, float count)
{
    qsizetype first = -1;
    if (const qsizetype* seen = m_seen.find(item)) {
        first = *seen;
    } else {
        first = m_first.value(item, -1);
        m_seen.put(item, first);
    }
    for (qsizetype i = first; i >= 0; i = m_nextSame[i])
        m_tallies[i].add(count);
}
