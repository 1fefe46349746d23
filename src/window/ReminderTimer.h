#pragma once

#include <QObject>
#include <QString>

class QProcess;

// Whether the systemd user timer that runs the reminder's check, polarino-reminder.timer, is
// there and enabled, as `systemctl --user is-enabled polarino-reminder.timer` tells it. Asked
// without holding the window up; an answer that takes longer than TimeoutMs is none.
class ReminderTimer : public QObject
{
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 3000;
    static const QString Unit; // "polarino-reminder.timer"

    enum class State
    {
        Asking,
        Enabled,
        Disabled,
        Masked,
        NotInstalled,
        NoSystemd, // no systemd runs the session, or no systemctl to ask
        Unknown,   // systemctl gave no answer in time, or one not known here
    };

    // systemctl: the program to ask; empty when no systemd runs the session.
    ReminderTimer(QString systemctl, QObject* parent);

    // Asks again; known() tells the answer.
    void ask();
    State state() const { return m_state; }

    // The state is-enabled's output and exit status tell.
    static State stateOf(int exitCode, const QByteArray& out, const QByteArray& err);

signals:
    void known(ReminderTimer::State state);

private:
    void settle(State state);

    QString m_systemctl;
    QProcess* m_process = nullptr;
    State m_state = State::Asking;
};
