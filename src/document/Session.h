#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

// Window-level values shared by the window and the views. Everyone reads them; the view that
// owns a value sets it (the daily rebuild sets StartDate, LastDate, NoRecords, LastCount), the
// window and the diary document the rest. The setters that tell say so.
class Session : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The diary's menu items in list order, as READ_MENU filled the item lists.
    QStringList menuItems;

    QDate DisplayDate;
    QString StartDate; // "yyyy/mm/dd" of the first record; empty when there are none
    QString LastDate;  // of the last record
    bool NoRecords = false;
    float LastCount = 0.0f;

    QString UserName;
    QString ThemeTitle;
    QString ZeroComment;

    // The memo as READ_MEMO read it, for the notes view.
    QString MemoText;

    // The grid row (and so the record's place in the file, from 1) picked in the notes view
    // or in the editing view; one value for both.
    int ChosenRow = 0;

    bool SampleMode = false;
    bool StartingUp = false;
    int HelpTourOn = 0;
    QString HelpText;
    QString HelpFileName;

    // The values the views follow; each of these tells every subscriber.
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
    void setLastCount(float count) { LastCount = count; }
    // The day the daily view's own calendar picked; the daily view rebuilds itself for it.
    void setDisplayDateQuietly(const QDate& date) { DisplayDate = date; }
    // The grid row picked in the notes view or in the editing view (one value for both).
    void setChosenRow(int row) { ChosenRow = row; }
    // The memo as the notes view saved it.
    void setMemoText(const QString& text) { MemoText = text; }
    // The private data a new start saved, the program ending at once: the window keeps its
    // title.
    void setPrivateDataQuietly(const QString& userName, const QString& themeTitle,
                               const QString& zeroComment);

signals:
    void menuChanged();
    void privateDataChanged();
    void displayDateSet();
};
