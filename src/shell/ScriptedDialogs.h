#pragma once

#include "shell/Dialogs.h"

#include <QQueue>
#include <QString>
#include <QVector>
#include <optional>

// Dialogs for tests and scenarios: every box is recorded; OK-only boxes are pressed at once,
// confirmations and input boxes take the next queued answer. A box that finds no answer is
// recorded as a failure (answered Cancel) so the caller can stop the run.
class ScriptedDialogs : public Dialogs
{
public:
    struct Entry
    {
        enum class Type
        {
            Message,
            Input
        } type = Type::Message;
        QString title;
        QString text;    // message text, or the input prompt
        QString icon;    // "information" or "warning" (messages)
        QString buttons; // "ok" or "okcancel" (messages)
        std::optional<QString>
            answer; // "ok"/"cancel" for messages; the text for input, nullopt = cancelled
    };

    void information(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text) override;
    QString input(const QString& prompt, const QString& title) override;

    void queueConfirm(bool ok) { m_confirmAnswers.enqueue(ok); }
    // nullopt: the box is cancelled.
    void queueInput(std::optional<QString> text) { m_inputAnswers.enqueue(std::move(text)); }

    const QVector<Entry>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    int pendingAnswers() const { return m_confirmAnswers.size() + m_inputAnswers.size(); }
    // Set when a confirmation or input box found no queued answer; describes the box.
    const QString& unanswered() const { return m_unanswered; }
    void clearUnanswered() { m_unanswered.clear(); }

private:
    QVector<Entry> m_log;
    QQueue<bool> m_confirmAnswers;
    QQueue<std::optional<QString>> m_inputAnswers;
    QString m_unanswered;
};
