#pragma once

#include "document/Session.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/ItemRename.h"
#include "store/PrivateData.h"
#include "store/RecordCache.h"
#include "store/RecordFile.h"
#include "store/ReminderFile.h"
#include "store/StoreResult.h"
#include "store/UndoHistory.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVector>

class Clock;
class Dialogs;
class HelpSystem;

// The services a window is started with: the diary folder and what tests replace.
struct AppContext
{
    QString diaryFolder; // the working directory holding the six files
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    HelpSystem* help = nullptr;
    // The records read while the program started, when they were (see RecordReadAhead).
    RecordReadAhead* recordsReadAhead = nullptr;
};

// What every view is handed: the window-level values, the services, the one way the diary's
// files are read and their trouble told, and the changes views follow.
class DiaryContext : public QObject
{
    Q_OBJECT
public:
    explicit DiaryContext(const AppContext& services, QObject* parent = nullptr);

    // The window-level values, for reading. A value a view owns is set by that view through
    // its setter below; the window sets the others.
    const Session& session() const { return m_session; }
    const QString& folderPath() const { return m_folderPath; }
    const DiaryFolder& folder() const { return m_store.folder(); }
    Dialogs& dialogs() const { return *m_dialogs; }
    Clock& clock() const { return *m_clock; }
    HelpSystem& help() const { return *m_help; }

    // Every record of "データ.txt" as the file holds it now. An unreadable file is warned of
    // and reads as no records; lines that are not records are told once per run. Only the
    // lines that changed since the last read are parsed again.
    RecordList readRecords();
    // The same, with the stamp of what was read, for a view that writes the records back.
    RecordList readRecords(FileStamp& stamp);
    // Writes "データ.txt" anew from the records read with stamp with one of them changed or
    // removed (see RecordFile::rewriteEditedIfUnchanged; the list is not copied), badLines,
    // the lines of that read that are not records, kept at their places, and only while the
    // file is still what that read saw. A failure is told and false returned, the file as it
    // was; changedOnDisk then says that the file had been changed by someone else, so the view
    // shows it again as it now is. On success the other views are told, and stamp and
    // badLines are the new file's.
    // label names the step in the undo history (a record changed or deleted when empty).
    bool rewriteRecords(const QVector<DiaryRecord>& records, const RecordEdit& edit,
                        QVector<BadLine>& badLines, FileStamp& stamp, bool& changedOnDisk,
                        const QString& label = QString());
    // After such a rewrite, the records as written, into records and shown (the list a grid
    // draws from), with their bad lines and stamp. Both lists are let go before the read, so
    // the cache brings its own up to date in place instead of copying it. False when the file
    // no longer holds `expected` records (changed again by someone else right after the
    // save): the view then shows it anew.
    bool readBack(qsizetype expected, QVector<DiaryRecord>& records, QVector<DiaryRecord>& shown,
                  QVector<BadLine>& badLines, FileStamp& stamp);
    // The diary's writes. Each goes through the diary's one store (which backs up and never
    // overwrites what it did not read) and tells the other views when it succeeded; the
    // status is for the view's own message.
    WriteStatus addRecord(const DiaryRecord& record);
    // Renames the item in every record of "データ.txt", then in "メニュー.txt" (see
    // ItemRename: a rename the program could not finish is finished at the next start).
    ItemRename::Outcome renameItem(const QString& oldName, const QString& newName);
    // Empties "データ.txt" (a new start); the status names the backup of the old records.
    WriteStatus clearRecords();
    // "メニュー.txt" as it is now (an unreadable file warned of, as take does).
    QStringList readMenu();
    // The menu, the private data and the memo read again from their files, as a view that
    // opens shows them; the menu and the private data are told to the views when they changed.
    QStringList rereadMenu();
    void rereadPrivateData();
    QString rereadMemo();
    WriteStatus appendMenuItem(const QString& item);
    // The list the views show (session().menuItems) edited into `items`, merged with the file
    // as it is now (see MenuFile::rewriteMerged; what another program added is kept and told);
    // on success the views are told the list as written.
    // label names the step in the undo history.
    WriteStatus rewriteMenu(const QStringList& items, const QString& label);
    WriteStatus clearMenu();
    // Refused when the file changed since it was read; the values are then read again and
    // shown (session() holds them).
    WriteStatus writePrivateData(const PrivateData& data);
    WriteStatus writeMemo(const QString& text);
    // What a backup holds that the files lack, put back as one step: records each after the
    // records of its day, in date order (the records saved since stay); items at the menu's
    // end. On failure the ones put back before it stay and the status tells.
    WriteStatus putBackRecords(QVector<DiaryRecord> records);
    WriteStatus putBackMenuItems(const QStringList& items);
    // Puts the backup in place of its file, as one step (Backups::restore: what the file held
    // is kept as a copy first).
    WriteStatus restoreBackup(const QString& backupName);
    // "目標.txt" (GoalFile): a rename of a menu item renames its goal and a delete deletes it.
    ReadResult<GoalList> readGoals();
    WriteStatus setGoal(const QString& item, const Goal& shown, const Goal& goal);
    // The reminder's settings beside the goals (ReminderFile).
    ReadResult<ReminderSettings> readReminder();
    WriteStatus writeReminder(const ReminderSettings& settings);

    // Every write above is one step of the undo history; a command that writes twice (an item
    // renamed in the records and in the menu) makes the two one step while a Step it made
    // lives.
    class Step
    {
    public:
        Step(DiaryContext& diary, const QString& label);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        DiaryContext& m_diary;
    };
    bool canUndo() const { return m_history.canUndo(); }
    bool canRedo() const { return m_history.canRedo(); }
    // What the step to be undone or redone did ("記録の保存 腕立て伏せ 20"), or empty.
    QString undoLabel() const { return m_history.undoLabel(); }
    QString redoLabel() const { return m_history.redoLabel(); }
    // Takes the last step back (or makes it again): the files as they were, the views told.
    // A file another program changed since is told, and nothing is changed. True when done.
    bool undo();
    bool redo();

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

    // A message box, or, while messages are held, one kept for releaseMessages().
    void tell(bool warning, const QString& title, const QString& text);
    // Start-up holds what it finds about the files until the window is on screen.
    void holdMessages();
    void releaseMessages();

    // The values the views follow; each setter tells every subscriber.
    void setMenuItems(const QStringList& items);
    void setPrivateData(const QString& userName, const QString& themeTitle,
                        const QString& zeroComment);
    // The daily view shows the day and is rebuilt for it.
    void setDisplayDate(const QDate& date);
    // The values a view owns and the others read; setting one tells no one.
    // The daily rebuild: whether the file holds records, and the dates of its first and its
    // last record (both empty when it holds none).
    void setRecordSpan(bool noRecords, const QString& startDate, const QString& lastDate);
    // The daily rebuild: the count the record entry offers next.
    void setLastCount(float count);
    // The day the daily view's own calendar picked; the daily view rebuilds itself for it.
    void setDisplayDateQuietly(const QDate& date);
    // The grid row picked in the notes view or in the editing view (one value for both).
    void setChosenRow(int row);
    // The memo as the notes view saved it.
    void setMemoText(const QString& text);
    // The private data a new start saved, the program ending at once: the window keeps its
    // title.
    void setPrivateDataQuietly(const QString& userName, const QString& themeTitle,
                               const QString& zeroComment);
    // The keyboard focus goes back to the toolbar's first button.
    void requestHomeFocus();
    // The program ends at once, as after the toolbar's exit button but without closing the
    // help windows (a new start).
    void requestEnd();

signals:
    void menuChanged();
    void privateDataChanged();
    void displayDateSet();
    void recordsChanged();
    // The undo history gained, lost or took back a step.
    void historyChanged();
    void homeFocusRequested();
    void endRequested();

private:
    // The window reads and seeds the files at start-up through the store itself, and sets
    // the values no view owns (start-up, the sample mode, the help tour).
    friend class FrmMain;
    DiaryStore& store() { return m_store; }
    Session& windowSession() { return m_session; }
    // "データ.txt" changed under the views.
    void recordsWritten();
    // The goals follow the menu; a failure is told, the menu's change stands.
    void followMenu(const WriteStatus& goals);

    // Tells the outcome of a rewrite; true when it succeeded.
    bool rewritten(const WriteStatus& status, bool changedOnDisk);
    bool replayed(const UndoHistory::Outcome& outcome, const QString& title);
    void warnUnreadable(const QString& error);
    void noticeOnce(const QString& notice);
    void reportBadLines(const QVector<BadLine>& badLines);

    struct Notice
    {
        bool warning;
        QString title;
        QString text;
    };

    QString m_folderPath;
    DiaryStore m_store;
    UndoHistory m_history{m_store};
    Dialogs* m_dialogs;
    Clock* m_clock;
    HelpSystem* m_help;
    Session m_session;
    bool m_holdMessages = false;
    QVector<Notice> m_heldMessages;
    bool m_badLinesReported = false;
    QSet<QString> m_noticesTold;
    RecordCache m_records;
};
