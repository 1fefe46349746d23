#pragma once

#include "store/StoreResult.h"

#include <QByteArray>
#include <QString>

// Where no systemd user timer runs the reminder's check: an XDG autostart entry that starts,
// at each login, a shell loop running `PROGRAM --remind` every ten minutes (each run checks
// every remembered diary, as the timer's does). Written on the user's request only, atomically,
// into ${XDG_CONFIG_HOME:-~/.config}/autostart.
class ReminderAutostart
{
public:
    static const QString FileName; // "jp.polarino.Polarino-reminder.desktop"

    // folder: the autostart folder; program: the program the loop runs.
    ReminderAutostart(QString folder, QString program);

    QString path() const;
    bool exists() const;
    // Makes the folder when missing and writes the entry.
    WriteStatus write() const;

    // The entry's text for the program (its Exec line quoted as the Desktop Entry rules ask).
    static QByteArray entry(const QString& program);

private:
    QString m_folder;
    QString m_program;
};
