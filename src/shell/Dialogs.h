#pragma once

#include <QString>

// The one layer every message and input box goes through. The real one shows modal boxes;
// tests and the scenario runner install ScriptedDialogs, which records and answers.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // Information icon, OK button.
    virtual void information(const QString& title, const QString& text) = 0;
    // Warning icon, OK button.
    virtual void warning(const QString& title, const QString& text) = 0;
    // Warning icon, OK and Cancel; true only for OK.
    virtual bool confirm(const QString& title, const QString& text) = 0;
    // One-line input box; empty when cancelled.
    virtual QString input(const QString& prompt, const QString& title) = 0;
    // Save-file dialog starting at suggestedPath (a folder and a file name), offering the files
    // of filter ("CSV ファイル (*.csv)"); the chosen path, or empty when cancelled. The dialog
    // itself asks before an existing file is replaced.
    virtual QString saveFileName(const QString& title, const QString& suggestedPath,
                                 const QString& filter) = 0;
};
