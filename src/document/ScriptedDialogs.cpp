#include "document/ScriptedDialogs.h"

void ScriptedDialogs::information(const QString& title, const QString& text)
{
    record({Entry::Type::Message, title, text, "information", "ok", QString("ok"), {}});
}

void ScriptedDialogs::warning(const QString& title, const QString& text)
{
    record({Entry::Type::Message, title, text, "warning", "ok", QString("ok"), {}});
}

bool ScriptedDialogs::confirm(const QString& title, const QString& text)
{
    bool ok = false;
    if (m_confirmAnswers.isEmpty()) {
        if (m_unanswered.isEmpty())
            m_unanswered = QStringLiteral("unanswered confirmation \"%1\": %2").arg(title, text);
    } else {
        ok = m_confirmAnswers.dequeue();
    }
    record({Entry::Type::Message,
            title,
            text,
            "warning",
            "okcancel",
            QString(ok ? "ok" : "cancel"),
            {}});
    return ok;
}

QString ScriptedDialogs::input(const QString& prompt, const QString& title)
{
    std::optional<QString> answer;
    if (m_inputAnswers.isEmpty()) {
        if (m_unanswered.isEmpty())
            m_unanswered = QStringLiteral("unanswered input box \"%1\": %2").arg(title, prompt);
    } else {
        answer = m_inputAnswers.dequeue();
    }
    record({Entry::Type::Input, title, prompt, {}, {}, answer, {}});
    return answer.value_or(QString());
}

QString ScriptedDialogs::saveFileName(const QString& title, const QString& suggestedPath,
                                      const QString& filter)
{
    std::optional<QString> answer;
    if (m_saveAnswers.isEmpty()) {
        if (m_unanswered.isEmpty())
            m_unanswered =
                QStringLiteral("unanswered save-file dialog \"%1\": %2").arg(title, suggestedPath);
    } else {
        answer = m_saveAnswers.dequeue();
    }
    record({Entry::Type::SaveFile, title, suggestedPath, {}, {}, answer, filter});
    return answer.value_or(QString());
}

QString ScriptedDialogs::openFileName(const QString& title, const QString& folder,
                                      const QString& filter)
{
    std::optional<QString> answer;
    if (m_openAnswers.isEmpty()) {
        if (m_unanswered.isEmpty())
            m_unanswered =
                QStringLiteral("unanswered open-file dialog \"%1\": %2").arg(title, folder);
    } else {
        answer = m_openAnswers.dequeue();
    }
    record({Entry::Type::OpenFile, title, folder, {}, {}, answer, filter});
    return answer.value_or(QString());
}

bool ScriptedDialogs::chooseItems(const QString& title, const QString& text,
                                  const QStringList& items, QVector<bool>& ticked)
{
    std::optional<QVector<bool>> answer;
    if (m_choiceAnswers.isEmpty()) {
        if (m_unanswered.isEmpty())
            m_unanswered = QStringLiteral("unanswered choice \"%1\": %2").arg(title, text);
    } else {
        answer = m_choiceAnswers.dequeue();
    }
    Entry entry{Entry::Type::Choice, title, text, {}, {}, {}, {}};
    entry.items = items;
    entry.ticked = ticked;
    if (answer && !answer->isEmpty()) {
        for (qsizetype i = 0; i < ticked.size() && i < answer->size(); ++i)
            ticked[i] = (*answer)[i];
    }
    if (answer) {
        QString boxes;
        for (const bool box : ticked)
            boxes += box ? QLatin1Char('x') : QLatin1Char('-');
        entry.answer = boxes;
    }
    record(entry);
    return answer.has_value();
}

int ScriptedDialogs::ask(const QString& title, const QString& text, const QStringList& buttons)
{
    int answer = int(buttons.size()) - 1; // unanswered: as Escape
    if (m_askAnswers.isEmpty()) {
        if (m_unanswered.isEmpty())
            m_unanswered = QStringLiteral("unanswered question \"%1\": %2").arg(title, text);
    } else {
        answer = m_askAnswers.dequeue();
    }
    Entry entry{Entry::Type::Question, title, text, {}, {}, {}, {}};
    entry.items = buttons;
    if (answer >= 0 && answer < buttons.size())
        entry.answer = buttons[answer];
    record(entry);
    return answer;
}

bool ScriptedDialogs::progress(const QString& title, const QString& text, QFuture<void> work)
{
    const bool cancel = !m_progressCancels.isEmpty() && m_progressCancels.dequeue();
    if (cancel)
        work.cancel();
    work.waitForFinished();
    record({Entry::Type::Progress, title, text, {}, {}, QString(cancel ? "cancel" : "ok"), {}});
    return !cancel;
}

void ScriptedDialogs::record(const Entry& entry)
{
    m_log.append(entry);
    if (m_onShown)
        m_onShown(entry);
}
