#pragma once

#include <QString>

class Dialogs;
class QTextStream;

// Where the diary is: the folder named on the command line; else the working directory when it
// holds a diary; else the user's diary folder, created on first use (the window puts the sample
// diary into an empty folder).
namespace DiaryLocation {

// ${XDG_DATA_HOME:-~/.local/share}/polarino; a relative XDG_DATA_HOME is ignored, as the base
// directory rules ask.
QString userFolder();
// A folder holds a diary when it has the record file and the menu file (in any letter case):
// a lone "メモ.txt" or "データ.txt" in some folder is not taken for a diary.
bool holdsDiary(const QString& folder);
// The folder of a command line that names none, every command's and the window's: the working
// directory when it holds a diary, else the user's diary folder.
QString defaultFolder(const QString& workingDir, const QString& userFolder);
// The folder the window opens, absolute and clean: DIARY_FOLDER when given (relative to
// workingDir), the user's diary folder with --user-diary, else defaultFolder().
QString choose(const QString& given, bool userDiary, const QString& workingDir,
               const QString& userFolder);
// Makes the folder ready for the diary: creates it (and its missing parents, private to the user)
// when it is not there, and checks that it is a folder the program can read and write.
// Empty when it can be used, else a sentence that says what is wrong.
QString prepare(const QString& folder);
// choose() with the user's diary folder, and prepare(): the folder to open, or empty after
// telling the user why there is none (on err and in a warning box, for a start from the
// desktop menu has no terminal).
QString open(const QString& given, bool userDiary, const QString& workingDir, Dialogs& dialogs,
             QTextStream& err);

} // namespace DiaryLocation
