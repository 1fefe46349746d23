#include "views/common/CountTexts.h"

#include "store/Numbers.h"

const QString& CountTexts::of(float count)
{
    auto text = m_texts.constFind(count);
    if (text == m_texts.constEnd())
        text = m_texts.insert(count, Numbers::formatCount(count));
    return *text;
}
