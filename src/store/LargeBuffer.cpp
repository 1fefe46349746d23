#include "LargeBuffer.h"

namespace LargeBuffer {

void reserve(QByteArray& bytes, qsizetype size)
{
    bytes.reserve(size);
}

QByteArray uninitialized(qsizetype size)
{
    return QByteArray(size, Qt::Uninitialized);
}

} // namespace LargeBuffer
