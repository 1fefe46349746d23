#pragma once

#include "scenario/ScenarioScript.h"

#include <QObject>
#include <QQueue>
#include <QString>
#include <memory>
#include <optional>

class FrmMain;
class HelpSystem;
class QTextStream;
class QWidget;
class ScriptedClock;
class ScriptedDialogs;

// Replays a scenario against the real main window: writes the diary's files, sets the clock,
// starts the window, drives its controls with real mouse and key events and prints the dumps.
// The application object must exist; the runner sets up its fonts and screen scale once.
class ScenarioRunner : public QObject
{
    Q_OBJECT
public:
    ScenarioRunner(const QString& diaryFolder, QTextStream& out, QObject* parent = nullptr);
    ~ScenarioRunner() override;

    // Runs every step in order. 0 when all ran; 1 when a step failed, with error() as
    // "line N: reason"; 2 when the platform cannot run scenarios at all.
    int execute(const QString& scenarioText);
    const QString& error() const { return m_error; }

    // Runs a scenario in diaryFolder (created when missing), or in a fresh temporary folder
    // removed afterwards when diaryFolder is empty. Returns as execute(); 2 when the folder
    // cannot be made.
    static int run(const QString& scenarioText, const QString& diaryFolder, QTextStream& out,
                   QString& error);

signals:
    // The window has been created and loaded (for tests that hook into it).
    void started(FrmMain* window);

private:
    using Handler = QString (ScenarioRunner::*)(const ScenarioStep&);
    static Handler handlerFor(const QString& command);

    QString runStep(const ScenarioStep& step);
    QString checkDialogs();

    QString writeFile(const ScenarioStep& step);
    QString emptyFile(const ScenarioStep& step);
    QString deleteFile(const ScenarioStep& step);
    QString setToday(const ScenarioStep& step);
    QString setNow(const ScenarioStep& step);
    QString wait(const ScenarioStep& step);
    QString setPalette(const ScenarioStep& step);
    QString start(const ScenarioStep& step);
    QString click(const ScenarioStep& step);
    QString pick(const ScenarioStep& step);
    QString type(const ScenarioStep& step);
    QString key(const ScenarioStep& step);
    QString cell(const ScenarioStep& step);
    QString date(const ScenarioStep& step);
    QString drag(const ScenarioStep& step);
    QString answer(const ScenarioStep& step);
    QString input(const ScenarioStep& step);
    QString saveFile(const ScenarioStep& step);
    QString openFile(const ScenarioStep& step);
    QString choose(const ScenarioStep& step);
    QString ask(const ScenarioStep& step);
    QString close(const ScenarioStep& step);
    QString dump(const ScenarioStep& step);
    QString dumpFile(const ScenarioStep& step);
    QString dumpText(const ScenarioStep& step);
    QString screenshot(const ScenarioStep& step);
    QString call(const ScenarioStep& step);
    QString hover(const ScenarioStep& step);

    // Empty when the window is running; else why a step cannot drive it.
    QString needRunningWindow() const;
    // Finds a control for driving: it must exist and be shown. enabled tells whether it
    // reacts at all (a disabled control takes the step without effect).
    QString findForInput(const QString& name, QWidget*& control, bool& enabled) const;
    // Makes the window (the main one when none is given) the active one, so that clicks and
    // keys reach it with its focus and its shortcuts.
    QString activateWindow(QWidget* window = nullptr) const;
    QString filePath(const QString& name) const;
    std::optional<QString> chosenPath(const ScenarioStep& step) const;

    QString m_folder;
    QTextStream& m_out;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<ScriptedClock> m_clock;
    std::unique_ptr<HelpSystem> m_help;
    std::unique_ptr<FrmMain> m_window;
    // Lines of the queued answers not yet taken by a box.
    QQueue<int> m_confirmLines;
    QQueue<int> m_inputLines;
    QQueue<int> m_saveLines;
    QQueue<int> m_openLines;
    QQueue<int> m_chooseLines;
    QQueue<int> m_askLines;
    qsizetype m_logSeen = 0;
    QString m_error;
    int m_failLine = 0; // the line a failure is reported at
};
