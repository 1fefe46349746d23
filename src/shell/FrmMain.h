#pragma once

#include "shell/AppContext.h"
#include "shell/Session.h"
#include "store/RecordFile.h"

#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class GraphicalButton;
class GraphicalCheck;
class DiaryFolder;
class DailyView;
class HistoryView;

// The one window: a toolbar of ten buttons and the help tour switch, and eight view frames on
// one place of which exactly one is visible once start-up has finished.
class FrmMain : public QWidget
{
    Q_OBJECT
public:
    explicit FrmMain(const AppContext& context, QWidget* parent = nullptr);
    ~FrmMain() override;

    // The whole start-up, as when the program is launched.
    void Form_Load();

    // True once the program has ended (by 終了, the title bar or a new start).
    bool isEnded() const { return m_ended; }
    // The visible view frame, or nullptr.
    QFrame* visibleFrame() const;

    Session& session() { return m_session; }
    const AppContext& context() const { return m_context; }

    // Procedures the views call back into.
    void DSP_HELP();
    void HIDE_FRAMES();
    void READ_PRIVATE();
    void READ_MENU();
    void setTitleFromPrivate();
    void focusMainButton();
    // Tells the user of lines of "データ.txt" that are not records, once per run.
    void reportBadLines(const QVector<BadLine>& badLines);

signals:
    // The program has ended; the application quits on it.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildFrames();
    void READ_MEMO();
    void READ_SETTEI();
    void CHK_SAMPLE();
    void checkMissingFiles();
    void processPendingEvents();
    // A message box, held back while start-up has not shown the window yet.
    void tell(bool warning, const QString& title, const QString& text);
    void tellHeldNotices();
    // The common pattern of the seven view buttons.
    void openView(QFrame* frame, const std::function<void()>& rebuild,
                  const std::function<QString()>& helpText, bool rebuildBeforeHide = false);

    void cmdMain_Click();
    void cmdRentai_Click();

public:
    DailyView* dailyView() const { return m_daily.get(); }
    HistoryView* historyView() const { return m_history.get(); }

private:
    void cmdHelp_Click();
    void cmdOwari_Click();
    void chkHelp_Click();
    void endProgram();

    AppContext m_context;
    Session m_session;
    bool m_ended = false;
    bool m_badLinesReported = false;
    struct Notice
    {
        bool warning;
        QString title;
        QString text;
    };
    bool m_holdNotices = false;
    QVector<Notice> m_heldNotices;

public:
    GraphicalButton* cmdMain = nullptr;
    GraphicalButton* cmdRentai = nullptr;
    GraphicalButton* cmdTaijyu = nullptr;
    GraphicalButton* cmdSyuukei = nullptr;
    GraphicalButton* cmdBunseki = nullptr;
    GraphicalButton* cmdCale = nullptr;
    GraphicalButton* cmdMemo = nullptr;
    GraphicalButton* cmdSettei = nullptr;
    GraphicalButton* cmdHelp = nullptr;
    GraphicalButton* cmdOwari = nullptr;
    GraphicalCheck* chkHelp = nullptr;

    QFrame* fraMain = nullptr;
    QFrame* fraRenTai = nullptr;
    QFrame* fraTaijyu = nullptr;
    QFrame* fraSyuukei = nullptr;
    QFrame* fraBunseki = nullptr;
    QFrame* fraCale = nullptr;
    QFrame* fraMemo = nullptr;
    QFrame* fraSettei = nullptr;

private:
    std::unique_ptr<DailyView> m_daily;
    std::unique_ptr<HistoryView> m_history;
};
