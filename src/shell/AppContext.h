#pragma once

#include <QString>

class Clock;
class Dialogs;
class HelpSystem;

// What the main window is handed: the diary folder and the services tests replace.
struct AppContext
{
    QString diaryFolder; // the working directory holding the six files
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    HelpSystem* help = nullptr;
};
