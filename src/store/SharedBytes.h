#pragma once

#include <QtGlobal>

#include <cstring>

// How many bytes two arrays share at their start or at their end: a long diary and its next
// version, which differ in a line or two, are compared a page at a time.
namespace SharedBytes {

constexpr qsizetype Page = 4096;

// The length of the bytes a and b share at their start, at most n.
inline qsizetype atStart(const char* a, const char* b, qsizetype n)
{
    qsizetype i = 0;
    while (i + Page <= n && std::memcmp(a + i, b + i, Page) == 0)
        i += Page;
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// The length of the bytes a (of aSize) and b (of bSize) share at their end, at most limit.
inline qsizetype atEnd(const char* a, qsizetype aSize, const char* b, qsizetype bSize,
                       qsizetype limit)
{
    qsizetype i = 0;
    while (i + Page <= limit && std::memcmp(a + aSize - i - Page, b + bSize - i - Page, Page) == 0)
        i += Page;
    while (i < limit && a[aSize - i - 1] == b[bSize - i - 1])
        ++i;
    return i;
}

} // namespace SharedBytes
