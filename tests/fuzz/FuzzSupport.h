// What the fuzz targets share: a check that aborts naming the property it failed, a folder of
// the run's own emptied for each input, and the system calls of a store that does not wait for
// the disk (with a store over that folder that uses them).
#pragma once

#include "store/DiaryStore.h"
#include "store/SystemCalls.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "violated: %s\n", what);
        std::abort();
    }
}

inline QByteArray readBack(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "fixture written");
    check(file.write(bytes) == bytes.size(), "fixture written whole");
}

// The folder of the run, empty at each call: what one input left (backups, copies) never
// meets the next.
inline QString freshFolder()
{
    static QTemporaryDir dir;
    check(dir.isValid(), "a temporary folder");
    QDir(dir.path()).removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

// A save's sync as a no-op: the files are thrown away after each input, and the sync is the
// one call whose wait would bound the inputs a second.
class NoSync : public SystemCalls
{
public:
    int fsync(int) override { return 0; }
};

// A store of the run's folder, emptied for this input (freshFolder), whose saves do not sync.
struct FreshStore
{
    FreshStore() : store(freshFolder())
    {
        static NoSync calls;
        store.setSystemCalls(&calls);
    }
    DiaryStore store;
};

} // namespace Fuzz
