#include "shell/ScriptedDialogs.h"

void ScriptedDialogs::information(const QString& title, const QString& text)
{
    m_log.append({Entry::Type::Message, title, text, "information", "ok", QString("ok"), {}});
}

void ScriptedDialogs::warning(const QString& title, const QString& text)
{
    m_log.append({Entry::Type::Message, title, text, "warning", "ok", QString("ok"), {}});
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
    m_log.append({Entry::Type::Message,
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
    m_log.append({Entry::Type::Input, title, prompt, {}, {}, answer, {}});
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
    m_log.append({Entry::Type::SaveFile, title, suggestedPath, {}, {}, answer, filter});
    return answer.value_or(QString());
}
