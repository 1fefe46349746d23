#pragma once

#include "DiaryRecord.h"
#include "RecordFile.h"
#include "StoreResult.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

class DiaryStore;

// A copy of one of the diary's files (a sync tool's conflict copy, or the file of another
// diary) brought into the diary: the records and menu items it holds that the diary lacks are
// added; for the memo and the private data, which cannot be put together, the user takes one
// side. The copy of a sync tool then goes into the backup folder: never deleted, so nothing is
// lost, and out of the folder, so the tool does not bring it back.
namespace CopyMerge {

// What a copy holds that the diary lacks.
struct Offer
{
    QString path;     // the copy
    QString fileName; // the diary file it stands for (DiaryFiles::Data, Menu, Memo, ...)
    QByteArray bytes; // the copy as it was read
    // The diary's file as it was compared with it, by its size and hash: a write finds the
    // offer's records still missing from a file that holds the same.
    qsizetype ownSize = -1;
    size_t ownHash = 0;
    // "データ.txt": the records the diary lacks in date order, and the copy's lines that are not
    // records (which the diary does not hold either): never merged, they stay in the copy.
    QVector<DiaryRecord> records;
    QVector<BadLine> badLines;
    // "メニュー.txt": the items the diary's menu lacks.
    QStringList items;
    // "データ.txt": the items of its new records that the diary's menu lacks, in the order they
    // come (a menu item the other machine deleted, or one whose menu has not come): named in
    // the offer, put in the menu only when chosen.
    QStringList unlisted;
    // The memo and the private data: the copy's content is not the diary's.
    bool differs = false;
    // What the copy was read as when it was not CP932 (SourceText: "UTF-8"), and the sentence
    // that tells the user so; empty for a copy in the diary's encoding.
    QString encoding;
    QString notice;
    QString error; // the copy could not be read; nothing else is meaningful
    // The copy was not there (any more): in a synced folder, another machine merged it and
    // moved it into its backup folder. `error` says so.
    bool gone = false;

    bool ok() const { return error.isEmpty(); }
    bool holdsNothingNew() const { return records.isEmpty() && items.isEmpty() && !differs; }
    // 「記録 3 件」「メニューの項目 1 つ（腹筋）」「違う内容」: what it holds, for messages.
    QString summary() const;
};

// Reads the copy at path as a copy of the diary's fileName and compares it with the diary's
// file as it is now (read without being taken as what a later rewrite starts from). A copy in
// UTF-8 is read as such (SourceText); one that cannot be read as the diary's text is refused.
Offer examine(DiaryStore& store, const QString& path, const QString& fileName);

// What the user takes of an offer.
struct Choice
{
    QVector<DiaryRecord> records;
    QStringList items;     // of the menu's copy, or of the records' copy (Offer::unlisted)
    bool takeCopy = false; // the memo or private data: the copy's content instead of the diary's
};
// Every record and item, and the diary's own memo and private data; not the unlisted items
// of the records.
Choice everything(const Offer& offer);

struct Outcome
{
    WriteStatus status;
    int records = 0;
    int items = 0;
    bool replaced = false; // the diary's file now holds the copy's content
    QString movedTo;       // where the copy went, or empty
    // The copy was gone when it was to be moved: another machine merged it meanwhile. What
    // was taken of it is in the diary all the same; `goneText` says so.
    bool gone = false;
    QString goneText;
};

// Writes the choice into the diary: records added in date order (decided again from the file
// as it is when written, so a record already there is not added twice), items appended after
// the diary's own, the copy's content in place of the memo or private data file. Every file is
// backed up before it changes. With putAway the copy then moves into the backup folder, also
// when nothing of it was taken.
Outcome apply(DiaryStore& store, const Offer& offer, const Choice& choice, bool putAway);

// Moves the file into the backup folder under its own name ("-2", "-3", ... before the
// extension when that is taken there); never replaces anything. The backups' index names it
// as the newest copy of its file (Backups::adopt). `gone` is set (and nothing else done) when
// the file is no longer there.
WriteStatus putAway(DiaryStore& store, const QString& path, QString& movedTo, bool* gone = nullptr);

// 「…」はありません: another machine merged it (told as such, not as a failure). `merged` when
// the backup folder holds a copy of that name (this machine, or the sync, moved it there).
QString goneText(const QString& name, bool merged);
// True when the backup folder holds a file of that name (a copy merged before).
bool mergedBefore(DiaryStore& store, const QString& name);

// The lines that are not records, for messages: "12 行目: ..." (the first ten, and a count).
QString describeBadLines(const QVector<BadLine>& lines);

} // namespace CopyMerge
