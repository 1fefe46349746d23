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

std::vector<qsizetype> lineStretches(QByteArrayView bytes, int count)
{
    std::vector<qsizetype> starts{0};
    for (int i = 1; i < count; ++i) {
        // The first line start at or after the i-th share of the bytes.
        const qsizetype lf =
            bytes.indexOf('\n', std::max<qsizetype>(0, bytes.size() / count * i - 1));
        if (lf < 0)
            break;
        if (lf + 1 > starts.back() && lf + 1 < bytes.size())
            starts.push_back(lf + 1);
    }
    starts.push_back(bytes.size());
    return starts;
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
