#include "window/FrmMain.h"

#include "document/Clock.h"
#include "document/Dialogs.h"
#include "document/RecordHandOver.h"
#include "document/View.h"
#include "store/Backups.h"
#include "store/CsvExport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/ItemRename.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/PrivateData.h"
#include "store/SafeWrite.h"
#include "store/SettingsFile.h"
#include "store/SyncIgnore.h"
#include "store/SystemText.h"
#include "ui/AccessibleFaces.h"
#include "ui/AccessibleNames.h"
#include "ui/FocusReturn.h"
#include "ui/GraphicalButton.h"
#include "ui/GraphicalCheck.h"
#include "ui/StatusLine.h"
#include "ui/SvgIcon.h"
#include "ui/Twips.h"
#include "views/calendar/CalendarView.h"
#include "views/daily/DailyView.h"
#include "views/editing/EditingView.h"
#include "views/filter/FilterView.h"
#include "views/history/HistoryView.h"
#include "views/notes/NotesView.h"
#include "views/sorted/SortedView.h"
#include "views/tally/TallyView.h"
#include "window/AppSetup.h"
#include "window/HelpSystem.h"
#include "window/MergeController.h"
#include "window/ReminderWindow.h"
#include "window/RestoreWindow.h"
#include "window/RunStatus.h"
#include "window/StreaksWindow.h"
#include "window/ToolWindowKeys.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// The pictures, the help document and the sample diary live in the library's resources,
// which a static library must register itself.
static void initResources()
{
    Q_INIT_RESOURCE(polarino);
}

namespace {

const QString SampleStartDate = QStringLiteral("2004/10/23");
const QString SampleUserName = QStringLiteral("ソラネ");
const QString SampleThemeTitle = QStringLiteral("筋トレ編");
const QString SampleZeroComment = QStringLiteral("今日も一日ハッスルマッスル！");
const QDate SampleDay(2004, 10, 27);

QString startupHelpText()
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("ポラリノに興味をもっていただきありがとうございます。(^o^)／") + br + br +
           QStringLiteral(
               "このソフトは簡単入力、楽しい表示で三日坊主とさよならする継続支援ソフトです。") +
           br + QStringLiteral("メニューと回数を入力するだけの超簡単入力！") + br +
           QStringLiteral("多彩な表示内容で行動意識の継続を促します。 ") + br + br +
           QStringLiteral("※サンプルでは『筋トレ』をテーマにしていますが、工夫次第でいろいろ使える"
                          "と思います。 ") +
           br + br + br + QStringLiteral("<入力方法>") + br +
           QStringLiteral("①「メニュー」リストから項目を選択します。") + br + br +
           QStringLiteral("②前回の回数が表示されますので↑↓ボタンで今回の回数を指定します。") + br +
           QStringLiteral("（表示欄に直接入力してEnterキーでもＯＫ）") + br + br +
           QStringLiteral(
               "③あとはフロッピーアイコン（保存ボタン）をクリックするかEnterキーを押すだけ。") +
           br + br + QStringLiteral("リストとグラフに結果が表示されます。") + br +
           QStringLiteral("グラフは生データ、項目別、時間別の３つに切り替えることができます。") +
           br + br +
           QStringLiteral("左上のフェイスマークはその日での実行種類数に連動しています。") + br +
           QStringLiteral("１種類で「ムスッ」、２種類で「ニコ」、３種類以上で「笑い」です。") + br +
           br + QStringLiteral("その他、色の変化でも把握できます。") + br;
}

template <class V> View* build(DiaryContext& diary, QFrame* frame)
{
    return new V(diary, frame);
}

// The toolbar's eight view buttons in order, each with the frame it shows and its view.
struct ViewButton
{
    const char* name;
    int x;
    const char* caption;
    const char* toolTip;
    const char* icon;
    const char* frame;
    View* (*makeView)(DiaryContext&, QFrame*);
};

const ViewButton ViewButtons[] = {
    {"cmdMain", 75, "メイン", "メイン画面を表示します", "main", "fraMain", &build<DailyView>},
    {"cmdRentai", 1200, "全グラフ", "現在までの全グラフを表示します", "rentai", "fraRenTai",
     &build<HistoryView>},
    {"cmdTaijyu", 2325, "範囲指定", "表示条件を指定できます", "taijyu", "fraTaijyu",
     &build<FilterView>},
    {"cmdSyuukei", 3450, "集計表示", "月別、日別の集計結果を表示します", "syuukei", "fraSyuukei",
     &build<TallyView>},
    {"cmdBunseki", 4575, "並び替え", "データを並び替えて表示できます", "bunseki", "fraBunseki",
     &build<SortedView>},
    {"cmdCale", 5700, "カレンダー", "実施状況把握カレンダーを表示します", "cale", "fraCale",
     &build<CalendarView>},
    {"cmdMemo", 6825, "一言日記", "ちょっとした日記を記録、表示します", "memo", "fraMemo",
     &build<NotesView>},
    {"cmdSettei", 7950, "編集", "編集画面を表示します", "settei", "fraSettei", &build<EditingView>},
};
static_assert(std::size(ViewButtons) == 8);

GraphicalButton* toolbarButton(QWidget* window, const char* name, int x, const char* caption,
                               const char* toolTip, const char* icon)
{
    auto* button = new GraphicalButton(window);
    Twips::place(button, name, x, 0, 1140, 840);
    button->setText(QString::fromUtf8(caption));
    button->setToolTip(QString::fromUtf8(toolTip));
    button->setIcon(SvgIcon::fromFile(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(icon))));
    button->setIconSize(Twips::size(420, 420));
    return button;
}

// The client area in a scroll area of its own size, or of the room where that is smaller; a
// scroll bar's width is taken from the room too.
QScrollArea* scrollingClient(QWidget* window, QWidget* client, const QSize& room)
{
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("clientScroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidget(client);
    const int bar = area->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
    bool across = client->width() > room.width();
    bool down = client->height() > room.height();
    if (down && !across)
        across = client->width() + bar > room.width();
    if (across && !down)
        down = client->height() + bar > room.height();
    area->resize(std::min(client->width() + (down ? bar : 0), room.width()),
                 std::min(client->height() + (across ? bar : 0), room.height()));
    return area;
}

// What the view left freed goes back to the system: the C library keeps the pages of freed
// blocks below its mapping threshold for later, and a long diary's tables (a grid's rows, a
// chart's values) are megabytes of them. Done once the new view is on screen, so that its own
// tables took what they could of them first.
void returnFreedTables()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace

FrmMain::FrmMain(const AppContext& services, QWidget* parent)
    : QWidget(parent), m_diary(services), m_help(services.help), m_reminderPlaces(services.reminder)
{
    initResources();
    // Before the first combo box or calendar: a screen reader may ask for one as it is made.
    AccessibleFaces::install();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(" ポラリノ"));
    setWindowIcon(SvgIcon::fromFile(QStringLiteral(":/icons/app.svg")));
    // Fixed single border: no resizing, no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // The client area keeps the layout's size and places; the window grows by the menu bar
    // above it and the status line below it.
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("clientArea"));
    m_client->setFixedSize(Twips::size(11880, 8475));
    buildToolbar();
    buildMenuBar();
    const int menuHeight = m_menuBar->sizeHint().height();
    // On a screen too small for the window at its smallest scale, the client area scrolls in
    // the room the screen leaves it.
    QWidget* shown = m_client;
    const QSize room = AppSetup::clientRoom();
    if (room.isValid() && (room.width() < m_client->width() || room.height() < m_client->height()))
        shown = scrollingClient(this, m_client, room);
    m_menuBar->setGeometry(0, 0, shown->width(), menuHeight);
    shown->move(0, menuHeight);
    // The status line below the client area, as the menu bar above it: the window grows by it.
    m_statusLine = new StatusLine(this);
    m_statusLine->setObjectName(QStringLiteral("lblRunStatus"));
    const int statusHeight = StatusLine::heightFor(m_statusLine->font());
    m_statusLine->setGeometry(0, menuHeight + shown->height(), shown->width(), statusHeight);
    setFixedSize(shown->width(), menuHeight + shown->height() + statusHeight);
    m_runStatus = new RunStatus(m_diary, m_statusLine, this);
    if (auto* menu = m_views[0].frame->findChild<QListWidget*>(QStringLiteral("lstAct")))
        m_runStatus->followList(menu);
    connect(m_statusLine, &StatusLine::clicked, this, &FrmMain::openStreaks);
    connect(&m_diary.session(), &Session::privateDataChanged, this, &FrmMain::setTitleFromPrivate);
    connect(&m_diary.notifier(), &Notifier::homeFocusRequested, this,
            [this] { cmdMain->setFocus(); });
    connect(&m_diary.notifier(), &Notifier::endRequested, this, &FrmMain::endProgram);
    connect(&m_diary.document(), &DiaryDocument::filesChanged, this,
            [this](const QStringList&, DiaryDocument::Source source) { filesChanged(source); });
    m_merge = new MergeController(m_diary, this);
}

FrmMain::~FrmMain()
{
    // The views go before the context they were handed.
    for (const ViewEntry& entry : m_views)
        delete entry.frame;
}

void FrmMain::buildToolbar()
{
    for (int i = 0; i < ViewCount; ++i) {
        const ViewButton& b = ViewButtons[i];
        auto* frame = new QFrame(m_client);
        Twips::place(frame, b.frame, 75, 850, 11745, 7545);
        frame->setFrameShape(QFrame::NoFrame);
        frame->hide();
        m_views[i] = {toolbarButton(m_client, b.name, b.x, b.caption, b.toolTip, b.icon), frame,
                      nullptr, b.makeView};
        const ViewEntry& entry = m_views[i];
        connect(entry.button, &QAbstractButton::clicked, this, [this, &entry] { openView(entry); });
    }
    cmdMain = m_views[0].button;
    static_assert(ViewCount > 0);
    cmdHelp =
        toolbarButton(m_client, "cmdHelp", 9075, "ヘルプ", "ヘルプファイルを開きます", "help");
    cmdOwari =
        toolbarButton(m_client, "cmdOwari", 10200, "終了", "プログラムを終了します", "owari");

    chkHelp = new GraphicalCheck(m_client);
    Twips::place(chkHelp, "chkHelp", 11400, 0, 390, 840);
    chkHelp->setToolTip(QStringLiteral("ヘルプツアーのＯｎ／Ｏｆｆです"));
    chkHelp->setPicture(SvgIcon::fromFile(QStringLiteral(":/icons/helptour.svg")));
    // The first view is built with the window, the others once it is on screen; made after
    // the toolbar, their controls follow it in the Tab order.
    m_views[0].view = m_views[0].make(m_diary, m_views[0].frame);

    connect(cmdHelp, &QAbstractButton::clicked, this, &FrmMain::cmdHelp_Click);
    connect(cmdOwari, &QAbstractButton::clicked, this, &FrmMain::cmdOwari_Click);
    // The box raises its click event also when the program sets it; chkHelp_Click ignores
    // that while StartingUp.
    connect(chkHelp, &QCheckBox::toggled, this, &FrmMain::chkHelp_Click);
}

void FrmMain::buildMenuBar()
{
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnuBar"));
    const auto addMenu = [this](const char* name, const QString& title) {
        QMenu* menu = m_menuBar->addMenu(title);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };
    const auto addAction = [this](QMenu* menu, const char* name, const QString& text,
                                  const QKeySequence& key, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    // The export has no button: the layout stays as it is, the command is in the menu and the
    // context menu.
    QMenu* file = addMenu("mnuFile", QStringLiteral("ファイル(&F)"));
    actExportCsv = addAction(file, "actExportCsv", QStringLiteral("CSV に書き出す..."),
                             QKeySequence(Qt::CTRL | Qt::Key_E), [this] { exportCsv(); });
    addAction(file, "actImportCsv", QStringLiteral("CSV から読み込む..."), QKeySequence(),
              [this] { importCsv(); });
    addAction(file, "actMergeCopies", QStringLiteral("競合コピーを取り込む..."), QKeySequence(),
              [this] { mergeConflictCopies(); });
    addAction(file, "actRestore", QStringLiteral("バックアップから戻す..."), QKeySequence(),
              [this] { openRestore(); });
    file->addSeparator();
    actOwari = addAction(file, "actOwari", QStringLiteral("終了"),
                         QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { cmdOwari_Click(); });

    buildEditActions(addMenu("mnuEdit", QStringLiteral("編集(&E)")));

    // The views in toolbar order, Ctrl+1 to Ctrl+8, each as its button opens it.
    QMenu* views = addMenu("mnuView", QStringLiteral("表示(&V)"));
    for (int i = 0; i < ViewCount; ++i) {
        const QByteArray name = QByteArray("actView(") + QByteArray::number(i + 1) + ")";
        addAction(views, name.constData(), QString::fromUtf8(ViewButtons[i].caption),
                  QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), [this, i] {
                      // Pressed in another window of the program, the key brings this one
                      // forward with the view.
                      if (!isActiveWindow()) {
                          raise();
                          activateWindow();
                      }
                      openView(m_views[i]);
                  });
    }

    QMenu* tools = addMenu("mnuTools", QStringLiteral("ツール(&T)"));
    addAction(tools, "actStreaks", QStringLiteral("連続記録と目標..."),
              QKeySequence(Qt::CTRL | Qt::Key_G), [this] { openStreaks(); });
    addAction(tools, "actReminder", QStringLiteral("リマインダー..."), QKeySequence(),
              [this] { openReminder(); });

    QMenu* help = addMenu("mnuHelp", QStringLiteral("ヘルプ(&H)"));
    addAction(help, "actHelp", QStringLiteral("ヘルプ"), QKeySequence(Qt::Key_F1),
              [this] { cmdHelp_Click(); });
    // The switch's box changes with its state, so its click runs as the box's own does.
    actHelpTour = addAction(help, "actHelpTour", QStringLiteral("ヘルプツアー"), QKeySequence(),
                            [this] { chkHelp->click(); });
    actHelpTour->setCheckable(true);
    connect(chkHelp, &QCheckBox::toggled, actHelpTour, &QAction::setChecked);
    help->addSeparator();
    addAction(help, "actAbout", QStringLiteral("バージョン情報"), QKeySequence(),
              [this] { showAbout(); });
}

void FrmMain::showAbout()
{
    const QString br = QStringLiteral("\r\n");
    m_diary.dialogs().information(
        QStringLiteral("バージョン情報"),
        QStringLiteral("ポラリノ %1").arg(QStringLiteral(POLARINO_VERSION)) + br + br +
            QStringLiteral("続けたい習慣を毎日かんたんに記録できるデスクトップ日記です。") + br +
            br + QStringLiteral("ライセンス: GPL-3.0-or-later") + br +
            QStringLiteral("（GNU General Public License バージョン 3 以降）") + br + br +
            QStringLiteral("日記のフォルダ: ") +
            QDir::toNativeSeparators(m_diary.document().folderPath()));
}

void FrmMain::buildEditActions(QMenu* edit)
{
    // In a text box Ctrl+Z and Ctrl+Y edit its text (the box takes the keys first); elsewhere
    // they take back and make again the diary's steps.
    actUndo = edit->addAction(QStringLiteral("元に戻す"));
    actUndo->setObjectName(QStringLiteral("actUndo"));
    actUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actRedo = edit->addAction(QStringLiteral("やり直す"));
    actRedo->setObjectName(QStringLiteral("actRedo"));
    actRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {actUndo, actRedo})
        action->setShortcutContext(Qt::WindowShortcut);
    connect(actUndo, &QAction::triggered, this, &FrmMain::undo);
    connect(actRedo, &QAction::triggered, this, &FrmMain::redo);
    connect(&m_diary.document(), &DiaryDocument::historyChanged, this, &FrmMain::updateEditActions);
    updateEditActions();
}

void FrmMain::updateEditActions()
{
    auto named = [](const QString& command, const QString& label) {
        return label.isEmpty() ? command : command + QStringLiteral(": ") + label;
    };
    const DiaryDocument& document = m_diary.document();
    actUndo->setText(named(QStringLiteral("元に戻す"), document.undoLabel()));
    actUndo->setEnabled(document.canUndo());
    actRedo->setText(named(QStringLiteral("やり直す"), document.redoLabel()));
    actRedo->setEnabled(document.canRedo());
}

namespace {

// Over an undo or a redo, which rebuilds the view on screen and the other windows: the focus
// of the main window, and of the program's other window that was active, stays where it was
// or goes to the first list on screen.
class FocusKept
{
public:
    explicit FocusKept(FrmMain& window)
        : m_window(window), m_main(&window),
          m_other(QApplication::activeWindow() != &window ? QApplication::activeWindow() : nullptr)
    {
    }
    ~FocusKept()
    {
        m_main.restore(m_window.visibleFrame());
        if (m_other.window())
            m_other.restore(m_other.window());
    }
    FocusKept(const FocusKept&) = delete;
    FocusKept& operator=(const FocusKept&) = delete;

private:
    FrmMain& m_window;
    FocusReturn m_main;
    FocusReturn m_other;
};

} // namespace

void FrmMain::undo()
{
    if (!m_diary.document().canUndo())
        return;
    const FocusKept kept(*this);
    m_diary.document().undo();
}

void FrmMain::redo()
{
    if (!m_diary.document().canRedo())
        return;
    const FocusKept kept(*this);
    m_diary.document().redo();
}

QList<QAction*> FrmMain::keyedCommands() const
{
    QList<QAction*> commands;
    for (const QMenu* menu : m_menuBar->findChildren<QMenu*>())
        for (QAction* action : menu->actions())
            if (!action->shortcuts().isEmpty())
                commands.append(action);
    return commands;
}

namespace {

// The window's frame on the screen; before the desktop has framed it, with room for a title bar
// and borders.
QRect framed(const QWidget& window)
{
    QRect r = window.frameGeometry();
    if (r == window.geometry())
        r.adjust(-AppSetup::FrameBorder, -AppSetup::TitleBarHeight, AppSetup::FrameBorder,
                 AppSetup::FrameBorder);
    return r;
}

} // namespace

void FrmMain::showReplayed()
{
    // The files changed under the views (an undo, a restore, another program): the daily view
    // is rebuilt for its day; the view on screen, when another, anew. That view lets go of
    // what it holds first: the daily view's read then updates the record cache's list in
    // place, not beside a copy for the view's old list.
    QVector<View*> shown;
    for (const ViewEntry& entry : m_views)
        if (entry.view && entry.view != m_views[0].view && entry.frame->isVisibleTo(this))
            shown.append(entry.view);
    for (View* view : shown)
        view->letGo();
    m_diary.session().setDisplayDate(m_diary.session().DisplayDate);
    for (View* view : shown)
        view->rebuild();
}

void FrmMain::exportCsv()
{
    const QString suggested =
        QDir(QDir::homePath())
            .filePath(QStringLiteral("ポラリノ_%1.csv")
                          .arg(m_diary.clock().today().toString(QStringLiteral("yyyyMMdd"))));
    const QString target = m_diary.dialogs().saveFileName(
        QStringLiteral("CSV に書き出す"), suggested, QStringLiteral("CSV ファイル (*.csv)"));
    if (target.isEmpty())
        return;
    // A spreadsheet runs a text that starts like a formula: asked only when the diary has one.
    CsvExport::Cells cells = CsvExport::Cells::AsHeld;
    if (const int formulas = m_diary.document().csvFormulaCells(); formulas > 0) {
        const int answer = m_diary.dialogs().ask(
            QStringLiteral("CSV に書き出す"),
            QStringLiteral("表計算ソフトが数式として読む形（= + - @ で始まる）の項目とメモが %1 "
                           "個あります。\r\n\r\n表計算ソフトで開くなら、先頭に「'」を付けて書き"
                           "出すと、数式として動かずに文字のまま表示されます（ポラリノで読み込む"
                           "ときに「'」は外れます）。そのまま書き出すと、日記のとおりの文字です。")
                .arg(formulas),
            {QStringLiteral("「'」を付けて書き出す"), QStringLiteral("そのまま書き出す"),
             QStringLiteral("キャンセル")});
        if (answer != 0 && answer != 1)
            return;
        if (answer == 0)
            cells = CsvExport::Cells::ForSpreadsheet;
    }
    const CsvExport::Result result = m_diary.document().exportCsv(target, cells);
    m_diary.notifier().tell(!result.status.ok(),
                            result.status.ok() ? QStringLiteral("CSV 書き出し")
                                               : QStringLiteral("書き出しエラー"),
                            result.message);
}

void FrmMain::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuFrmMain"));
    menu.addAction(actExportCsv);
    menu.exec(event->globalPos());
}

void FrmMain::buildViews()
{
    bool built = false;
    for (ViewEntry& entry : m_views) {
        if (entry.view)
            continue;
        entry.view = entry.make(m_diary, entry.frame);
        built = true;
        if (m_filesRead)
            entry.view->startUp();
        if (m_shown)
            entry.view->windowShown();
    }
    if (!built || !m_filesRead)
        return;
    // What start-up told the views before these were there (the first view takes it again;
    // nothing has been picked in its lists yet).
    Session& s = m_diary.session();
    s.setMenuItems(s.menuItems);
    s.setPrivateData(s.UserName, s.ThemeTitle, s.ZeroComment);
}

void FrmMain::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (m_painted)
        return;
    m_painted = true;
    // What the paint left for the event loop runs first; start-up goes on after it.
    if (m_waitingForPaint)
        QMetaObject::invokeMethod(this, &FrmMain::continueStartUp, Qt::QueuedConnection);
}

void FrmMain::Form_Load()
{
    Session& s = m_diary.session();
    if (!lockDiary())
        return;
    m_diary.notifier().holdMessages();
    finishInterruptedRename();
    keepOwnFilesOutOfSync();
    mergeBackupLabels();
    checkMissingFiles();
    s.HelpFileName = QStringLiteral("PolarinoHelp.chm");
    setWindowState(Qt::WindowNoState);
    s.StartingUp = true;
    HIDE_FRAMES();
    s.DisplayDate = m_diary.clock().today();
    READ_PRIVATE();
    READ_MENU();
    m_filesRead = true;
    for (const ViewEntry& entry : m_views)
        if (entry.view)
            entry.view->startUp();
    READ_MEMO();
    READ_SETTEI();
    // Centred on the screen when it opens, never with its title bar off the screen's free area.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect room = screen->availableGeometry();
        QRect r = framed(*this);
        r.moveCenter(room.center());
        move(std::max(r.left(), room.left()), std::max(r.top(), room.top()));
    }
    AccessibleNames::apply(this);
    show();
    m_views[0].frame->show();
    chkHelp->setChecked(s.HelpTourOn != 0);
    m_shown = true;
    for (const ViewEntry& entry : m_views)
        if (entry.view)
            entry.view->windowShown();
    // The first view on screen first: the rest of start-up (the start-up boxes, the other views,
    // the help tour) goes on from the event loop once the window has been painted. A window
    // system that never shows it delays start-up by FirstPaintWaitMs at most.
    m_waitingForPaint = true;
    if (m_painted || !isVisible())
        QMetaObject::invokeMethod(this, &FrmMain::continueStartUp, Qt::QueuedConnection);
    else
        QTimer::singleShot(FirstPaintWaitMs, this, &FrmMain::continueStartUp);
}

void FrmMain::continueStartUp()
{
    if (!m_waitingForPaint || m_ended)
        return;
    m_waitingForPaint = false;
    Session& s = m_diary.session();
    m_diary.notifier().releaseMessages();
    buildViews();
    s.StartingUp = false;
    // After the first paint: the runs need every record, which the first view may not.
    m_runStatus->start();
    CHK_SAMPLE();
    if (s.SampleMode) {
        s.setDisplayDate(SampleDay);
        m_diary.dialogs().information(
            QStringLiteral("サンプル表示"),
            QStringLiteral("サンプルとして2004年10月27日のデータを表示させています。"));
    }
    s.HelpText = startupHelpText();
    DSP_HELP();
    cmdMain->setFocus();
    // From here on the views show what another program changes; what it changed while the
    // window started (since the first read) shows now.
    m_startedUp = true;
    m_diary.document().startWatching();
    // Records made with polarino --add while the window is open come to it from now on.
    m_inbox = new RecordInbox(m_diary.document(), this);
    if (QString reason; !m_inbox->open(&reason))
        qWarning("polarino: records from the command line cannot reach the window: %s",
                 qPrintable(reason));
    rememberReminder();
    emit startUpEnded();
}

bool FrmMain::lockDiary()
{
    QString reason;
    DiaryLock::Holder holder = DiaryLock::Holder::Unknown;
    QString holderText;
    const DiaryLock::Result result = m_diary.document().lock(reason, &holder, &holderText);
    if (result == DiaryLock::Result::HeldElsewhere) {
        // Two windows saving into one diary would each overwrite the other's records.
        const QString folder = QDir::toNativeSeparators(m_diary.document().folderPath());
        QString text;
        if (holder == DiaryLock::Holder::Command)
            text = holderText + QStringLiteral("\r\n\r\n%1\r\n\r\n"
                                               "それが終わってから、もう一度起動してください。")
                                    .arg(folder);
        else
            text = (holder == DiaryLock::Holder::Window
                        ? QStringLiteral("この日記はほかのポラリノのウィンドウで開かれています。")
                        : QStringLiteral("この日記はほかのポラリノで開かれています。")) +
                   QStringLiteral("\r\n\r\n%1\r\n\r\n"
                                  "同じ日記を二つの画面で使うと記録が失われるため、終了します。")
                       .arg(folder);
        m_diary.dialogs().warning(QStringLiteral("二重起動"), text);
        m_refused = true;
        endProgram();
        return false;
    }
    // Neither the lock file nor the folder can be locked (a file system without locks): the
    // user is told that a second window would not be stopped.
    if (result == DiaryLock::Result::Unavailable)
        m_diary.dialogs().warning(
            QStringLiteral("二重起動の防止"),
            QStringLiteral("この日記のフォルダをロックできません（%1）。\r\n\r\n%2\r\n\r\n"
                           "同じ日記をほかの画面で開くと記録が失われます。この画面だけで使って"
                           "ください。")
                .arg(reason, QDir::toNativeSeparators(m_diary.document().folderPath())));
    else
        m_diary.document().removeLeftovers();
    return true;
}

void FrmMain::finishInterruptedRename()
{
    const ItemRename::Finished finished = m_diary.document().finishInterruptedRename();
    if (!finished.found)
        return;
    if (!finished.status.ok()) {
        m_diary.notifier().tell(
            true, QStringLiteral("項目変更エラー"),
            QStringLiteral("前回、項目名の変更の途中でポラリノが終了しました。"
                           "その変更を終えられませんでした。\r\n\r\n") +
                finished.status.error +
                QStringLiteral("\r\n\r\n記録とメニューリストで項目名が食い違って"
                               "いることがあります。次の起動でもう一度終えます。"));
        return;
    }
    m_diary.notifier().tell(
        false, QStringLiteral("項目変更終了"),
        QStringLiteral("前回、項目『%1』を『%2』に変更する途中でポラリノが終了しました。"
                       "\r\n\r\n記録とメニューリストの両方で『%2』への変更を終えました。")
            .arg(finished.oldName, finished.newName));
}

void FrmMain::mergeBackupLabels()
{
    if (const WriteStatus merged = m_diary.document().mergeBackupIndexCopies(); !merged.ok())
        m_diary.notifier().tell(true, QStringLiteral("バックアップ"), merged.error);
}

void FrmMain::keepOwnFilesOutOfSync()
{
    const SyncIgnore::Outcome outcome = m_diary.document().keepOwnFilesOutOfSync();
    const QString file = QDir::toNativeSeparators(outcome.ignoreFile);
    const QString lines = SyncIgnore::lines().join(QStringLiteral("\r\n"));
    if (!outcome.status.ok())
        m_diary.notifier().tell(
            true, QStringLiteral("Syncthing の設定"),
            QStringLiteral("日記のフォルダは Syncthing で同期されています。ロックファイルと保存中の"
                           "一時ファイルをほかのパソコンに送らないよう「%1」に行を加えようとしま"
                           "したが、できませんでした。\r\n\r\n%2\r\n\r\n「%1」に次の行を"
                           "加えてください:\r\n%3")
                .arg(file, outcome.status.error, lines));
    else if (!outcome.added.isEmpty())
        m_diary.notifier().tell(
            false, QStringLiteral("Syncthing の設定"),
            QStringLiteral("日記のフォルダは Syncthing で同期されています。ロックファイルと保存中の"
                           "一時ファイルをほかのパソコンに送らないよう、「%1」に次の行を加えました"
                           "（ほかの行はそのままです）:\r\n%2")
                .arg(file, outcome.added.join(QStringLiteral("\r\n"))));
}

void FrmMain::checkMissingFiles()
{
    DiaryDocument& document = m_diary.document();
    const DiaryFolder& folder = document.folder();
    QStringList missing;
    for (const QString& name : DiaryFiles::all())
        if (!folder.exists(name))
            missing.append(name);
    if (missing.isEmpty())
        return;

    QStringList failures;
    QStringList created;
    if (missing.size() == DiaryFiles::all().size()) {
        // A first start in an empty folder: the delivered sample diary shows what the program does.
        const std::pair<QString, QString> sample[] = {
            {DiaryFiles::Data, ":/sample/data.txt"},
            {DiaryFiles::Menu, ":/sample/menu.txt"},
            {DiaryFiles::Private, ":/sample/private.txt"},
            {DiaryFiles::Theme, ":/sample/theme.txt"},
            {DiaryFiles::Memo, ":/sample/memo.txt"},
            {DiaryFiles::Settings, ":/sample/settings.txt"}};
        for (const auto& [name, resource] : sample) {
            QFile source(resource);
            if (!source.open(QIODevice::ReadOnly)) {
                failures.append(QStringLiteral("サンプルの「%1」を用意できませんでした（%2）。")
                                    .arg(name, SystemText::reason(source, 0)));
                continue;
            }
            const WriteStatus status = document.createFile(name, source.readAll());
            if (!status.ok())
                failures.append(status.error);
        }
    } else {
        for (const QString& name : missing) {
            WriteStatus status;
            if (name == DiaryFiles::Private || name == DiaryFiles::Theme) {
                // Both are written together; the one still there keeps its values.
                status = document.createPrivateFiles();
            } else if (name == DiaryFiles::Settings) {
                status = document.writeHelpTour(1);
            } else {
                status = document.createFile(name, QByteArray());
            }
            if (status.ok())
                created.append(name);
            else
                failures.append(status.error);
        }
        // Only what was really made is told as made; the rest comes with its reason below.
        if (!created.isEmpty())
            m_diary.notifier().tell(
                false, QStringLiteral("ファイル作成"),
                QStringLiteral(
                    "次のファイルが見つからなかったため、空のファイルを作成しました。\r\n\r\n") +
                    created.join(QStringLiteral("\r\n")));
    }
    if (!failures.isEmpty())
        m_diary.notifier().tell(true, QStringLiteral("ファイル作成エラー"),
                                failures.join(QStringLiteral("\r\n")));
}

void FrmMain::READ_PRIVATE()
{
    const PrivateData data = m_diary.document().readPrivateData();
    m_diary.session().setPrivateData(data.userName, data.themeTitle, data.zeroComment);
}

void FrmMain::setTitleFromPrivate()
{
    const Session& s = m_diary.session();
    QString title = s.UserName.isEmpty()
                        ? QStringLiteral(" ポラリノ")
                        : QStringLiteral(" ") + s.UserName + QStringLiteral(" の ポラリノ");
    if (!s.ThemeTitle.isEmpty())
        title += QStringLiteral(" ～ ") + s.ThemeTitle;
    setWindowTitle(title);
}

void FrmMain::READ_MENU()
{
    m_diary.session().setMenuItems(m_diary.document().readMenu());
}

void FrmMain::READ_MEMO()
{
    m_diary.session().MemoText = m_diary.document().readMemo();
}

void FrmMain::READ_SETTEI()
{
    const ReadResult<int> result = m_diary.document().readHelpTour();
    const bool ok = result.ok();
    const int flag = m_diary.document().take(result);
    m_diary.session().HelpTourOn = ok ? flag : 1;
}

void FrmMain::CHK_SAMPLE()
{
    Session& s = m_diary.session();
    if (s.StartDate == SampleStartDate && s.UserName == SampleUserName &&
        s.ThemeTitle == SampleThemeTitle && s.ZeroComment == SampleZeroComment)
        s.SampleMode = true;
}

void FrmMain::DSP_HELP()
{
    const Session& s = m_diary.session();
    if (s.HelpTourOn != 0)
        m_diary.dialogs().information(QStringLiteral("ヘルプツアー"), s.HelpText);
}

void FrmMain::HIDE_FRAMES()
{
    for (const ViewEntry& entry : m_views)
        entry.frame->hide();
}

QFrame* FrmMain::visibleFrame() const
{
    for (const ViewEntry& entry : m_views)
        if (entry.frame->isVisibleTo(this))
            return entry.frame;
    return nullptr;
}

void FrmMain::openView(const ViewEntry& entry)
{
    if (!entry.view)
        buildViews();
    View& view = *entry.view;
    if (view.frame()->isVisibleTo(this))
        return;
    const bool beforeHiding = view.rebuildOrder() == View::RebuildOrder::WhileOthersShown;
    if (beforeHiding)
        view.rebuild();
    HIDE_FRAMES();
    if (!beforeHiding)
        view.rebuild();
    view.frame()->show();
    AccessibleNames::apply(view.frame());
    QCoreApplication::processEvents();
    returnFreedTables();
    const QString help = view.helpText();
    if (!help.isEmpty()) {
        m_diary.session().HelpText = help;
        DSP_HELP();
    }
}

void FrmMain::chkHelp_Click()
{
    if (m_diary.session().StartingUp)
        return;
    if (chkHelp->isChecked()) {
        m_diary.dialogs().information(QStringLiteral("ヘルプツアーＯＮ"),
                                      QStringLiteral("ヘルプツアー機能をオンにします。"));
        m_diary.session().HelpTourOn = 1;
    } else {
        m_diary.dialogs().information(QStringLiteral("ヘルプツアーＯＦＦ"),
                                      QStringLiteral("ヘルプツアー機能をオフにします。"));
        m_diary.session().HelpTourOn = 0;
    }
    const WriteStatus status = m_diary.document().writeHelpTour(m_diary.session().HelpTourOn);
    if (!status.ok())
        m_diary.dialogs().warning(QStringLiteral("保存エラー"), status.error);
}

void FrmMain::cmdHelp_Click()
{
    m_help->display(this, m_diary.session().HelpFileName, m_diary.document().folderPath());
    // The help window answers Escape and the window's keys as the program's other windows do.
    if (QWidget* window = m_help->window(); window && !window->actions().contains(actOwari))
        ToolWindowKeys::install(window, keyedCommands());
}

void FrmMain::cmdOwari_Click()
{
    m_help->closeAll();
    endProgram();
}

void FrmMain::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    m_diary.document().stopWatching();
    close();
    emit ended();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // The title bar ends the program without closing the help windows first.
    event->accept();
    m_diary.document().stopWatching();
    if (!m_ended) {
        m_ended = true;
        emit ended();
    }
}

void FrmMain::openStreaks()
{
    const bool first = !m_streaks;
    if (first) {
        m_streaks = new StreaksWindow(m_diary, this);
        ToolWindowKeys::install(m_streaks, keyedCommands());
    }
    m_streaks->refresh();
    if (first) {
        m_streaks->adjustSize();
        placeOver(m_streaks);
    }
    m_streaks->show();
    m_streaks->raise();
    m_streaks->activateWindow();
}

void FrmMain::readyRecordEntry()
{
    if (m_ended)
        return;
    if (!m_views[0].frame->isVisible())
        openView(m_views[0]);
    raise();
    activateWindow();
    static_cast<DailyView*>(m_views[0].view)->readyEntry();
}

void FrmMain::openRestore()
{
    const bool first = !m_restore;
    if (first) {
        m_restore = new RestoreWindow(m_diary, this);
        ToolWindowKeys::install(m_restore, keyedCommands());
    }
    m_restore->refresh();
    if (first) {
        placeOver(m_restore);
    }
    m_restore->show();
    m_restore->raise();
    m_restore->activateWindow();
}

void FrmMain::openReminder()
{
    const bool first = !m_reminder;
    if (first) {
        m_reminder = new ReminderWindow(m_diary, m_reminderPlaces, this);
        ToolWindowKeys::install(m_reminder, keyedCommands());
    }
    m_reminder->load();
    if (first) {
        m_reminder->adjustSize();
        placeOver(m_reminder);
    }
    m_reminder->show();
    m_reminder->raise();
    m_reminder->activateWindow();
}

void FrmMain::rememberReminder()
{
    const ReadResult<ReminderSettings> read = m_diary.document().readReminder();
    if (!read.ok() || !read.value.on)
        return;
    const QString error = ReminderWindow::keepTrack(m_diary, m_reminderPlaces, true);
    if (!error.isEmpty())
        m_diary.notifier().tell(true, QStringLiteral("リマインダー"), error);
}

void FrmMain::placeOver(QWidget* window) const
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect room = screen->availableGeometry();
    const QRect frame = framed(*window);
    const int chromeWidth = frame.width() - window->width();
    const int chromeHeight = frame.height() - window->height();
    window->resize(std::min(window->width(), room.width() - chromeWidth),
                   std::min(window->height(), room.height() - chromeHeight));
    QRect r = framed(*window);
    r.moveCenter(framed(*this).center());
    const int x = std::max(room.left(), std::min(r.left(), room.right() + 1 - r.width()));
    const int y = std::max(room.top(), std::min(r.top(), room.bottom() + 1 - r.height()));
    window->move(x, y);
}

void FrmMain::importCsv()
{
    m_merge->importCsv();
}

void FrmMain::mergeConflictCopies()
{
    m_merge->offerCopies(true);
}

void FrmMain::filesChanged(DiaryDocument::Source source)
{
    // Start-up reads and shows every file itself.
    if (!m_startedUp || source == DiaryDocument::Source::View)
        return;
    showReplayed();
}
