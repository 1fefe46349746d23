#include "window/ToolWindowKeys.h"

#include <QAction>
#include <QKeyEvent>
#include <QWidget>

namespace ToolWindowKeys {
namespace {

// Sees the key events the window's controls left to the window itself.
class EscapeCloses : public QObject
{
public:
    explicit EscapeCloses(QWidget* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_window->close();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* m_window;
};

} // namespace

void install(QWidget* window, const QList<QAction*>& mainCommands)
{
    window->installEventFilter(new EscapeCloses(window));
    // A window shortcut answers in every window its action was added to.
    for (QAction* command : mainCommands)
        if (!command->shortcuts().isEmpty())
            window->addAction(command);
}

} // namespace ToolWindowKeys
