#pragma once

#include <QHash>
#include <QString>

// The shortest text of each count, made once: a diary has few distinct counts, so a list of
// every record shares a handful of texts.
class CountTexts
{
public:
    const QString& of(float count);

private:
    QHash<float, QString> m_texts;
};
