#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Window-level values shared by the shell and the views. Each view changes only the values its
// own procedures own (the daily rebuild sets StartDate, LastDate, NoRecords, LastCount).
struct Session
{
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
};
