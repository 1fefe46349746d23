#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// Window-level values shared by the shell and the views. The views read them through
// DiaryContext::session(); the view that owns a value sets it through the context's setter for
// it (the daily rebuild sets StartDate, LastDate, NoRecords, LastCount), the window the rest.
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
