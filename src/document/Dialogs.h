#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>
#include <QVector>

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
    // Open-file dialog starting in folder, offering the files of filter; the chosen path, or
    // empty when cancelled.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    // A list with a check box on each entry, ticked as `ticked` says, with OK and Cancel; on
    // OK, true with `ticked` as the user left the boxes.
    virtual bool chooseItems(const QString& title, const QString& text, const QStringList& items,
                             QVector<bool>& ticked) = 0;
    // A question answered by one of `buttons`, the first the default; Escape or closing the box
    // answers the last. The index of the button pressed.
    virtual int ask(const QString& title, const QString& text, const QStringList& buttons) = 0;
    // While work runs on another thread: its progress (the future's progress value, 0 to 100)
    // with a Cancel button, modal, until the work has finished. Cancel asks the work to stop
    // (QFuture::cancel) and waits for it to end. Work that ends at once shows no box. False
    // when cancelled.
    virtual bool progress(const QString& title, const QString& text, QFuture<void> work) = 0;
};
