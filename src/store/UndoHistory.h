#pragma once

#include "SafeWrite.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class DiaryStore;

// The steps a window made to its diary's files, to be taken back and made again. A step is
// what one command wrote (a record saved, an item renamed in the records and the menu, ...):
// while a step is open, every replace the store makes is kept as the part of the file it
// changed (the bytes before and after it; the rest of a long file is not held twice) and a
// hash of the whole file before and after.
//
// Undoing a step puts every file it changed back as it was before, only while each still holds
// exactly what the step wrote (or holds already what the undo leaves there): when another
// program changed one since, nothing is changed and the step stays. The files are put back
// through the store (atomic, backed up, compared before the rename), whole or not at all: when
// one write fails, the files the undo wrote already are put back as they were, and the step
// stays to be tried again. Redoing is the same the other way. A new step after an undo drops
// the steps that could have been redone.
class UndoHistory
{
public:
    // Steps kept; the oldest go first.
    static constexpr int MaxSteps = 200;

    explicit UndoHistory(DiaryStore& store);
    ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Opens a step named label ("記録の保存 腕立て伏せ 20"); steps opened inside an open one
    // are part of it. The outermost end() keeps the step when it changed a file.
    void begin(const QString& label);
    void end();

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    QString undoLabel() const { return canUndo() ? m_steps[m_done - 1].label : QString(); }
    QString redoLabel() const { return canRedo() ? m_steps[m_done].label : QString(); }

    // The outcome of an undo or a redo: the status (a failure names the file and why and says
    // what each file holds now, a conflict says another program changed it) and the paths of
    // the files it changed (after a failure, the ones it could not put back).
    struct Outcome
    {
        WriteStatus status;
        QStringList written;
    };
    Outcome undo();
    Outcome redo();

private:
    struct Change
    {
        QString path;
        bool beforeExists = false;
        bool afterExists = false;
        qsizetype beforeSize = 0;
        qsizetype afterSize = 0;
        size_t beforeHash = 0;
        size_t afterHash = 0;
        qsizetype prefix = 0; // bytes the two share at the start
        QByteArray removed;   // before's bytes after the prefix, up to the shared end
        QByteArray inserted;  // after's bytes there
    };
    struct Step
    {
        QString label;
        QVector<Change> changes;
    };

    void replaced(const QString& path, bool beforeExists, const QByteArray& before,
                  const QByteArray& after);
    Outcome replay(const Step& step, bool backwards);
    // One change made again or taken back on the file, which holds `current` now.
    WriteStatus apply(const Change& change, bool backwards, const SafeWrite::Snapshot& current);
    // Removes a file the step made while it still holds `expected`; the store then remembers
    // it missing.
    WriteStatus remove(const QString& path, const SafeWrite::Snapshot& expected);

    DiaryStore& m_store;
    QVector<Step> m_steps;
    qsizetype m_done = 0; // steps applied: the ones before it can be undone
    int m_depth = 0;
    Step m_open;
    bool m_replaying = false;
    int m_observer = -1;
};
