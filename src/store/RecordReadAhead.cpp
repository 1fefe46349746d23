#include "RecordReadAhead.h"

#include "DiaryFiles.h"
#include "DiaryFolder.h"
#include "LargeBuffer.h"
#include "SafeWrite.h"

#include <cstring>

void ParsedRecords::parseAll(const QByteArray& whole)
{
    bytes = whole;
    list = RecordList();
    lineStarts.clear();
    recordStarts.clear();
    qsizetype lines = 1;
    for (const char *p = whole.constData(), *end = p + whole.size();
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)))); ++p)
        ++lines;
    // Room for the records that saves will add.
    list.records.reserve(lines + lines / 64 + 16);
    LargeBuffer::advise(list.records.constData(),
                        size_t(list.records.capacity()) * sizeof(DiaryRecord));
    lineStarts.reserve(size_t(lines + lines / 64 + 16));
    recordStarts.reserve(size_t(lines + lines / 64 + 16));
    parser.parse(whole, 0, whole.size(), 1, list, &lineStarts, &recordStarts);
}

RecordReadAhead::RecordReadAhead(const QString& diaryFolder)
{
    if (diaryFolder.isEmpty())
        return;
    // The thread owns what it fills until take() has joined it.
    m_thread = std::thread([this, folder = QString(diaryFolder)] {
        m_result.path = DiaryFolder(folder).filePath(DiaryFiles::Data);
        const ReadResult<QByteArray> read = SafeWrite::readCurrent(m_result.path);
        if (read.ok() && !read.value.isEmpty())
            m_result.parsed.parseAll(read.value);
    });
}

RecordReadAhead::~RecordReadAhead()
{
    wait();
}

void RecordReadAhead::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

RecordReadAhead::Result RecordReadAhead::take()
{
    wait();
    if (m_taken)
        return {};
    m_taken = true;
    return std::move(m_result);
}
