/*
 * Reads the command line of the plain start and decides whether text answers it or a window is
 * needed. parse() turns the arguments into a Line, which the other methods act on. start() answers
 * help and version itself under a QCoreApplication and hands every other line, wrong ones
 * included, to the function given to the constructor. That function receives this command too, so
 * it can parse the line again once Qt's own options are gone, and call answer() for one that is
 * still wrong.
 */
#include "cli/WindowCommand.h"

#include "cli/DiaryLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace {

// The constructor registers the options under these names and parse() asks for them by the same
// constants, so a renamed option needs its change only here, apart from the places where the help
// and error texts spell it out.
const QString UserDiary = QStringLiteral("user-diary");
const QString StreaksWindow = QStringLiteral("streaks-window");
const QString AddWindow = QStringLiteral("add-window");
const QString Version = QStringLiteral("version");

// Builds the list without QCoreApplication::arguments(), which needs an application object:
// start() must know the arguments before it can tell which kind of application to create. The loop
// begins at 0 because parse() expects the program's name first.
QStringList argumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

// startWindow may be left empty for a command that only parses or answers. start() then must not
// get as far as the window, since calling an empty std::function throws std::bad_function_call.
WindowCommand::WindowCommand(StartWindow startWindow)
    : Command(QString(), QString()), m_startWindow(std::move(startWindow))
{
    addOption({{QStringLiteral("u"), UserDiary},
               QStringLiteral("作業フォルダに日記があっても、ユーザーの日記フォルダを開きます。")});
    addOption(
        {StreaksWindow,
         QStringLiteral("「連続記録と目標」のウィンドウも開きます（リマインダーの通知から）。")});
    addOption({AddWindow,
               QStringLiteral("今日のメイン画面を、回数の欄に入力できるようにして開きます。")});
    addOption(helpOption());
    addOption({{QStringLiteral("v"), Version}, QStringLiteral("バージョンを表示して終了します。")});
    addArgument(QStringLiteral("DIARY_FOLDER"), QString(), true);
}

// The order of the checks decides what wins: a reading error first, then help, then version, and
// only then the folders. So "polarino a b --help" gives the help, although two folders alone would
// be an error.
WindowCommand::Line WindowCommand::parse(const QStringList& arguments) const
{
    const Parsed parsed = parseLine(arguments);
    Line line;
    if (!parsed.error.isEmpty()) {
        line.action = Action::Error;
        line.error = parsed.error;
        return line;
    }
    if (parsed.help) {
        line.action = Action::Help;
        return line;
    }
    if (parsed.isSet(Version)) {
        line.action = Action::Version;
        return line;
    }
    // The flags are filled in before the folders are checked, so they are set even on a Line that
    // ends as an Error below.
    line.userDiary = parsed.isSet(UserDiary);
    line.streaksWindow = parsed.isSet(StreaksWindow);
    line.addWindow = parsed.isSet(AddWindow);
    const QStringList& folders = parsed.arguments;
    if (folders.size() > 1) {
        line.action = Action::Error;
        line.error = QStringLiteral("日記のフォルダは 1 つだけ指定できます。");
    } else if (folders.size() == 1 && folders.first().isEmpty()) {
        // An empty folder in a Line means that none was given. Passing an empty argument on would
        // therefore open the default diary instead of telling the user about it.
        line.action = Action::Error;
        line.error = QStringLiteral("日記のフォルダの名前が空です。");
    } else if (folders.size() == 1 && line.userDiary) {
        // Both the option and the argument choose a folder, so neither is preferred. With two
        // folders and --user-diary the first branch has already answered.
        line.action = Action::Error;
        line.error = QStringLiteral("--user-diary と DIARY_FOLDER は一緒に指定できません。");
    } else if (folders.size() == 1) {
        // The name is kept as typed, not made absolute. When no folder is given, this branch is
        // skipped and the Line stays a Start with an empty folder.
        line.folder = folders.first();
    }
    return line;
}

// An Error gives false as well: before the QApplication has removed Qt's own options, one of them
// may be all that parse() objects to, so the line must not be refused yet.
bool WindowCommand::asksForTextOnly(const QStringList& arguments) const
{
    const Action action = parse(arguments).action;
    return action == Action::Help || action == Action::Version;
}

int WindowCommand::answer(const Line& line, QTextStream& out, QTextStream& err) const
{
    // There is no default label, so a compiler that warns about unhandled enum values points here
    // when an Action is added.
    switch (line.action) {
    case Action::Help:
        out << helpText();
        return 0;
    case Action::Version:
        out << versionText();
        return 0;
    case Action::Error:
        return refuse(err, line.error);
    // A Start has nothing to print; it falls out of the switch and gives status 0.
    case Action::Start:
        break;
    }
    return 0;
}

QString WindowCommand::syntax() const
{
    return QStringLiteral("polarino [オプション] [DIARY_FOLDER]");
}

QString WindowCommand::helpText() const
{
    return programHelp(DiaryLocation::userFolder());
}

// Only the option rows come from what the constructor registered. The sections on the other
// commands are fixed text, so a change to such a command's syntax or output has to be made here
// too.
QString WindowCommand::programHelp(const QString& userFolder) const
{
    // The two-argument arg() at the end fills %1 and %2 in one pass, so a "%2" in the folder's
    // path is not replaced by the option rows. A percent sign followed by a digit in the text
    // itself would count as a marker.
    return QStringLiteral(
               "使い方: polarino [オプション] [DIARY_FOLDER]\n"
               "ポラリノ: 続けたい習慣を毎日かんたんに記録するデスクトップ日記です。\n"
               "\n"
               "日記のフォルダ:\n"
               "  DIARY_FOLDER を指定したときは、そのフォルダを開きます（なければ作ります）。\n"
               "  指定がないときは、作業フォルダに日記（データ.txt と メニュー.txt）があれば\n"
               "  作業フォルダを、なければユーザーの日記フォルダを開きます:\n"
               "    %1\n"
               "  （${XDG_DATA_HOME:-~/.local/share}/polarino。初めて使うときに作り、\n"
               "  サンプル日記を入れます。デスクトップのメニューからは --user-diary で\n"
               "  このフォルダを開きます。）\n"
               "  別のフォルダを使うときは、そのフォルダを DIARY_FOLDER に指定します。\n"
               "\n"
               "オプション:\n"
               "%2"
               "\n"
               "バックアップ（ウィンドウを開かずに動きます）:\n"
               "  polarino --list-backups [DIARY_FOLDER]\n"
               "      日記のバックアップを新しい順に表示します。\n"
               "  polarino --restore BACKUP [DIARY_FOLDER]\n"
               "      バックアップ BACKUP（一覧の名前）から元に戻します。今のファイルも\n"
               "      バックアップとして残します。\n"
               "\n"
               "CSV への書き出し（ウィンドウを開かずに動きます）:\n"
               "  polarino --export-csv FILE [DIARY_FOLDER] [--for-spreadsheet]\n"
               "      記録を CSV ファイル FILE に書き出します（UTF-8、BOM 付き、見出し行\n"
               "      日付,時刻,項目,回数,メモ）。記録として読めない行は書き出さず、その数を\n"
               "      表示します。--for-spreadsheet は = + - @ で始まる項目とメモの先頭に\n"
               "      「'」を付けます（表計算ソフトで数式として動かないように）。ウィンドウ\n"
               "      では Ctrl+E か、右クリックのメニューから書き出せます。\n"
               "連続記録と目標（ウィンドウを開かずに動きます）:\n"
               "  polarino --streaks [DIARY_FOLDER]\n"
               "      項目ごとと日記全体（全体）の連続記録と目標を、1 行ずつタブ区切り\n"
               "      (UTF-8) で表示します: 項目、連続日数、最長日数、その最初と最後の日、\n"
               "      今週の日数、週の目標、今日の合計、一日の目標、週の目標を達成した週と\n"
               "      しなかった週の数、直近 4・12・52 週の達成（達成した週/数えた週）、\n"
               "      達成が続いた最長の週数。休みの日は連続を途切れさせません。\n"
               "休みの日（ウィンドウを開かずに動きます）:\n"
               "  polarino --rest DATE[..DATE] [DIARY_FOLDER] [--item ITEM]\n"
               "      日 DATE か期間 DATE..DATE（休暇など）を、日記全体か項目 ITEM の休みの\n"
               "      日にします（休み.txt）。休みの日は連続記録を途切れさせず、日数にも\n"
               "      数えません。休みの日の記録は記録した日として数えます。\n"
               "  polarino --rest-clear DATE[..DATE] [DIARY_FOLDER] [--item ITEM]\n"
               "      その日（期間）の休みを取り消します。\n"
               "  polarino --rest-weekly DAYS [DIARY_FOLDER] [--item ITEM]\n"
               "      毎週の休みの曜日 DAYS（土,日 など。なし で取り消し）を設定します。\n"
               "      日記がポラリノで開かれている間は使えません。\n"
               "記録の追加（ウィンドウを開かずに動きます）:\n"
               "  polarino --add ITEM COUNT [DIARY_FOLDER] [--date yyyy/mm/dd] [--time HH:MM:SS] "
               "[--note TEXT] [--new-item]\n"
               "      記録を 1 件、ウィンドウの保存と同じように日付の順に保存します。日付と\n"
               "      時刻を省くと今日と今の時刻です。メニューにない項目は --new-item で\n"
               "      メニューに加えます。回数・日付・時刻が記録にできないときは理由を表示\n"
               "      して何も保存しません。日記がポラリノで開かれている間も使えます。\n"
               "リマインダー（ウィンドウを開かずに動きます）:\n"
               "  polarino --remind [DIARY_FOLDER]\n"
               "      リマインダーがオンで、設定した曜日・時刻を過ぎ、条件（今日の記録がない、\n"
               "      または今日の目標が残っている）に当てはまれば、デスクトップに一日一回\n"
               "      お知らせします。パッケージの systemd ユーザータイマー\n"
               "      polarino-reminder.timer が 10 分ごとに実行します。DIARY_FOLDER を\n"
               "      省くと、リマインダーをオンにした日記をすべて確かめます。お知らせを\n"
               "      出したときは、クリックされるか閉じられるまで最長 1 時間待ちます。\n"
               "\n"
               "CSV からの読み込み（ウィンドウを開かずに動きます）:\n"
               "  polarino --import-csv FILE [DIARY_FOLDER] [--skip-bad]\n"
               "      CSV ファイル FILE（UTF-8 か CP932、見出し行 日付,時刻,項目,回数,メモ\n"
               "      または Date,Time,Item,Count,Note、列の順は自由、時刻は省略可）の記録を\n"
               "      日付の順に加えます。日記にすでにある記録は飛ばし、メニューにない項目は\n"
               "      メニューに加えて知らせます。記録にできない行があると行番号を表示して\n"
               "      何も読み込みません。--skip-bad はその行を除いて読み込みます。日付は\n"
               "      2026/12/20、2026-12-20、2026.12.20、2026年12月20日(日) の形です。\n"
               "\n"
               "別の日記や同期ツールの競合コピーの取り込み（ウィンドウを開かずに動きます）:\n"
               "  polarino --merge FILE [DIARY_FOLDER] [--dry-run]\n"
               "      FILE（競合コピー「データ.sync-conflict-...txt」など、別の日記の\n"
               "      データ.txt かメニュー.txt、または別の日記のフォルダ）にあって日記にない\n"
               "      記録を日付の順に、メニューの項目を後ろに加えます（先にバックアップ）。\n"
               "      日記のフォルダにある競合コピーは、取り込んだ後 バックアップ/ に移します。\n"
               "      --dry-run は加えるものを表示するだけです。ウィンドウで開いている間は\n"
               "      使えません（ウィンドウは競合コピーを見つけると取り込みを尋ねます）。\n"
               "  DIARY_FOLDER "
               "を省くと、バックアップも書き出しも取り込みも上の規則で選ぶフォルダの日記です\n"
               "  （作業フォルダに日記があれば作業フォルダ、なければユーザーの日記フォルダ）。\n"
               "\n"
               "終了ステータス: 0 正常、1 日記のフォルダを使えない（または CP932 を扱えない、\n"
               "書き出し、戻し、取り込み、保存ができない、回数や日付などを受け付けない）、\n"
               "2 コマンドラインの誤り。\n"
               "\n"
               "The diary folder is DIARY_FOLDER when given (created when missing); else the\n"
               "working directory when it holds a diary (データ.txt and メニュー.txt); else the\n"
               "user's diary folder above, which the first start creates and fills with the\n"
               "sample diary. --user-diary opens the user's diary folder whatever the working\n"
               "directory holds; the desktop menu starts the program so.\n")
        .arg(userFolder, optionRows());
}

QString WindowCommand::versionText()
{
    // POLARINO_VERSION has to expand to a string literal, because QStringLiteral accepts nothing
    // else.
    return QStringLiteral("polarino %1\n").arg(QStringLiteral(POLARINO_VERSION));
}

int WindowCommand::start(int& argc, char* argv[]) const
{
    // Taken before any application object exists, since its constructor may remove options from
    // argc and argv.
    const QStringList arguments = argumentList(argc, argv);
    if (asksForTextOnly(arguments)) {
        // This application lives only inside the branch: a process may hold one application object
        // at a time, and the window needs a QApplication instead.
        QCoreApplication app(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return answer(parse(QCoreApplication::arguments()), out, err);
    }
    // The folder guessed before the QApplication takes Qt's own options off the line; a line
    // that does not read as a plain start yet (Qt's options among it) guesses none.
    const Line line = parse(arguments);
    // An empty line.folder without --user-diary leaves the choice between the working directory
    // and the user's folder to choose(). The result is only a hint for the window function, which
    // still settles the folder from the line it parses itself.
    const QString likely =
        line.action == Action::Start
            ? DiaryLocation::choose(line.folder, line.userDiary, QDir::currentPath(),
                                    DiaryLocation::userFolder())
            : QString();
    // argc and argv go on by reference with Qt's options still in place, for the QApplication to
    // take off.
    return m_startWindow(argc, argv, *this, likely);
}
