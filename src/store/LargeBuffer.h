#pragma once

#include <QByteArray>

// A long diary's buffers (its bytes, a save's new content) filled at once, made without first
// being cleared. Fresh memory costs a page fault for every 4 KiB page first written, which for
// a 13 MB file adds more time than copying it: the pages of a long buffer are touched first,
// a few threads side by side. They stay the system's usual pages: advised into 2 MiB pages, a
// start that came a few seconds after the last one spent half its time in the kernel clearing
// them (162 ms against 102 ms without, at 300,000 records).
namespace LargeBuffer {

// Room for `size` bytes in the (empty) array, its pages touched when it is long.
void reserve(QByteArray& bytes, qsizetype size);

// An array of `size` bytes left as they are, its pages touched when it is long.
QByteArray uninitialized(qsizetype size);

} // namespace LargeBuffer
