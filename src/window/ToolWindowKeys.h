#pragma once

#include <QList>

class QAction;
class QWidget;

// The keys the program's own windows beside the main one (the streaks, the reminder, the
// restore and the help windows) answer alike.
namespace ToolWindowKeys {

// Escape that none of the window's controls took (an open editor takes it first) closes the
// window, and the main window is active again once it has gone; the main window's commands with
// a key (元に戻す, the views, ヘルプ, 終了) work from it
// as from the main window.
void install(QWidget* window, const QList<QAction*>& mainCommands);

} // namespace ToolWindowKeys
