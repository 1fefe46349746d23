#pragma once

#include "store/Backups.h"
#include "store/CopyMerge.h"
#include "store/CsvExport.h"
#include "store/CsvImport.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/ItemRename.h"
#include "store/PrivateData.h"
#include "store/RecordCache.h"
#include "store/RecordFile.h"
#include "store/ReminderFile.h"
#include "store/RestFile.h"
#include "store/StoreResult.h"
#include "store/SyncIgnore.h"
#include "store/UndoHistory.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

#include <memory>

class Clock;
class Notifier;
class Session;

// One open diary: the only writer of its files. It owns the folder's store, the record cache,
// the undo history and the watch of the folder, and knows what it read of each file from its
// first read on. Every change goes through it; after each completed write, and after another
// program changed a file it had read, it emits filesChanged naming the files, and everything
// that shows a file rebuilds from that signal. Reads that fail are warned of through the
// notifier, with notices about a file's bytes told once per run.
class DiaryDocument : public QObject
{
    Q_OBJECT
public:
    // Who changed the files.
    enum class Source
    {
        View,    // a view's own save: that view shows it already
        Window,  // an undo or redo, a restore, a put back, a merge, an import, start-up
        Outside, // another program (a sync tool, an editor)
    };
    Q_ENUM(Source)

    // Changes of the folder are taken together once it has been quiet for SettleMs, so a sync
    // tool's temporary file and rename count as one.
    static constexpr int SettleMs = 300;

    DiaryDocument(const QString& folderPath, Clock& clock, Notifier& notifier, Session& session,
                  RecordReadAhead* readAhead = nullptr, QObject* parent = nullptr);
    ~DiaryDocument() override;

    const QString& folderPath() const { return m_folderPath; }
    const DiaryFolder& folder() const { return m_store.folder(); }
    Notifier& notifier() const { return m_notifier; }

    // ---- Reading -------------------------------------------------------------------------

    // Every record of "データ.txt" as the file holds it now. An unreadable file is warned of
    // and reads as no records; lines that are not records are told once per run. Only the
    // lines that changed since the last read are parsed again.
    RecordList readRecords();
    // The same, with the stamp of what was read, for a view that writes the records back.
    RecordList readRecords(FileStamp& stamp);
    // The same without a word about the file's troubles, for figures beside the views (the
    // status line), which tell those troubles themselves.
    RecordList readRecordsQuietly();
    // After a rewrite (rewriteRecords), the records as written, into records and shown (the
    // list a grid draws from), with their bad lines and stamp. Both lists are let go before the
    // read, so the cache brings its own up to date in place instead of copying it. False when
    // the file no longer holds `expected` records (changed again by someone else right after
    // the save): the view then shows it anew.
    bool readBack(qsizetype expected, QVector<DiaryRecord>& records, QVector<DiaryRecord>& shown,
                  QVector<BadLine>& badLines, FileStamp& stamp);
    // "メニュー.txt", the private data, the memo and the help tour's flag as they are now (an
    // unreadable file warned of, as take does).
    QStringList readMenu();
    PrivateData readPrivateData();
    QString readMemo();
    ReadResult<int> readHelpTour();
    // "目標.txt" (GoalFile), the reminder's settings (ReminderFile) and "休み.txt" (RestFile).
    ReadResult<GoalList> readGoals();
    ReadResult<ReminderSettings> readReminder();
    ReadResult<RestList> readRest();

    // The menu, the private data and the memo read again from their files, as a view that
    // opens shows them; the session takes the menu and the private data when they changed.
    QStringList rereadMenu();
    void rereadPrivateData();
    QString rereadMemo();

    // The backups, newest first, and what a copy or one of the diary's files holds now.
    QVector<BackupEntry> listBackups();
    QString backupFolderPath();
    // A copy's bytes in the diary's encoding (Backups::read).
    ReadResult<QByteArray> readBackup(const QString& backupName);
    ReadResult<QByteArray> readNow(const QString& fileName) const;
    // What a sync tool's conflict copy (or another diary's file) holds that the diary lacks.
    CopyMerge::Offer examineCopy(const QString& path, const QString& fileName);
    // What a plan of the records of a CSV file the diary lacks needs of the diary, taken now:
    // the plan itself (CsvImport::plan) uses no store, and is made on another thread.
    CsvImport::Request importRequest(const QString& csvPath);
    // Writes the records to a CSV file (not one of the diary's).
    CsvExport::Result exportCsv(const QString& target,
                                CsvExport::Cells cells = CsvExport::Cells::AsHeld);
    // The items and notes of the records as they are now that an export for spreadsheets
    // guards (CsvExport::formulaCells); 0 when they cannot be read (the export tells why).
    int csvFormulaCells();

    // The value of a read of one of the small files; an unreadable file is warned of.
    // A notice about the file's bytes (another encoding, bytes that are not CP932) is told
    // once per run.
    template <class T> T take(ReadResult<T> result)
    {
        if (result.status == ReadStatus::Unreadable)
            warnUnreadable(result.error);
        if (!result.notice.isEmpty())
            noticeOnce(result.notice);
        return std::move(result.value);
    }

    // ---- The views' writes ---------------------------------------------------------------
    // Each goes through the store (which backs up and never overwrites what it did not read),
    // is one step of the undo history and ends with filesChanged (Source::View).

    // Writes "データ.txt" anew from the records read with stamp with one of them changed or
    // removed (see RecordFile::rewriteEditedIfUnchanged; the list is not copied), badLines,
    // the lines of that read that are not records, kept at their places, and only while the
    // file is still what that read saw. A failure is told and false returned, the file as it
    // was; changedOnDisk then says that the file had been changed by someone else, so the view
    // shows it again as it now is. On success stamp and badLines are the new file's.
    // label names the step in the undo history (a record changed or deleted when empty).
    bool rewriteRecords(const QVector<DiaryRecord>& records, const RecordEdit& edit,
                        QVector<BadLine>& badLines, FileStamp& stamp, bool& changedOnDisk,
                        const QString& label = QString());
    // source: another process's record the window took (RecordInbox) is the window's change.
    WriteStatus addRecord(const DiaryRecord& record, Source source = Source::View);
    // Renames the item in every record of "データ.txt", then in "メニュー.txt" (see
    // ItemRename: a rename the program could not finish is finished at the next start), and
    // its goal and rest days.
    ItemRename::Outcome renameItem(const QString& oldName, const QString& newName);
    // Empties "データ.txt" (a new start); the status names the backup of the old records.
    WriteStatus clearRecords();
    WriteStatus appendMenuItem(const QString& item, Source source = Source::View);
    // The list the views show (the session's menuItems) edited into `items`, merged with the
    // file as it is now (see MenuFile::rewriteMerged; what another program added is kept and
    // told); on success the session takes the list as written. label names the step.
    WriteStatus rewriteMenu(const QStringList& items, const QString& label);
    WriteStatus clearMenu();
    // Refused when the file changed since it was read; the values are then read again and
    // the session takes them.
    WriteStatus writePrivateData(const PrivateData& data);
    WriteStatus writeMemo(const QString& text);

    // ---- The window's writes (Source::Window) --------------------------------------------

    // What a backup holds that the files lack, put back as one step: records in date order,
    // each after the records of its day with a time not later than its own (the records saved
    // since stay); items at the menu's end.
    WriteStatus putBackRecords(QVector<DiaryRecord> records);
    WriteStatus putBackMenuItems(const QStringList& items);
    // Puts the backup in place of its file, as one step (Backups::restore: what the file held
    // is kept as a copy first).
    WriteStatus restoreBackup(const QString& backupName);
    // A conflict copy's chosen records and items taken in, the copy put away (CopyMerge).
    CopyMerge::Outcome mergeCopy(const CopyMerge::Offer& offer, const CopyMerge::Choice& choice,
                                 const QString& copyName);
    // A CSV file's planned records (and, when addItems, its new menu items) read in, as one
    // step.
    CsvImport::Outcome importCsv(const CsvImport::Plan& plan, bool addItems, bool skipBadRows);
    // A rename of a menu item renames its goal and a delete deletes it.
    WriteStatus setGoal(const QString& item, const Goal& shown, const Goal& goal);
    // The rest days of "休み.txt" (see RestFile; item empty: the whole diary). As with the
    // goals, a rename of a menu item renames its rest days and a delete deletes them.
    WriteStatus markRest(const QDate& first, const QDate& last, const QString& item,
                         bool* changed = nullptr);
    WriteStatus clearRest(const QDate& first, const QDate& last, const QString& item,
                          bool* changed = nullptr);
    WriteStatus setWeeklyRest(const QString& item, const WeekdaySet& shown, const WeekdaySet& days);
    WriteStatus writeReminder(const ReminderSettings& settings);
    WriteStatus writeHelpTour(int on);

    // ---- Start-up ------------------------------------------------------------------------

    // One window per diary: the folder's lock, held while the document lives. After
    // HeldElsewhere, `holder` says who has it (DiaryLock::holderText).
    DiaryLock::Result lock(QString& reason, DiaryLock::Holder* holder = nullptr,
                           QString* holderText = nullptr);
    // The temporaries of a save that a crash interrupted, beside the diary, in the backup
    // folder and beside the files that links of the diary point at.
    void removeLeftovers();
    ItemRename::Finished finishInterruptedRename();
    // In a Syncthing folder, the lock file and the temporaries kept from the other machines
    // (the ignore file's lines added once, SyncIgnore).
    SyncIgnore::Outcome keepOwnFilesOutOfSync();
    // The lines of the backups' index that a sync tool kept in conflict copies, written into
    // the index (Backups::mergeIndexCopies).
    WriteStatus mergeBackupIndexCopies();
    // A missing file made: with `content`, or, for the private files, both written with the
    // values of the one still there.
    WriteStatus createFile(const QString& name, const QByteArray& content);
    WriteStatus createPrivateFiles();

    // Start-up has ended: from now on what another program changes is shown. Whatever changed
    // since the document first read a file (during start-up too) is told at once.
    void startWatching();
    // The window has ended: nothing more is told.
    void stopWatching();
    // While paused (a message about the folder is open), changes wait until it is resumed.
    void pauseWatching(bool paused);
    // What changed since the folder was last looked at, told at once (tests, and the timer).
    void settle();

    // ---- Undo ----------------------------------------------------------------------------

    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // What the step to be undone or redone did ("記録の保存 腕立て伏せ 20"), or empty.
    QString undoLabel() const { return m_history.undoLabel(); }
    QString redoLabel() const { return m_history.redoLabel(); }
    // Takes the last step back (or makes it again): the files as they were. A file another
    // program changed since is told, and nothing is changed. True when done.
    bool undo();
    bool redo();

    // The store's system calls, for tests that make a write fail.
    void setSystemCalls(SystemCalls* calls) { m_store.setSystemCalls(calls); }

signals:
    // Files of the diary changed (names as DiaryFiles has them, or the goals', the reminder's
    // and the rest days'): after a completed write, or another program's change.
    void filesChanged(const QStringList& files, DiaryDocument::Source source);
    // The undo history gained, lost or took back a step.
    void historyChanged();
    // The folder changed and has settled: a sync tool's conflict copy may have come.
    void folderSettled();

private:
    // One change of the files: an undo step when named, ended by filesChanged for the files
    // its writes replaced. Changes inside another one are part of it.
    class Change
    {
    public:
        Change(DiaryDocument& document, Source source, const QString& label = QString());
        ~Change();
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

    private:
        DiaryDocument& m_document;
        bool m_step;
    };

    // The name of one of the diary's files at path, or empty.
    QString diaryFileName(const QString& path) const;
    void replaced(const QString& path);
    void changeEnded();
    // The session takes what changed of the menu, the private data and the memo.
    void follow(const QStringList& files);
    void watchFiles();
    // True when the file no longer holds what the store last read or wrote of it.
    bool changedOutside(const QString& name) const;

    bool rewritten(const WriteStatus& status, bool changedOnDisk);
    bool replay(UndoHistory::Outcome (UndoHistory::*step)(), const QString& title);
    // The goals and the rest days follow the menu; a failure is told, the menu's change
    // stands.
    void followMenu(const WriteStatus& goals, const WriteStatus& rest);
    void warnUnreadable(const QString& error);
    void noticeOnce(const QString& notice);
    void reportBadLines(const QVector<BadLine>& badLines);

    QString m_folderPath;
    Clock& m_clock;
    Notifier& m_notifier;
    Session& m_session;
    DiaryStore m_store;
    UndoHistory m_history{m_store};
    RecordCache m_records;
    std::unique_ptr<DiaryLock> m_lock;
    int m_observer = -1;

    int m_changeDepth = 0;
    Source m_changeSource = Source::View;
    QStringList m_changed;

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    bool m_watching = false;
    bool m_paused = false;

    bool m_badLinesReported = false;
    QSet<QString> m_noticesTold;
};
