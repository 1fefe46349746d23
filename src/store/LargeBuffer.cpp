#include "LargeBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace LargeBuffer {

void advise(const void* data, std::size_t size)
{
#if defined(MADV_HUGEPAGE)
    constexpr std::size_t Large = 2 * 1024 * 1024;
    if (data == nullptr || size < 2 * Large)
        return;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) / page * page;
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) / page * page;
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void reserve(QByteArray& bytes, qsizetype size)
{
    bytes.reserve(size);
    advise(bytes.constData(), std::size_t(bytes.capacity()));
}

QByteArray uninitialized(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    advise(bytes.constData(), std::size_t(bytes.size()));
    return bytes;
}

} // namespace LargeBuffer
