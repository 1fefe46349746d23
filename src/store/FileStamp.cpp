#include "FileStamp.h"

FileStamp FileStamp::of(const QByteArray& bytes)
{
    return {true, true, bytes};
}

FileStamp FileStamp::missing()
{
    return {true, false, QByteArray()};
}
