#pragma once

#include "StoreResult.h"

#include <QString>
#include <QStringList>

// The diary folders the reminder's check looks at when it is given none: every diary whose
// reminder was turned on in the window, or found on when the window opened it, wherever the
// diary is kept (a synced folder too). A small file of the program's own in the user's
// configuration, ${XDG_CONFIG_HOME:-~/.config}/polarino/reminder-diaries.txt: one absolute
// folder a line, in the file system's encoding, LF. Every change is an atomic replace of the
// file as it is at that moment, so two windows adding their diaries at once both stay.
class ReminderDiaries
{
public:
    explicit ReminderDiaries(QString path);

    // ${XDG_CONFIG_HOME:-~/.config}; a relative XDG_CONFIG_HOME is ignored, as the base
    // directory rules ask.
    static QString configHome();
    // The file in the user's configuration.
    static QString defaultPath();

    const QString& path() const { return m_path; }

    // The folders in the order they were added; Missing while no diary was ever added.
    ReadResult<QStringList> read() const;
    // Adds the folder (made absolute) unless it is there already; the file and its folder are
    // made when missing.
    WriteStatus add(const QString& folder) const;
    // Drops the folders (made absolute) that are there.
    WriteStatus remove(const QStringList& folders) const;

private:
    // Replaces the list by change(list); nothing is written when it leaves the list as it was.
    template <class Change> WriteStatus update(Change change) const;

    QString m_path;
};
