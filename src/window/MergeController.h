#pragma once

#include "store/CsvImport.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

class DiaryContext;

// The window's side of a diary that a file-sync tool keeps: the tool's conflict copies, found
// at start-up and whenever the folder has changed and settled (the diary document watches it),
// offered to be merged (a message naming each copy and what it holds that the diary lacks, then
// a window listing it with a check box each); and records read from a CSV file. Every write
// goes through the diary document, which tells the views. A CSV file is read and planned off
// the window's thread, behind a progress box with Cancel.
class MergeController : public QObject
{
    Q_OBJECT
public:
    explicit MergeController(DiaryContext& diary, QObject* parent = nullptr);

    // Offers the conflict copies of the folder; `again` includes those the user let be.
    void offerCopies(bool again);
    // Asks for a CSV file and reads its records into the diary.
    void importCsv();

private:
    // While a message is open the document keeps what changes in the folder for later.
    void setBusy(bool busy);
    // The CSV file read and planned on another thread behind a progress box; none when the
    // user cancelled it.
    std::optional<CsvImport::Plan> planImport(const QString& path);
    QString copyKey(const QString& path) const;

    DiaryContext& m_diary;
    QSet<QString> m_letBe; // copies the user did not want merged, by name, size and time
    bool m_busy = false;
};
