#pragma once

#include "document/Dialogs.h"

#include <QQueue>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

// Dialogs for tests and scenarios: every box is recorded; OK-only boxes are pressed at once,
// confirmations and input boxes take the next queued answer. A box that finds no answer is
// recorded as a failure (answered Cancel) so the caller can stop the run. A progress box waits
// for its work and answers OK, or cancels it at once when a cancel is queued.
class ScriptedDialogs : public Dialogs
{
public:
    struct Entry
    {
        enum class Type
        {
            Message,
            Input,
            SaveFile,
            OpenFile,
            Choice,
            Question,
            Progress
        } type = Type::Message;
        QString title;
        QString text;    // message text, the input prompt, or the suggested path to save to
        QString icon;    // "information" or "warning" (messages)
        QString buttons; // "ok" or "okcancel" (messages)
        std::optional<QString> answer; // "ok"/"cancel" for messages and progress; the text for
                                       // input, the path for a save-file dialog, the button
                                       // of a question; nullopt = cancelled
        QString filter;                // a save-file or open-file dialog's filter
        QStringList items = {};        // a choice's entries, a question's buttons
        QVector<bool> ticked = {};     // a choice's boxes as offered
    };

    void information(const QString& title, const QString& text) override;
    void warning(const QString& title, const QString& text) override;
    bool confirm(const QString& title, const QString& text) override;
    QString input(const QString& prompt, const QString& title) override;
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override;
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override;
    bool chooseItems(const QString& title, const QString& text, const QStringList& items,
                     QVector<bool>& ticked) override;
    int ask(const QString& title, const QString& text, const QStringList& buttons) override;
    bool progress(const QString& title, const QString& text, QFuture<void> work) override;

    void queueConfirm(bool ok) { m_confirmAnswers.enqueue(ok); }
    // The index of the button a question is answered with.
    void queueAsk(int button) { m_askAnswers.enqueue(button); }
    // The next progress box is cancelled at once (without, it waits for its work).
    void queueProgressCancel() { m_progressCancels.enqueue(true); }
    // nullopt: the box is cancelled.
    void queueInput(std::optional<QString> text) { m_inputAnswers.enqueue(std::move(text)); }
    // The path a save-file dialog returns; nullopt: the dialog is cancelled.
    void queueSaveFile(std::optional<QString> path) { m_saveAnswers.enqueue(std::move(path)); }
    // The path an open-file dialog returns; nullopt: the dialog is cancelled.
    void queueOpenFile(std::optional<QString> path) { m_openAnswers.enqueue(std::move(path)); }
    // The boxes a choice is left with; an empty list keeps them as offered; nullopt cancels.
    void queueChoice(std::optional<QVector<bool>> ticked)
    {
        m_choiceAnswers.enqueue(std::move(ticked));
    }

    // Called with each box as it is shown, before it is answered (a test acts while a box is
    // up, as a user or another program could).
    void onShown(std::function<void(const Entry&)> hook) { m_onShown = std::move(hook); }

    const QVector<Entry>& log() const { return m_log; }
    void clearLog() { m_log.clear(); }
    int pendingAnswers() const
    {
        return m_confirmAnswers.size() + m_inputAnswers.size() + m_saveAnswers.size() +
               m_openAnswers.size() + m_choiceAnswers.size() + m_askAnswers.size() +
               m_progressCancels.size();
    }
    // Set when a confirmation, input box or save-file dialog found no queued answer; describes the
    // box.
    const QString& unanswered() const { return m_unanswered; }
    void clearUnanswered() { m_unanswered.clear(); }

private:
    void record(const Entry& entry);

    QVector<Entry> m_log;
    std::function<void(const Entry&)> m_onShown;
    QQueue<bool> m_confirmAnswers;
    QQueue<std::optional<QString>> m_inputAnswers;
    QQueue<std::optional<QString>> m_saveAnswers;
    QQueue<std::optional<QString>> m_openAnswers;
    QQueue<std::optional<QVector<bool>>> m_choiceAnswers;
    QQueue<int> m_askAnswers;
    QQueue<bool> m_progressCancels;
    QString m_unanswered;
};
