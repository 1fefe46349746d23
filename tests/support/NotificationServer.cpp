// A desktop notification service for the reminder's tests, on the session bus the test started
// (dbus-run-session): it takes the name org.freedesktop.Notifications, appends every Notify
// call as one JSON line to the file named first on its command line and, with --click, answers
// each notification by its "default" action a moment later, as a user's click does. With
// --hang it never answers a Notify call at all, as a service that hangs.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVariantMap>

#include <cstdio>

class Notifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    enum class Answer
    {
        None,  // the notification stays until the caller gives up
        Click, // its action a moment later
        Hang,  // not even the call's reply
    };
    Notifications(QString log, Answer answer) : m_log(std::move(log)), m_answer(answer) {}

public slots:
    uint Notify(const QString& appName, uint replacesId, const QString& appIcon,
                const QString& summary, const QString& body, const QStringList& actions,
                const QVariantMap& hints, int timeout)
    {
        const uint id = ++m_last;
        QJsonObject call{{"app", appName},
                         {"replaces", int(replacesId)},
                         {"icon", appIcon},
                         {"summary", summary},
                         {"body", body},
                         {"actions", QJsonArray::fromStringList(actions)},
                         {"hints", QJsonObject::fromVariantMap(hints)},
                         {"timeout", timeout}};
        QFile file(m_log);
        if (!file.open(QIODevice::Append) ||
            file.write(QJsonDocument(call).toJson(QJsonDocument::Compact) + '\n') < 0)
            std::fprintf(stderr, "cannot write %s\n", qPrintable(m_log));
        file.close();
        if (m_answer == Answer::Hang) {
            setDelayedReply(true); // and no reply is ever sent
            return 0;
        }
        if (m_answer == Answer::Click)
            QTimer::singleShot(100, this, [this, id] { emit ActionInvoked(id, "default"); });
        return id;
    }
    QStringList GetCapabilities() { return {"actions", "body"}; }
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        vendor = "polarino tests";
        version = "1";
        specVersion = "1.2";
        return "polarino-test-notifications";
    }

signals:
    void ActionInvoked(uint id, const QString& actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QString m_log;
    Answer m_answer;
    uint m_last = 0;
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: polarino-test-notifications LOG [--click | --hang]\n");
        return 2;
    }
    Notifications service(args[1], args.contains("--click")  ? Notifications::Answer::Click
                                   : args.contains("--hang") ? Notifications::Answer::Hang
                                                             : Notifications::Answer::None);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject("/org/freedesktop/Notifications", &service,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService("org.freedesktop.Notifications")) {
        std::fprintf(stderr, "cannot take the name: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}

#include "NotificationServer.moc"
