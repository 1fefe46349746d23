#pragma once

#include <QByteArray>

#include <cstddef>

// A long diary's buffers (its bytes, a save's new content, the parsed records) fill megabytes
// at once. Fresh memory costs a page fault for every 4 KiB page touched, which for a
// 13 MB file adds more time than copying it; mapped in 2 MiB pages it takes a few faults.
namespace LargeBuffer {

// Asks for large pages over the whole 2 MiB stretches of the block; nothing for a short one.
void advise(const void* data, std::size_t size);

// Room for `size` bytes in the (empty) array, in large pages when it is long.
void reserve(QByteArray& bytes, qsizetype size);

// An array of `size` bytes left as they are, in large pages when it is long.
QByteArray uninitialized(qsizetype size);

} // namespace LargeBuffer
