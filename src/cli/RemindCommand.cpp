/*
 * Decides for one or several diaries whether the reminder speaks, then shows the notifications
 * together. execute() gets the folders from foldersToCheck(), runs check() on each, which appends
 * a Notice where one is due, and passes the collected notices to tell(). check() and tell() share
 * the state file: check() reads the day a diary was last notified, and tell() writes it once a
 * notification is shown. Services supplies the moment, the paths and the click handler, so a run
 * uses one fixed "now" throughout.
 */
#include "cli/RemindCommand.h"

#include "cli/DesktopNotifications.h"
#include "cli/ReminderCheck.h"
#include "document/Clock.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"
#include "store/ReminderDiaries.h"
#include "store/ReminderFile.h"
#include "store/RestFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTextStream>

namespace {

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --remind [日記のフォルダ]\n"
                          "日記のフォルダを省くと、ウィンドウでリマインダーをオンにした日記を\n"
                          "すべて確かめます。\n");
}

// The key of a diary in the state file.
QString stateKey(const QString& folder)
{
    // QSettings reads a slash in a key as a group separator, so the path goes in as a hex digest.
    // The digest depends on the exact spelling of the folder: check() and tell() have to pass the
    // same text to find the same entry.
    return QStringLiteral("notified/") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

// A notification one diary's check decided on.
struct RemindCommand::Notice
{
    // Serves as the state key once the notification is shown, and as the diary opened by a click.
    QString folder;
    QString prefix; // names the diary in the lines about it, or empty
    ReminderCheck::Decision decision;
};

RemindCommand::RemindCommand(Services services)
    : TerminalCommand(
          QStringLiteral("remind"),
          QStringLiteral(
              "リマインダーがオンで、設定した曜日・時刻を過ぎ、選んだ条件（今日の記録が\n"
              "ない、今日の目標が残っている、連続記録が今日で途切れそう）のどれかに\n"
              "当てはまれば、デスクトップに一日一回お知らせします（ウィンドウを開かずに\n"
              "動きます。日記全体の休みの日はお知らせしません）。パッケージの systemd\n"
              "ユーザータイマー polarino-reminder.timer が 10 分ごとに実行します。\n"
              "お知らせすることがなければすぐに終わります。お知らせを出したときは、\n"
              "それがクリックされるか閉じられるまで（最長 1 時間）待ってから終わります。\n"
              "クリックすると「連続記録と目標」のウィンドウを開きます。待っている間に\n"
              "終えるには Ctrl+C、タイマーからのときは\n"
              "systemctl --user stop polarino-reminder.service です。\n"
              "デスクトップの通知サービスが 2 秒以内に応答しないときは、その旨を表示して\n"
              "終わります（次の確認でもう一度お知らせします）。"),
          usage()),
      m_services(std::move(services))
{
    // The line may come without it; foldersToCheck() and execute() both test for an empty argument
    // list.
    addArgument(QStringLiteral("DIARY_FOLDER"),
                QStringLiteral("確かめる日記のフォルダ。省くと、ウィンドウでリマインダーを\n"
                               "オンにした日記（開いたときにオンだった日記も）をすべて\n"
                               "確かめます。なくなったフォルダは外して知らせます。"),
                true);
}

QString RemindCommand::defaultStatePath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // The XDG rules have a relative path ignored like an unset one, so both fall back to the home
    // folder.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("polarino/reminder.ini"));
}

RemindCommand::Services RemindCommand::systemServices()
{
    // A click on the notification starts the window on its own.
    const SystemClock clock;
    Services services;
    // Taken once: a run that waits past midnight still records the day on which it decided.
    services.now = QDateTime(clock.today(), clock.now());
    services.statePath = defaultStatePath();
    services.open = [](const QString& diary) {
        // Started detached, the window outlives this process; the result says only whether it
        // could be started.
        return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                       {QStringLiteral("--streaks-window"), diary});
    };
    services.diariesPath = ReminderDiaries::defaultPath();
    return services;
}

bool RemindCommand::foldersToCheck(const Parsed& line, const CommandContext& context,
                                   QStringList& folders) const
{
    if (!line.arguments.isEmpty()) {
        folders = {folder(line, 0, context)};
        return true;
    }
    const ReminderDiaries diaries(m_services.diariesPath);
    ReadResult<QStringList> read;
    // Preset to Missing so that an empty diariesPath takes the same way as a list that was never
    // written.
    read.status = ReadStatus::Missing;
    if (!m_services.diariesPath.isEmpty())
        read = diaries.read();
    if (read.status == ReadStatus::Missing) {
        // No diary was turned on since the list came to be: the diary a line without a folder
        // names everywhere else.
        folders = {QDir(context.defaultFolder).absolutePath()};
        return true;
    }
    // Without the list there is nothing to check: the caller ends with exit status 1.
    if (!read.ok()) {
        context.err << read.error << '\n';
        return false;
    }
    QStringList gone;
    for (const QString& listed : read.value) {
        // Sorted into two lists first, so that the file is rewritten by a single remove() after
        // the loop.
        if (QFileInfo(listed).isDir())
            folders.append(listed);
        else
            gone.append(listed);
    }
    for (const QString& folder : gone)
        context.out << QStringLiteral("日記のフォルダ「%1」がなくなったため、リマインダーの"
                                      "確認から外しました。\n")
                           .arg(folder);
    // A failed removal is told but is no reason to give up: the folders still there are checked.
    if (!gone.isEmpty())
        if (const WriteStatus status = diaries.remove(gone); !status.ok())
            context.err << status.error << '\n';
    // An empty list differs from a missing one: the default folder is not checked instead, and the
    // run ends well.
    if (folders.isEmpty())
        context.out << QStringLiteral("リマインダーがオンの日記はありません（ウィンドウの"
                                      "［ツール］→［リマインダー...］でオンにします）。\n");
    return true;
}

bool RemindCommand::check(const QString& folder, const QString& prefix,
                          const CommandContext& context, QList<Notice>& notices) const
{
    QTextStream& err = context.err;
    DiaryStore store(folder);
    const ReadResult<ReminderSettings> settings = ReminderFile(store).read();
    // Only an unreadable file ends the check; a missing one goes on with the value read() gave.
    if (settings.status == ReadStatus::Unreadable) {
        err << prefix << settings.error << '\n';
        return false;
    }
    const QSettings state(m_services.statePath, QSettings::IniFormat);
    // A diary without an entry gives an empty string and so an invalid date, which equals no real
    // day and does not count as told today.
    const QDate last = QDate::fromString(state.value(stateKey(folder)).toString(), Qt::ISODate);
    // Most checks end here, 144 times a day: nothing of the diary is read for them.
    if (const auto answer = ReminderCheck::early(settings.value, m_services.now, last)) {
        context.out << prefix << answer->why << '\n';
        return true;
    }
    const ReadResult<RecordList> records = store.records().readAll();
    // The records are the one file after the settings whose failure stops the check. Problems with
    // the menu, goals or rest days are printed and the decision is still made.
    if (records.status == ReadStatus::Unreadable) {
        err << prefix << records.error << '\n';
        return false;
    }
    const ReadResult<QStringList> menu = store.menu().read();
    if (menu.status == ReadStatus::Unreadable)
        err << prefix << menu.error << '\n';
    // A diary without goals is the common case and no fault; one that cannot be read is.
    const ReadResult<GoalList> goals = GoalFile(store).read();
    const bool goalsReadable = goals.status != ReadStatus::Unreadable;
    if (!goalsReadable)
        err << prefix << goals.error << '\n';
    // Without its file no day is a rest day; an unreadable one is told and rests nothing.
    const ReadResult<RestList> rest = RestFile(store).read();
    if (rest.status == ReadStatus::Unreadable)
        err << prefix << rest.error << '\n';
    const ReminderCheck::Decision decision =
        ReminderCheck::decide(settings.value, m_services.now, last, records.value.records,
                              menu.value, goals.value, goalsReadable, rest.value);
    context.out << prefix << decision.why << '\n';
    if (decision.notify)
        notices.append({folder, prefix, decision});
    // False does not mean that no notice was added: with unreadable goals the diary can be
    // notified and the run still ends with status 1.
    return goalsReadable && menu.status != ReadStatus::Unreadable;
}

bool RemindCommand::tell(const QList<Notice>& notices, bool nameDiaries,
                         const CommandContext& context) const
{
    QTextStream& err = context.err;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Nothing has been written to the state file at this point, so the next check tries again.
    if (!bus.isConnected()) {
        err << QStringLiteral("セッションの D-Bus につながらないため、お知らせできません。\n");
        return false;
    }
    DesktopNotifications notifications(bus, m_services.answerMs);
    QSettings state(m_services.statePath, QSettings::IniFormat);
    QHash<uint, QString> shown; // notification id: its diary
    bool ok = true;
    QString serviceFailure;
    for (const Notice& notice : notices) {
        // A service that failed once is not asked again: each call would cost its timeout.
        if (!serviceFailure.isEmpty()) {
            // The failure is repeated for each remaining diary, whose day is not recorded; a later
            // check can still notify it.
            err << notice.prefix << serviceFailure << '\n';
            continue;
        }
        // Among several diaries, the notification says whose it is.
        const QString body = nameDiaries ? notice.decision.body + QStringLiteral("\n日記: ") +
                                               QDir::toNativeSeparators(notice.folder)
                                         : notice.decision.body;
        const DesktopNotifications::Shown one = notifications.show(notice.decision.summary, body);
        if (!one.error.isEmpty()) {
            err << notice.prefix << one.error << '\n';
            ok = false;
            // Only a failure of the service itself stops further calls; another error concerns
            // this one notification.
            if (one.serviceFailed)
                serviceFailure = one.error;
            continue;
        }
        shown.insert(one.id, notice.folder);
        // Told today: the next checks of the day stay silent.
        state.setValue(stateKey(notice.folder), m_services.now.date().toString(Qt::ISODate));
    }
    // With nothing on screen there is no answer to wait for.
    if (shown.isEmpty())
        return ok;
    // Written out before the wait, which may last waitMs: ending the program with Ctrl+C during it
    // would otherwise lose the entries and notify again the same day.
    state.sync();
    if (state.status() != QSettings::NoError)
        err << QStringLiteral("「%1」に保存できないため、次の確認でもう一度お知らせします。\n")
                   .arg(m_services.statePath);
    // The streams are buffered; unflushed, these lines would appear only after the wait.
    err.flush();
    context.out.flush();
    const QSet<uint> clicked = notifications.waitForAnswers(shown.keys(), m_services.waitMs);
    for (uint id : clicked) {
        // The id leads back to its diary through shown. An unset open function makes a click do
        // nothing.
        if (m_services.open && !m_services.open(shown.value(id))) {
            err << QStringLiteral("ポラリノのウィンドウを開けませんでした。\n");
            ok = false;
        }
    }
    return ok;
}

int RemindCommand::execute(const Parsed& line, const CommandContext& context) const
{
    QStringList folders;
    if (!foldersToCheck(line, context, folders))
        return 1;
    // Each line names its diary when the diaries were not named on the line.
    const bool named = !line.arguments.isEmpty();
    bool ok = true;
    QList<Notice> notices;
    for (const QString& folder : folders) {
        const QString prefix = named ? QString() : QStringLiteral("「%1」: ").arg(folder);
        // check() stands left of && on purpose: the other way round, one failed diary would keep
        // those after it from being checked.
        ok = check(folder, prefix, context, notices) && ok;
    }
    context.out.flush();
    // The diary is named by how many were checked, not how many notify: with three checked and one
    // notice, that notice still names its diary. tell() stands first for the same reason as
    // check() above.
    if (!notices.isEmpty())
        ok = tell(notices, folders.size() > 1, context) && ok;
    return ok ? 0 : 1;
}
