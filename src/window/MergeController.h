#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

class DiaryContext;
class DiaryStore;

// The window's side of a diary that another program changes: a file-sync tool's conflict
// copies found at start-up and whenever the folder changes, offered to be merged (a message
// naming each copy and what it holds that the diary lacks, then a window listing it with a
// check box each); diary files replaced or rewritten from outside, told so the window shows
// them; and records read from a CSV file. Changes of the folder are taken together once it has
// been quiet for SettleMs, so a sync tool's temporary file and rename count as one.
class MergeController : public QObject
{
    Q_OBJECT
public:
    MergeController(DiaryContext& diary, DiaryStore& store, QObject* parent = nullptr);

    static constexpr int SettleMs = 300;

    // Start-up is over: the copies there now are offered, and the folder is watched from now.
    void start();
    // Offers the conflict copies of the folder; `again` includes those the user let be.
    void offerCopies(bool again);
    // Asks for a CSV file and reads its records into the diary.
    void importCsv();
    // What changed since the folder was last looked at, told at once (tests, and the timer).
    void settle();

signals:
    // Diary files changed under the window, by another program or by a merge: the records, the
    // menu, the memo or the private data.
    void filesChanged(bool records, bool menu, bool others);

private:
    void folderChanged();
    void watchFiles();
    // True when the file no longer holds what the store last read or wrote of it.
    bool changedOutside(const QString& name) const;
    QString copyKey(const QString& path) const;

    DiaryContext& m_diary;
    DiaryStore& m_store;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QSet<QString> m_letBe; // copies the user did not want merged, by name, size and time
    bool m_started = false;
    bool m_busy = false;
};
