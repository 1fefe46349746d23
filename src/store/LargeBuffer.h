#pragma once

#include <QByteArray>

// A long diary's buffers (its bytes, a save's new content) filled at once, made without first
// being cleared. They are left in the system's usual pages: advised into 2 MiB pages, a start
// that came a few seconds after the last one spent half its time in the kernel clearing them
// (102 ms against 162 ms at 300,000 records without), more than the page faults they save.
namespace LargeBuffer {

// Room for `size` bytes in the (empty) array.
void reserve(QByteArray& bytes, qsizetype size);

// An array of `size` bytes left as they are.
QByteArray uninitialized(qsizetype size);

} // namespace LargeBuffer
