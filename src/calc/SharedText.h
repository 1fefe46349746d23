#pragma once

#include <QString>

// The records of one read share a single string for every repeated text (a day's date, an
// item): a string met again is known by where its characters are, without comparing them.

// True when both are the very same characters.
inline bool sharesText(const QString& a, const QString& b)
{
    return a.constData() == b.constData() && a.size() == b.size();
}

// Equal texts: shared at a glance, else compared.
inline bool sameText(const QString& a, const QString& b)
{
    return sharesText(a, b) || a == b;
}
