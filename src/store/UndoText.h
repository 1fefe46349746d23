#pragma once

// Internal to the store: what the undo history tells of an undo or a redo it could not make.

#include "StoreResult.h"

#include <QString>
#include <QVector>

namespace UndoText {

enum class Direction
{
    Undo,
    Redo,
};

// Another program changed the file since the step (or its undo) wrote it; nothing was changed.
QString changedSince(const QString& path);

// A removal of a file the step made failed for a system reason.
QString removeFailed(const QString& path, const QString& reason);

// One write of a replay that did not go through: the file, why, and whether it was a removal.
struct Failure
{
    QString path;
    WriteStatus status;
    bool removal = false;
};

// What a file of the step holds after a replay that stopped.
enum class Left
{
    Before,  // as before the replay: never written, or put back
    After,   // as the replay would leave it: written, and not put back
    Partly,  // some of the step's changes of it replayed, and not put back
    Changed, // written by another program meanwhile, and left so
};

struct FileLeft
{
    QString path;
    Left left = Left::Before;
};

// A replay that stopped at a write (stopped) and put back what it had written, but for the
// files of notPutBack; files names each file of the step, in the step's order.
struct Stop
{
    Direction direction = Direction::Undo;
    Failure stopped;
    QVector<Failure> notPutBack;
    QVector<FileLeft> files;
};

// 「元に戻せませんでした。「データ.txt」を書き込めませんでした（Input/output error）。ファイルは
// どれも元に戻す前のままです。」, or, where a file could not be put back, what each file holds.
QString told(const Stop& stop);

} // namespace UndoText
