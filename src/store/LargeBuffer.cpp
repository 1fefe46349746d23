#include "LargeBuffer.h"

#include "SideBySide.h"

#include <unistd.h>

namespace LargeBuffer {

namespace {

constexpr qsizetype Piece = 2 * 1024 * 1024;
constexpr int MaxPieces = 4;

// Every page of a long block touched once, the pieces side by side: the page faults (a
// cleared page each) are most of the first writing of fresh memory.
void touch(char* data, qsizetype size)
{
    if (size < 2 * Piece)
        return;
    const qsizetype page = qsizetype(::sysconf(_SC_PAGESIZE));
    const int count = SideBySide::pieces(size, Piece, MaxPieces);
    SideBySide::run(count, [=](int i) {
        const qsizetype from = size / count * i;
        const qsizetype to = i + 1 == count ? size : size / count * (i + 1);
        for (qsizetype at = from; at < to; at += page)
            data[at] = 0;
    });
}

} // namespace

void reserve(QByteArray& bytes, qsizetype size)
{
    bytes.reserve(size);
    if (size < 2 * Piece || !bytes.isEmpty())
        return;
    bytes.resize(size);
    touch(bytes.data(), size);
    bytes.resize(0);
}

QByteArray uninitialized(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    touch(bytes.data(), size);
    return bytes;
}

} // namespace LargeBuffer
