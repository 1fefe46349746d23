#include "SideBySide.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace SideBySide {

int pieces(qsizetype size, qsizetype least, int most)
{
    const qsizetype cores = qsizetype(std::max(1u, std::thread::hardware_concurrency()));
    return int(std::max<qsizetype>(1, std::min({qsizetype(most), cores, size / least})));
}

void run(int count, const std::function<void(int)>& work)
{
    std::vector<std::thread> threads;
    threads.reserve(size_t(std::max(0, count - 1)));
    for (int i = 1; i < count; ++i)
        threads.emplace_back(work, i);
    if (count > 0)
        work(0);
    for (std::thread& thread : threads)
        thread.join();
}

} // namespace SideBySide
