#pragma once

#include "document/DiaryContext.h"

#include <QWidget>
#include <array>
#include <memory>

class HelpSystem;
class RecordInbox;
class QAction;
class QMenu;
class QFrame;
class GraphicalButton;
class GraphicalCheck;
class QMenuBar;
class ReminderWindow;
class RestoreWindow;
class RunStatus;
class StatusLine;
class StreaksWindow;
class MergeController;
class View;

// The one window: a toolbar of ten buttons and the help tour switch, and eight view frames on
// one place of which exactly one is visible once start-up has finished; the menu bar above them
// and the status line of the runs (RunStatus) below.
class FrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit FrmMain(const AppContext& services, QWidget* parent = nullptr);
    ~FrmMain() override;

    // Start-up, as when the program is launched: the files read, the window shown. The rest
    // (the start-up boxes, the other views, the help tour) goes on from the event loop once
    // the window has been painted; startUpEnded() tells when it is over.
    void Form_Load();
    // True once start-up is over and the window is in use.
    bool hasStartedUp() const { return m_startedUp; }

    // True once the program has ended (by 終了, the title bar or a new start).
    bool isEnded() const { return m_ended; }
    // True when start-up ended at once because another window has the diary.
    bool wasRefused() const { return m_refused; }
    // The visible view frame, or nullptr.
    QFrame* visibleFrame() const;

    DiaryContext& diary() { return m_diary; }

    // Writes the records to a CSV file the user picks (Ctrl+E, or the window's context menu
    // on the grids and anywhere else that has no menu of its own).
    void exportCsv();
    // The diary's last step taken back, or made again; the shown view and the daily view show
    // the files as they then are.
    void undo();
    void redo();
    const Session& session() const { return m_diary.session(); }
    // 終了 (Ctrl+Q), for the windows that end the program from their own keys.
    QAction* quitAction() const { return actOwari; }

public slots:
    // ツール → 連続記録と目標... (Ctrl+G): the streaks and goals window, for today.
    void openStreaks();
    // ファイル → バックアップから戻す...: the copies in the backup folder, to put back from.
    void openRestore();
    // ツール → リマインダー...: the daily reminder's settings.
    void openReminder();
    // The daily view for today on screen, its count box ready for the next record (the
    // desktop entry's 「今日の記録を追加」, --add-window).
    void readyRecordEntry();

signals:
    // The program has ended; the application quits on it.
    void ended();
    // Start-up is over (not told when it ended the program).
    void startUpEnded();

public slots:
    // Reads the records of a CSV file the user picks (ファイル(F) → CSV から読み込む...).
    void importCsv();
    // Offers every conflict copy in the diary folder, also those the user let be before.
    void mergeConflictCopies();

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // One toolbar button and the view it opens, in toolbar order.
    struct ViewEntry
    {
        GraphicalButton* button = nullptr;
        QFrame* frame = nullptr;
        View* view = nullptr; // built with the window (the first) or once it is on screen
        View* (*make)(DiaryContext&, QFrame*) = nullptr;
    };
    static constexpr int ViewCount = 8;

    void buildToolbar();
    // The menu bar above the toolbar: every command of the window with its key, each through
    // the handler of its button.
    void buildMenuBar();
    void showAbout();
    // Builds the views not built yet; those built after start-up's reading of the menu and the
    // private data are brought up to date as if they had been there.
    void buildViews();
    // Start-up after the window's first paint.
    void continueStartUp();

    void READ_PRIVATE();
    void READ_MENU();
    void READ_MEMO();
    void READ_SETTEI();
    void CHK_SAMPLE();
    void DSP_HELP();
    void HIDE_FRAMES();
    void setTitleFromPrivate();
    void checkMissingFiles();
    void finishInterruptedRename();
    // In a Syncthing folder: the lock file and the temporaries kept from the other machines.
    void keepOwnFilesOutOfSync();
    // Both machines backed up while apart: the labels of the other's copies come in.
    void mergeBackupLabels();
    // One window per diary: false (the user told, the program ended) when another has it.
    bool lockDiary();
    void removeLeftovers();

    // The common pattern of the toolbar's view buttons.
    void openView(const ViewEntry& entry);
    void cmdHelp_Click();
    void cmdOwari_Click();
    void chkHelp_Click();
    void endProgram();
    // The diary's files changed by an undo, a restore, a merge, an import or another program
    // (a view's own save it shows itself): the daily view and the shown view are rebuilt.
    void filesChanged(DiaryDocument::Source source);

    // A diary whose reminder is on (set here or on another machine of a synced folder) is
    // checked by the timer from now on, wherever it is kept.
    void rememberReminder();

    DiaryContext m_diary;
    HelpSystem* m_help;
    ReminderPlaces m_reminderPlaces;
    bool m_startedUp = false;
    bool m_ended = false;
    bool m_refused = false;
    bool m_filesRead = false;
    bool m_shown = false;
    bool m_painted = false;
    static constexpr int FirstPaintWaitMs = 500;
    bool m_waitingForPaint = false;

    std::array<ViewEntry, ViewCount> m_views;
    GraphicalButton* cmdMain = nullptr;
    GraphicalButton* cmdHelp = nullptr;
    GraphicalButton* cmdOwari = nullptr;
    GraphicalCheck* chkHelp = nullptr;
    QAction* actExportCsv = nullptr;
    QAction* actOwari = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    void buildEditActions(QMenu* edit);
    // The menu bar's commands that have a key, which the program's other windows answer too.
    QList<QAction*> keyedCommands() const;
    void updateEditActions();
    void showReplayed();
    // A window of the program's own opens centred over this one, shrunk to the screen's free
    // area where it is larger, and never with its title bar off that area.
    void placeOver(QWidget* window) const;
    QAction* actHelpTour = nullptr;
    QMenuBar* m_menuBar = nullptr;
    // The toolbar and the view frames, below the menu bar.
    QWidget* m_client = nullptr;
    // Below the client area: the runs where records are made.
    StatusLine* m_statusLine = nullptr;
    RunStatus* m_runStatus = nullptr;
    StreaksWindow* m_streaks = nullptr;
    RestoreWindow* m_restore = nullptr;
    ReminderWindow* m_reminder = nullptr;
    MergeController* m_merge = nullptr;
    RecordInbox* m_inbox = nullptr;
};
