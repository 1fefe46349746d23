#pragma once

#include "DiaryRecord.h"

#include <QVector>

#include <cstring>
#include <new>
#include <utility>

// Room for the records of a list, made there side by side, each stretch of the work in places
// of its own, and then handed to the list whole: a list grown by appending, or sized first,
// makes every record on one thread, and lists joined afterwards hold them twice on the way.
// (QList's constructor from its data pointer is public, if undocumented: Qt hands its lists
// their data so.)
class RecordRoom
{
public:
    explicit RecordRoom(qsizetype capacity)
        : m_data(QTypedArrayData<DiaryRecord>::allocate(capacity))
    {
        if (!m_data.data())
            throw std::bad_alloc();
    }

    DiaryRecord* at(qsizetype index) { return m_data.data() + index; }

    // Moves `count` records made from `from` on down to `to`, as bytes (records are
    // relocatable): the places a stretch left unmade are closed up.
    void moveDown(qsizetype from, qsizetype to, qsizetype count)
    {
        if (from != to && count > 0)
            std::memmove(static_cast<void*>(at(to)), at(from), size_t(count) * sizeof(DiaryRecord));
    }

    // The list of the first `made` places, every one of them made.
    QVector<DiaryRecord> take(qsizetype made)
    {
        m_data.size = made;
        return QVector<DiaryRecord>(std::exchange(m_data, {}));
    }

private:
    QArrayDataPointer<DiaryRecord> m_data;
};
