#include "views/common/ItemTallies.h"

ItemTallies::ItemTallies(QStringList names) : m_names(std::move(names)), m_tallies(m_names.size())
{
}

void ItemTallies::add(const QString& item, float count)
{
    for (const Seen& seen : m_seen) {
        if (seen.item.constData() == item.constData() && seen.item.size() == item.size() &&
            !item.isNull()) {
            for (const int i : seen.positions)
                m_tallies[i].add(count);
            return;
        }
    }
    Seen& seen = m_seen[m_nextSeen];
    m_nextSeen = (m_nextSeen + 1) % m_seen.size();
    seen.item = item;
    seen.positions.clear();
    for (qsizetype i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == item) {
            m_tallies[i].add(count);
            seen.positions.append(int(i));
        }
    }
}
