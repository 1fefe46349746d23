#include "window/ToolWindowKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>
#include <utility>

namespace ToolWindowKeys {
namespace {

// Sees the key events the window's controls left to the window itself, and the window going.
class ToolWindowFilter : public QObject
{
public:
    explicit ToolWindowFilter(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_window)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        } else if (event->type() == QEvent::Close) {
            // Qt lets go of the window's activation before it tells that it is hidden.
            m_wasActive = m_window->isActiveWindow();
        } else if (event->type() == QEvent::Hide && std::exchange(m_wasActive, false)) {
            // The keys go on in the window it was opened over, as a desktop hands them back.
            QWidget* owner =
                m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
            if (owner && owner->isVisible())
                owner->activateWindow();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
    bool m_wasActive = false;
};

} // namespace

void install(QWidget* window, const QList<QAction*>& mainCommands)
{
    window->installEventFilter(new ToolWindowFilter(window));
    // A window shortcut answers in every window its action was added to.
    for (QAction* command : mainCommands)
        if (!command->shortcuts().isEmpty())
            window->addAction(command);
}

} // namespace ToolWindowKeys
