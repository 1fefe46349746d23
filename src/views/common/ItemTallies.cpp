#include "views/common/ItemTallies.h"

ItemTallies::ItemTallies(QStringList names) : m_names(std::move(names)), m_tallies(m_names.size())
{
}

void ItemTallies::add(const QString& item, float count)
{
    for (qsizetype i = 0; i < m_names.size(); ++i)
        if (m_names[i] == item)
            m_tallies[i].add(count);
}
