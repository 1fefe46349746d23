#pragma once

#include <QString>

class FrmMain;
class HelpSystem;
class QWidget;
class ScriptedDialogs;

// The JSON objects of the `dump` step, one compact line each, keys in a fixed order.
namespace StateDump {

enum class Kind
{
    None,
    Frame,
    Button,
    Check,
    Option,
    Label,
    Shape,
    Image,
    List,
    Text,
    Combo,
    Calendar,
    Grid,
    Chart,
    Time,
    Date,
    Tabs
};

// The kind of a control by its class; None for a widget the dumps do not know.
Kind kindOf(const QWidget* control);
QString kindName(Kind kind);

// Shown on the screen: the window is shown and nothing between it and the control is hidden.
bool isShown(const QWidget* control, const QWidget* window);

// One control; window decides its visibility. Empty when the control has no dump kind.
QString control(const QString& name, const QWidget* control, const QWidget* window);
QString window(const FrmMain& window);
// folder: the diary folder, which the paths of save-file answers are shown relative to.
QString messages(const ScriptedDialogs& dialogs, const QString& folder = QString());
QString help(const HelpSystem& help);
// A diary file: its CP932 bytes as text (bytes that do not decode as U+FFFD), null when the
// file is not there.
QString file(const QString& name, const QString& path);
// A UTF-8 file (an export): whether it starts with a byte-order mark, and its text after it
// (bytes that are not UTF-8 as U+FFFD), null when the file is not there.
QString textFile(const QString& name, const QString& path);
// The tool tip on screen: its text, null when none shows.
QString toolTip();

} // namespace StateDump
