#pragma once

#include <QByteArrayView>

#include <functional>
#include <vector>

// Work on a long diary's bytes cut into pieces done side by side: reading the file, comparing
// it, parsing its lines. A piece is worth a thread only when it is long; short work stays on
// the calling thread.
namespace SideBySide {

// How many pieces of at least `least` bytes a task of `size` bytes is cut into: at most `most`,
// no more than the processor has cores, at least one.
int pieces(qsizetype size, qsizetype least, int most);

// Where up to `count` stretches of about equal length start, each at a line start (just after
// an LF), and then the end of the bytes: no stretch is empty.
std::vector<qsizetype> lineStretches(QByteArrayView bytes, int count);

// Runs work(0) to work(count - 1), the first on the calling thread and each other on a thread
// of its own, and returns when every one has ended.
void run(int count, const std::function<void(int)>& work);

} // namespace SideBySide
