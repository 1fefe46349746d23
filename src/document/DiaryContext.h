#pragma once

#include "document/DiaryDocument.h"
#include "document/Notifier.h"
#include "document/Session.h"

#include <QString>

class Clock;
class Dialogs;
class HelpSystem;

// The daily reminder's places outside the diary, the window's (WindowStart fills them in):
// empty, as tests leave them unless they set them, no diary is remembered, the timer is not
// asked after and no autostart entry is offered.
struct ReminderPlaces
{
    QString diaries;   // the diaries the check looks at (ReminderDiaries' file)
    QString systemctl; // asked whether the timer is enabled; empty: no systemd running
    QString autostart; // the folder of the desktop's autostart entries
    // The program runs from its build folder, which has no timer of its own.
    bool fromBuildFolder = false;
};

// The services a window is started with: the diary folder and what tests replace.
struct AppContext
{
    QString diaryFolder; // the working directory holding the six files
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    HelpSystem* help = nullptr;
    // The records read while the program started, when they were (see RecordReadAhead).
    RecordReadAhead* recordsReadAhead = nullptr;
    ReminderPlaces reminder{};
};

// One open diary and what goes with it, as the window and every view are handed it: the
// document (the files), the session's values, the notifier (messages and the window's
// requests), the dialogs and the clock.
class DiaryContext
{
public:
    explicit DiaryContext(const AppContext& services);
    DiaryContext(const DiaryContext&) = delete;
    DiaryContext& operator=(const DiaryContext&) = delete;

    DiaryDocument& document() { return m_document; }
    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    Notifier& notifier() { return m_notifier; }
    Dialogs& dialogs() const { return *m_dialogs; }
    Clock& clock() const { return *m_clock; }

private:
    Dialogs* m_dialogs;
    Clock* m_clock;
    Notifier m_notifier;
    Session m_session;
    DiaryDocument m_document;
};
