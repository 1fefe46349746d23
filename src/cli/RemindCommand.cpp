#include "cli/RemindCommand.h"

#include "cli/ReminderCheck.h"
#include "document/Clock.h"
#include "store/DiaryStore.h"
#include "store/GoalFile.h"
#include "store/MenuFile.h"
#include "store/RecordFile.h"
#include "store/ReminderFile.h"
#include "store/RestFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString OpenAction = QStringLiteral("default");

QString usage()
{
    return QStringLiteral("使い方:\n"
                          "  polarino --remind [日記のフォルダ]\n"
                          "日記のフォルダを省くと、作業フォルダに日記があればその日記、なければ\n"
                          "ユーザーの日記フォルダの日記です。\n");
}

// The key of a diary in the state file.
QString stateKey(const QString& folder)
{
    return QStringLiteral("notified/") +
           QString::fromLatin1(
               QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex());
}

} // namespace

// Waits for the user's answer to one notification.
class NotificationWatch : public QObject
{
    Q_OBJECT
public:
    explicit NotificationWatch(uint id) : m_id(id) {}
    bool opened = false;

signals:
    void done();

public slots:
    void actionInvoked(uint id, const QString& key)
    {
        if (id != m_id)
            return;
        opened = key == OpenAction;
        emit done();
    }
    void closed(uint id, uint)
    {
        if (id == m_id)
            emit done();
    }

private:
    uint m_id;
};

RemindCommand::RemindCommand(Services services)
    : TerminalCommand(
          QStringLiteral("remind"),
          QStringLiteral(
              "リマインダーがオンで、設定した曜日・時刻を過ぎ、条件（今日の記録がない、\n"
              "または今日の目標が残っている）に当てはまれば、デスクトップに一日一回\n"
              "お知らせします（ウィンドウを開かずに動きます）。パッケージの systemd\n"
              "ユーザータイマー polarino-reminder.timer が 10 分ごとに実行します。"),
          usage()),
      m_services(std::move(services))
{
    addDiaryFolder();
}

QString RemindCommand::defaultStatePath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::home().filePath(QStringLiteral(".local/state"));
    return QDir(base).filePath(QStringLiteral("polarino/reminder.ini"));
}

RemindCommand::Services RemindCommand::systemServices()
{
    // A click on the notification starts the window on its own.
    const SystemClock clock;
    return {QDateTime(clock.today(), clock.now()), defaultStatePath(), [](const QString& diary) {
                return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                               {QStringLiteral("--streaks-window"), diary});
            }};
}

int RemindCommand::execute(const Parsed& line, const CommandContext& context) const
{
    QTextStream& out = context.out;
    QTextStream& err = context.err;
    const QString folder = TerminalCommand::folder(line, 0, context);
    DiaryStore store(folder);
    const ReadResult<ReminderSettings> settings = ReminderFile(store).read();
    if (settings.status == ReadStatus::Unreadable) {
        err << settings.error << '\n';
        return 1;
    }
    QVector<DiaryRecord> records;
    QStringList menu;
    GoalList goals;
    RestList rest;
    if (settings.value.on) {
        // Only a reminder that is on reads the diary.
        const ReadResult<RecordList> read = store.records().readAll();
        const ReadResult<QStringList> items = store.menu().read();
        const ReadResult<GoalList> goalRead = GoalFile(store).read();
        const ReadResult<RestList> restRead = RestFile(store).read();
        for (const QString& error : {items.error, goalRead.error, restRead.error})
            if (!error.isEmpty())
                err << error << '\n';
        if (read.status == ReadStatus::Unreadable) {
            err << read.error << '\n';
            return 1;
        }
        records = read.value.records;
        menu = items.value;
        goals = goalRead.value;
        rest = restRead.value;
    }
    QSettings state(m_services.statePath, QSettings::IniFormat);
    const QString key = stateKey(folder);
    const QDate last = QDate::fromString(state.value(key).toString(), Qt::ISODate);
    const ReminderCheck::Decision decision =
        ReminderCheck::decide(settings.value, m_services.now, last, records, menu, goals, rest);
    out << decision.why << '\n';
    out.flush();
    if (!decision.notify)
        return 0;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        err << QStringLiteral("セッションの D-Bus につながらないため、お知らせできません。\n");
        return 1;
    }
    QDBusInterface notifications(Service, Path, Interface, bus);
    const QDBusReply<uint> reply = notifications.call(
        QStringLiteral("Notify"), QStringLiteral("ポラリノ"), uint(0),
        QStringLiteral("jp.polarino.Polarino"), decision.summary, decision.body,
        QStringList{OpenAction, QStringLiteral("連続記録と目標を開く")},
        QVariantMap{{QStringLiteral("desktop-entry"), QStringLiteral("jp.polarino.Polarino")}},
        int(0));
    if (!reply.isValid()) {
        err << QStringLiteral("お知らせを表示できませんでした（%1）。\n")
                   .arg(reply.error().message());
        return 1;
    }
    // Told today: the next checks of the day stay silent.
    state.setValue(key, m_services.now.date().toString(Qt::ISODate));
    state.sync();
    if (state.status() != QSettings::NoError)
        err << QStringLiteral("「%1」に保存できないため、次の確認でもう一度お知らせします。\n")
                   .arg(m_services.statePath);

    NotificationWatch watch(reply.value());
    bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), &watch,
                SLOT(actionInvoked(uint, QString)));
    bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), &watch,
                SLOT(closed(uint, uint)));
    QEventLoop loop;
    QObject::connect(&watch, &NotificationWatch::done, &loop, &QEventLoop::quit);
    QTimer::singleShot(m_services.waitMs, &loop, &QEventLoop::quit);
    loop.exec();
    if (watch.opened && m_services.open && !m_services.open(folder)) {
        err << QStringLiteral("ポラリノのウィンドウを開けませんでした。\n");
        return 1;
    }
    return 0;
}

#include "RemindCommand.moc"
