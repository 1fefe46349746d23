#include "shell/FrmMain.h"

#include "shell/Clock.h"
#include "shell/Dialogs.h"
#include "shell/HelpSystem.h"
#include "shell/Twips.h"
#include "shell/widgets/GraphicalButton.h"
#include "shell/widgets/GraphicalCheck.h"
#include "store/DiaryFiles.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/PrivateData.h"
#include "store/SafeWrite.h"
#include "store/SettingsFile.h"
#include "views/daily/DailyView.h"
#include "views/history/HistoryView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QScreen>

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

struct ToolbarEntry
{
    GraphicalButton* FrmMain::*member;
    const char* name;
    int x;
    const char* caption;
    const char* toolTip;
    const char* icon;
};

} // namespace

FrmMain::FrmMain(const AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    initResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral(" ポラリノ"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // Fixed single border: no resizing, no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Twips::size(11880, 8475));
    buildToolbar();
    buildFrames();
    m_daily = std::make_unique<DailyView>(*this, fraMain);
    m_history = std::make_unique<HistoryView>(*this, fraRenTai);
    connect(cmdRentai, &QAbstractButton::clicked, this, &FrmMain::cmdRentai_Click);
}

FrmMain::~FrmMain() = default;

void FrmMain::buildToolbar()
{
    static const ToolbarEntry entries[] = {
        {&FrmMain::cmdMain, "cmdMain", 75, "メイン", "メイン画面を表示します", "main"},
        {&FrmMain::cmdRentai, "cmdRentai", 1200, "全グラフ", "現在までの全グラフを表示します",
         "rentai"},
        {&FrmMain::cmdTaijyu, "cmdTaijyu", 2325, "範囲指定", "表示条件を指定できます", "taijyu"},
        {&FrmMain::cmdSyuukei, "cmdSyuukei", 3450, "集計表示", "月別、日別の集計結果を表示します",
         "syuukei"},
        {&FrmMain::cmdBunseki, "cmdBunseki", 4575, "並び替え", "データを並び替えて表示できます",
         "bunseki"},
        {&FrmMain::cmdCale, "cmdCale", 5700, "カレンダー", "実施状況把握カレンダーを表示します",
         "cale"},
        {&FrmMain::cmdMemo, "cmdMemo", 6825, "一言日記", "ちょっとした日記を記録、表示します",
         "memo"},
        {&FrmMain::cmdSettei, "cmdSettei", 7950, "編集", "編集画面を表示します", "settei"},
        {&FrmMain::cmdHelp, "cmdHelp", 9075, "ヘルプ", "ヘルプファイルを開きます", "help"},
        {&FrmMain::cmdOwari, "cmdOwari", 10200, "終了", "プログラムを終了します", "owari"},
    };
    for (const ToolbarEntry& e : entries) {
        auto* button = new GraphicalButton(this);
        Twips::place(button, e.name, e.x, 0, 1140, 840);
        button->setText(QString::fromUtf8(e.caption));
        button->setToolTip(QString::fromUtf8(e.toolTip));
        button->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(e.icon))));
        button->setIconSize(QSize(28, 28));
        this->*(e.member) = button;
    }
    chkHelp = new GraphicalCheck(this);
    Twips::place(chkHelp, "chkHelp", 11400, 0, 390, 840);
    chkHelp->setToolTip(QStringLiteral("ヘルプツアーのＯｎ／Ｏｆｆです"));
    chkHelp->setPicture(QIcon(QStringLiteral(":/icons/helptour.svg")));

    connect(cmdMain, &QAbstractButton::clicked, this, &FrmMain::cmdMain_Click);
    connect(cmdHelp, &QAbstractButton::clicked, this, &FrmMain::cmdHelp_Click);
    connect(cmdOwari, &QAbstractButton::clicked, this, &FrmMain::cmdOwari_Click);
    // The box raises its click event also when the program sets it; chkHelp_Click ignores
    // that while StartingUp.
    connect(chkHelp, &QCheckBox::toggled, this, &FrmMain::chkHelp_Click);
}

void FrmMain::buildFrames()
{
    QFrame* FrmMain::*frames[] = {&FrmMain::fraMain,    &FrmMain::fraRenTai,  &FrmMain::fraTaijyu,
                                  &FrmMain::fraSyuukei, &FrmMain::fraBunseki, &FrmMain::fraCale,
                                  &FrmMain::fraMemo,    &FrmMain::fraSettei};
    const char* names[] = {"fraMain",    "fraRenTai", "fraTaijyu", "fraSyuukei",
                           "fraBunseki", "fraCale",   "fraMemo",   "fraSettei"};
    for (int i = 0; i < 8; ++i) {
        auto* frame = new QFrame(this);
        Twips::place(frame, names[i], 75, 850, 11745, 7545);
        frame->setFrameShape(QFrame::NoFrame);
        frame->hide();
        this->*(frames[i]) = frame;
    }

    // Views whose frame has no content yet still switch like the others.
    const std::pair<GraphicalButton*, QFrame*> pending[] = {
        {cmdTaijyu, fraTaijyu}, {cmdSyuukei, fraSyuukei}, {cmdBunseki, fraBunseki},
        {cmdCale, fraCale},     {cmdMemo, fraMemo},       {cmdSettei, fraSettei}};
    for (const auto& [button, frame] : pending) {
        QFrame* target = frame;
        connect(button, &QAbstractButton::clicked, this,
                [this, target] { openView(target, {}, {}); });
    }
}

void FrmMain::processPendingEvents()
{
    QCoreApplication::processEvents();
}

void FrmMain::Form_Load()
{
    m_holdNotices = true;
    checkMissingFiles();
    m_session.HelpFileName = QStringLiteral("PolarinoHelp.chm");
    processPendingEvents();
    setWindowState(Qt::WindowNoState);
    m_session.StartingUp = true;
    HIDE_FRAMES();
    m_session.DisplayDate = m_context.clock->today();
    m_daily->selectDate(m_session.DisplayDate);
    READ_PRIVATE();
    READ_MENU();
    m_daily->INIT_DAYGRID();
    m_daily->DSP_MAIN();
    READ_MEMO();
    READ_SETTEI();
    // Centred on the screen when it opens.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
    show();
    fraMain->show();
    tellHeldNotices();
    chkHelp->setChecked(m_session.HelpTourOn != 0);
    m_daily->disableCountButtons();
    m_session.StartingUp = false;
    CHK_SAMPLE();
    if (m_session.SampleMode) {
        m_session.DisplayDate = SampleDay;
        m_daily->selectDate(SampleDay);
        m_daily->DSP_MAIN();
        m_context.dialogs->information(
            QStringLiteral("サンプル表示"),
            QStringLiteral("サンプルとして2004年10月27日のデータを表示させています。"));
    }
    processPendingEvents();
    show();
    processPendingEvents();
    m_session.HelpText = startupHelpText();
    DSP_HELP();
    cmdMain->setFocus();
}

void FrmMain::checkMissingFiles()
{
    const DiaryFolder folder(m_context.diaryFolder);
    QStringList missing;
    for (const QString& name : DiaryFiles::all())
        if (!folder.exists(name))
            missing.append(name);
    if (missing.isEmpty())
        return;

    QStringList failures;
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
                                    .arg(name, source.errorString()));
                continue;
            }
            const WriteStatus status =
                SafeWrite::replaceFile(folder.filePath(name), source.readAll());
            if (!status.ok())
                failures.append(status.error);
        }
    } else {
        for (const QString& name : missing) {
            WriteStatus status;
            if (name == DiaryFiles::Private || name == DiaryFiles::Theme) {
                // Both are written together; the one still there keeps its values.
                const PrivateFiles files(folder);
                status = files.write(files.read().value);
            } else if (name == DiaryFiles::Settings) {
                status = SettingsFile(folder).writeHelpTour(1);
            } else {
                status = SafeWrite::replaceFile(folder.filePath(name), QByteArray());
            }
            if (!status.ok())
                failures.append(status.error);
        }
        tell(false, QStringLiteral("ファイル作成"),
             QStringLiteral(
                 "次のファイルが見つからなかったため、空のファイルを作成しました。\r\n\r\n") +
                 missing.join(QStringLiteral("\r\n")));
    }
    if (!failures.isEmpty())
        tell(true, QStringLiteral("ファイル作成エラー"), failures.join(QStringLiteral("\r\n")));
}

void FrmMain::tell(bool warning, const QString& title, const QString& text)
{
    if (m_holdNotices) {
        m_heldNotices.append({warning, title, text});
        return;
    }
    if (warning)
        m_context.dialogs->warning(title, text);
    else
        m_context.dialogs->information(title, text);
}

void FrmMain::tellHeldNotices()
{
    // What start-up found about the files is told once the window is on screen.
    m_holdNotices = false;
    const QVector<Notice> held = std::exchange(m_heldNotices, {});
    for (const Notice& notice : held)
        tell(notice.warning, notice.title, notice.text);
}

void FrmMain::reportBadLines(const QVector<BadLine>& badLines)
{
    if (badLines.isEmpty() || m_badLinesReported)
        return;
    m_badLinesReported = true;
    QStringList lines;
    const int shown = std::min<qsizetype>(badLines.size(), 10);
    for (int i = 0; i < shown; ++i)
        lines.append(
            QStringLiteral("%1行目: %2").arg(badLines[i].lineNumber).arg(badLines[i].text));
    if (badLines.size() > shown)
        lines.append(QStringLiteral("ほか %1 行").arg(badLines.size() - shown));
    tell(true, QStringLiteral("データ確認"),
         QStringLiteral("「%1」に記録として読めない行があります。\r\n"
                        "これらの行は表示されませんが、ファイルにはそのまま残ります。\r\n\r\n")
                 .arg(DiaryFiles::Data) +
             lines.join(QStringLiteral("\r\n")));
}

void FrmMain::READ_PRIVATE()
{
    const ReadResult<PrivateData> result = PrivateFiles(DiaryFolder(m_context.diaryFolder)).read();
    if (result.status == ReadStatus::Unreadable)
        m_context.dialogs->warning(QStringLiteral("読み込みエラー"), result.error);
    m_session.UserName = result.value.userName;
    m_session.ThemeTitle = result.value.themeTitle;
    m_session.ZeroComment = result.value.zeroComment;
    setTitleFromPrivate();
}

void FrmMain::setTitleFromPrivate()
{
    QString title = m_session.UserName.isEmpty()
                        ? QStringLiteral(" ポラリノ")
                        : QStringLiteral(" ") + m_session.UserName + QStringLiteral(" の ポラリノ");
    if (!m_session.ThemeTitle.isEmpty())
        title += QStringLiteral(" ～ ") + m_session.ThemeTitle;
    setWindowTitle(title);
}

void FrmMain::READ_MENU()
{
    const ReadResult<QStringList> result = MenuFile(DiaryFolder(m_context.diaryFolder)).read();
    if (result.status == ReadStatus::Unreadable)
        m_context.dialogs->warning(QStringLiteral("読み込みエラー"), result.error);
    m_session.menuItems = result.value;
    m_daily->setMenuItems(m_session.menuItems);
}

void FrmMain::READ_MEMO()
{
    const ReadResult<QString> result = MemoFile(DiaryFolder(m_context.diaryFolder)).read();
    if (result.status == ReadStatus::Unreadable)
        m_context.dialogs->warning(QStringLiteral("読み込みエラー"), result.error);
    m_session.MemoText = result.value;
}

void FrmMain::READ_SETTEI()
{
    const ReadResult<int> result = SettingsFile(DiaryFolder(m_context.diaryFolder)).readHelpTour();
    if (result.status == ReadStatus::Unreadable)
        m_context.dialogs->warning(QStringLiteral("読み込みエラー"), result.error);
    m_session.HelpTourOn = result.ok() ? result.value : 1;
}

void FrmMain::CHK_SAMPLE()
{
    if (m_session.StartDate == SampleStartDate && m_session.UserName == SampleUserName &&
        m_session.ThemeTitle == SampleThemeTitle && m_session.ZeroComment == SampleZeroComment)
        m_session.SampleMode = true;
}

void FrmMain::DSP_HELP()
{
    if (m_session.HelpTourOn != 0)
        m_context.dialogs->information(QStringLiteral("ヘルプツアー"), m_session.HelpText);
}

void FrmMain::HIDE_FRAMES()
{
    for (QFrame* frame :
         {fraTaijyu, fraBunseki, fraRenTai, fraMain, fraSettei, fraCale, fraMemo, fraSyuukei})
        frame->hide();
}

QFrame* FrmMain::visibleFrame() const
{
    for (QFrame* frame :
         {fraMain, fraRenTai, fraTaijyu, fraSyuukei, fraBunseki, fraCale, fraMemo, fraSettei})
        if (frame->isVisibleTo(const_cast<FrmMain*>(this)))
            return frame;
    return nullptr;
}

void FrmMain::openView(QFrame* frame, const std::function<void()>& rebuild,
                       const std::function<QString()>& helpText, bool rebuildBeforeHide)
{
    if (frame->isVisibleTo(this))
        return;
    if (rebuildBeforeHide && rebuild)
        rebuild();
    HIDE_FRAMES();
    if (!rebuildBeforeHide && rebuild)
        rebuild();
    frame->show();
    processPendingEvents();
    if (helpText) {
        m_session.HelpText = helpText();
        DSP_HELP();
    }
}

void FrmMain::cmdRentai_Click()
{
    // The history view is rebuilt while the previous view is still shown.
    openView(
        fraRenTai, [this] { m_history->DSP_RENTAI(); }, [this] { return m_history->helpText(); },
        true);
}

void FrmMain::cmdMain_Click()
{
    if (!fraMain->isVisibleTo(this)) {
        HIDE_FRAMES();
        fraMain->show();
    }
}

void FrmMain::focusMainButton()
{
    cmdMain->setFocus();
}

void FrmMain::chkHelp_Click()
{
    if (m_session.StartingUp)
        return;
    if (chkHelp->isChecked()) {
        m_context.dialogs->information(QStringLiteral("ヘルプツアーＯＮ"),
                                       QStringLiteral("ヘルプツアー機能をオンにします。"));
        m_session.HelpTourOn = 1;
    } else {
        m_context.dialogs->information(QStringLiteral("ヘルプツアーＯＦＦ"),
                                       QStringLiteral("ヘルプツアー機能をオフにします。"));
        m_session.HelpTourOn = 0;
    }
    const WriteStatus status =
        SettingsFile(DiaryFolder(m_context.diaryFolder)).writeHelpTour(m_session.HelpTourOn);
    if (!status.ok())
        m_context.dialogs->warning(QStringLiteral("保存エラー"), status.error);
}

void FrmMain::cmdHelp_Click()
{
    m_context.help->display(this, m_session.HelpFileName, m_context.diaryFolder);
}

void FrmMain::cmdOwari_Click()
{
    m_context.help->closeAll();
    endProgram();
}

void FrmMain::endProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    close();
    emit ended();
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // The title bar ends the program without closing the help windows first.
    event->accept();
    if (!m_ended) {
        m_ended = true;
        emit ended();
    }
}
