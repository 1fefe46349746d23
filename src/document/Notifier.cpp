/*
 * Shows messages at once or, while held, queues them for releaseMessages(), and passes requests
 * for focus or the end on as signals.
 */
#include "document/Notifier.h"

#include "document/Dialogs.h"

#include <utility>

Notifier::Notifier(Dialogs& dialogs, QObject* parent) : QObject(parent), m_dialogs(dialogs) {}

void Notifier::tell(bool warning, const QString& title, const QString& text)
{
    if (m_hold) {
        m_held.append({warning, title, text});
        return;
    }
    if (warning)
        m_dialogs.warning(title, text);
    else
        m_dialogs.information(title, text);
}

void Notifier::holdMessages()
{
    m_hold = true;
}

void Notifier::releaseMessages()
{
    // Cleared first, or tell() would queue every message again instead of showing it; the order
    // told is kept.
    m_hold = false;
    const QVector<Message> held = std::exchange(m_held, {});
    for (const Message& message : held)
        tell(message.warning, message.title, message.text);
}

void Notifier::requestHomeFocus()
{
    emit homeFocusRequested();
}

void Notifier::requestEnd()
{
    emit endRequested();
}
