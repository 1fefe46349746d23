#pragma once

#include "store/BackupDiff.h"
#include "store/Backups.h"

#include <QHash>
#include <QWidget>

class DiaryContext;
class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

// バックアップから戻す: a window of its own listing the copies in the backup folder, newest
// made first, each with its time, the action that made it, its file and its number of records
// (items for the menu). Choosing one shows what it holds that the file lacks and what the file
// holds that it lacks. Two ways back, each confirmed first and each one step of the undo
// history: the chosen missing records (or items) put back, everything saved since kept; or the
// whole file replaced by the copy, what it held kept as a copy first. The lists follow every
// change of the records and the menu while the window is shown.
class RestoreWindow : public QWidget
{
    Q_OBJECT
public:
    // Every read and write goes through the diary document.
    RestoreWindow(DiaryContext& diary, QWidget* parent);

    // Lists the copies again; the chosen one stays chosen while it is there.
    void refresh();
    // Shows the difference of the copy at row (from 0) of the list.
    void choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDifference();
    void countNext();
    void updateButtons();
    void putBack();
    void replaceWhole();
    QString entryText(const BackupEntry& entry) const;
    QByteArray currentBytes(const QString& fileName) const;

    DiaryContext& m_diary;
    QLabel* lblBackups = nullptr;
    QListWidget* lstBackups = nullptr;
    QLabel* lblMissing = nullptr;
    QListWidget* lstMissing = nullptr;
    QLabel* lblAdded = nullptr;
    QListWidget* lstAdded = nullptr;
    QLabel* lblChosen = nullptr;
    QPushButton* cmdPutBack = nullptr;
    QPushButton* cmdReplace = nullptr;
    QPushButton* cmdRestoreClose = nullptr;

    QVector<BackupEntry> m_entries;
    QHash<QString, qsizetype> m_counts; // a copy's records or items, by its name
    QTimer* m_counting = nullptr;
    QString m_chosen; // the chosen copy's name
    BackupDiff::Records m_records;
    BackupDiff::Items m_items;
};
