/*
 * Runs systemctl in the background and turns its one-word answer into a State. ask() starts the
 * process and returns, and the answer comes later through known(). Three endings compete for each
 * process: it finishes, it fails to start, or the time runs out. Whichever comes first clears
 * m_process, which makes the others do nothing, so a question is settled once at most.
 */
#include "window/ReminderTimer.h"

#include <QProcess>
#include <QTimer>

const QString ReminderTimer::Unit = QStringLiteral("polarino-reminder.timer");

ReminderTimer::ReminderTimer(QString systemctl, QObject* parent)
    : QObject(parent), m_systemctl(std::move(systemctl))
{
}

ReminderTimer::State ReminderTimer::stateOf(int exitCode, const QByteArray& out,
                                            const QByteArray& err)
{
    // Only the first line counts. Empty output still splits into one empty piece, so constFirst()
    // has something to return and the tests on err decide.
    const QByteArray word = out.trimmed().split('\n').constFirst().trimmed();
    // The words of systemctl(1) for is-enabled.
    if (word == "enabled" || word == "enabled-runtime" || word == "alias" || word == "static" ||
        word == "generated" || word == "transient")
        return State::Enabled;
    if (word == "disabled" || word == "linked" || word == "linked-runtime" || word == "indirect")
        return State::Disabled;
    if (word == "masked" || word == "masked-runtime")
        return State::Masked;
    if (word == "not-found" || err.contains("No such file or directory"))
        return State::NotInstalled;
    // No user manager to ask (a session systemd does not run).
    if (err.contains("Failed to connect to bus") || err.contains("not been booted with systemd"))
        return State::NoSystemd;
    // is-enabled succeeds for the enabled states only: a word newer than these is one of them.
    return exitCode == 0 && !word.isEmpty() ? State::Enabled : State::Unknown;
}

void ReminderTimer::ask()
{
    // A question still running is dropped unanswered: disconnected first, so that killing it
    // cannot settle the new one.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->deleteLater();
        m_process = nullptr;
    }
    if (m_systemctl.isEmpty()) {
        settle(State::NoSystemd);
        return;
    }
    m_state = State::Asking;
    auto* process = new QProcess(this);
    m_process = process;
    connect(process, &QProcess::finished, this,
            [this, process](int code, QProcess::ExitStatus how) {
                if (process != m_process)
                    return;
                m_process = nullptr;
                process->deleteLater();
                settle(how == QProcess::NormalExit ? stateOf(code, process->readAllStandardOutput(),
                                                             process->readAllStandardError())
                                                   : State::Unknown);
            });
    // A program that cannot be started emits no finished(), so this case is settled here. Other
    // errors are left to finished() or the time limit.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (process != m_process || error != QProcess::FailedToStart)
            return;
        m_process = nullptr;
        process->deleteLater();
        settle(State::NoSystemd);
    });
    // The process is the timer's context object, so deleting it after an answer also cancels the
    // timeout.
    QTimer::singleShot(TimeoutMs, process, [this, process] {
        if (process != m_process)
            return;
        m_process = nullptr;
        process->disconnect(this);
        process->kill();
        process->deleteLater();
        settle(State::Unknown);
    });
    process->start(m_systemctl, {QStringLiteral("--user"), QStringLiteral("is-enabled"), Unit});
}

void ReminderTimer::settle(State state)
{
    m_state = state;
    emit known(state);
}
