#pragma once

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

// The desktop's notification service (org.freedesktop.Notifications on the session bus), as
// the reminder's check uses it: one call a notification, each with a short timeout (a service
// that hangs must not hold the check for the bus's 25 s default), then one wait for the
// user's answers to all of them. No introspection of the service: the calls are made as plain
// method calls.
class DesktopNotifications : public QObject
{
    Q_OBJECT
public:
    // answerMs: how long a call waits for the service's answer.
    DesktopNotifications(QDBusConnection bus, int answerMs);

    struct Shown
    {
        uint id = 0;
        QString error; // why it could not be shown, in Japanese; empty when shown
        // The service is not there or does not answer: the next call would fare no better.
        bool serviceFailed = false;
    };
    // One notification with the action that opens the program's streaks window.
    Shown show(const QString& summary, const QString& body);

    // Until each of the notifications is answered (clicked or closed) or waitMs has passed;
    // the ids of those clicked.
    QSet<uint> waitForAnswers(const QList<uint>& ids, int waitMs);

    static const QString OpenAction; // the action key a click sends ("default")

signals:
    void answered();

private slots:
    void actionInvoked(uint id, const QString& key);
    void closed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    int m_answerMs;
    QSet<uint> m_clicked;
    QSet<uint> m_answered;
};
