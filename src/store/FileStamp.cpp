#include "FileStamp.h"

#include <QCryptographicHash>

FileStamp FileStamp::of(const QByteArray& bytes)
{
    return {true, true, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256)};
}

FileStamp FileStamp::missing()
{
    return {true, false, QByteArray()};
}
