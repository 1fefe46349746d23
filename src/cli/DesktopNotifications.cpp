/*
 * Shows notifications through D-Bus calls and collects the user's answers from the service's two
 * signals. The slots enter ids into m_answered and m_clicked and emit answered(), which wakes the
 * event loop in waitForAnswers(). The ids to wait for are those show() returned, and the sets are
 * kept between calls.
 */
#include "cli/DesktopNotifications.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>
#include <QVariantMap>

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
const QString AppId = QStringLiteral("jp.polarino.Polarino");

// Our words, then the bus's (which are English) in brackets: for a service that is not there
// or does not answer the error's name says enough, its message is a paragraph of guesses.
QString reasonOf(const QDBusError& error, int answerMs, bool& serviceFailed)
{
    // Taken as failed unless the default case below finds that the service did answer, with a
    // refusal.
    serviceFailed = true;
    QString ours;
    switch (error.type()) {
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        // Divided as a fraction, so that 2500 ms reads as 2.5 seconds, not 2.
        ours = QStringLiteral("デスクトップの通知サービスが %1 秒待っても応答しないため、"
                              "お知らせできませんでした")
                   .arg(answerMs / 1000.0);
        break;
    case QDBusError::ServiceUnknown:
    case QDBusError::NoServer:
    case QDBusError::Disconnected:
        ours = QStringLiteral("デスクトップの通知サービスが見つからないため、お知らせできません"
                              "でした");
        break;
    default:
        serviceFailed = false;
        ours = QStringLiteral("デスクトップの通知サービスがお知らせを断りました");
        break;
    }
    const QString system =
        serviceFailed || error.message().isEmpty() ? error.name() : error.message();
    return ours + QStringLiteral("（") + system + QStringLiteral("）。");
}

} // namespace

const QString DesktopNotifications::OpenAction = QStringLiteral("default");

DesktopNotifications::DesktopNotifications(QDBusConnection bus, int answerMs)
    : m_bus(std::move(bus)), m_answerMs(answerMs)
{
    // Before the first notification, so that a quick answer is not missed. Both add a match
    // rule on the bus, which the bus itself answers at once.
    m_bus.connect(Service, Path, Interface, QStringLiteral("ActionInvoked"), this,
                  SLOT(actionInvoked(uint, QString)));
    // These connections go by the SLOT text, so a slot's parameter types must match the signal's;
    // a mismatch shows only at run time, as a connect() that returns false.
    m_bus.connect(Service, Path, Interface, QStringLiteral("NotificationClosed"), this,
                  SLOT(closed(uint, uint)));
}

DesktopNotifications::Shown DesktopNotifications::show(const QString& summary, const QString& body)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(Service, Path, Interface, QStringLiteral("Notify"));
    // The order and the exact types are those of Notify, hence the uint and int casts: the first 0
    // replaces no earlier notification, the last lets this one stay until it is answered. Actions
    // are listed as pairs of key and label.
    call << QStringLiteral("ポラリノ") << uint(0) << AppId << summary << body
         << QStringList{OpenAction, QStringLiteral("連続記録と目標を開く")}
         << QVariantMap{{QStringLiteral("desktop-entry"), AppId}} << int(0);
    // Blocks without running the event loop, for m_answerMs at most; a timeout comes back as an
    // error message.
    const QDBusMessage reply = m_bus.call(call, QDBus::Block, m_answerMs);
    Shown shown;
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
        reply.arguments().constFirst().canConvert<uint>()) {
        shown.id = reply.arguments().constFirst().toUInt();
        return shown;
    }
    // A reply without a readable id is no error message: the notification may be on the screen, so
    // the text leaves that open and serviceFailed stays false.
    if (reply.type() == QDBusMessage::ErrorMessage)
        shown.error = reasonOf(QDBusError(reply), m_answerMs, shown.serviceFailed);
    else
        shown.error = QStringLiteral("デスクトップの通知サービスの答えが読めないため、お知らせ"
                                     "できたか分かりません。");
    return shown;
}

QSet<uint> DesktopNotifications::waitForAnswers(const QList<uint>& ids, int waitMs)
{
    const auto allAnswered = [&] {
        for (uint id : ids)
            if (!m_answered.contains(id))
                return false;
        return true;
    };
    // Answers may have come in before this call, and no further answered() would tell of them. An
    // empty list counts as answered, so it does not wait.
    if (!allAnswered()) {
        QEventLoop loop;
        // The loop is the connection's context, so the lambda and its references are gone once the
        // loop is.
        connect(this, &DesktopNotifications::answered, &loop, [&] {
            if (allAnswered())
                loop.quit();
        });
        QTimer::singleShot(waitMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    // Read after a timeout as well, so clicks that came in time count even if other notifications
    // stayed unanswered.
    QSet<uint> clicked;
    for (uint id : ids)
        if (m_clicked.contains(id))
            clicked.insert(id);
    return clicked;
}

void DesktopNotifications::actionInvoked(uint id, const QString& key)
{
    // Any other action key counts as an answer, but not as a click.
    if (key == OpenAction)
        m_clicked.insert(id);
    m_answered.insert(id);
    emit answered();
}

void DesktopNotifications::closed(uint id, uint)
{
    // Whatever the reason for closing, the wait for this id is over. An id already entered by a
    // click is simply entered again.
    m_answered.insert(id);
    emit answered();
}
