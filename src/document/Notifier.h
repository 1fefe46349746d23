#pragma once

#include <QObject>
#include <QString>
#include <QVector>

class Dialogs;

// What the diary tells the user, and what a view asks of the window. Start-up holds the
// messages it finds about the files until the window is on screen; a view asks for the
// keyboard focus back at the toolbar, or for the program to end (a new start).
class Notifier : public QObject
{
    Q_OBJECT
public:
    explicit Notifier(Dialogs& dialogs, QObject* parent = nullptr);

    Dialogs& dialogs() const { return m_dialogs; }

    // A message box, or, while messages are held, one kept for releaseMessages().
    void tell(bool warning, const QString& title, const QString& text);
    void holdMessages();
    void releaseMessages();

    // The keyboard focus goes back to the toolbar's first button.
    void requestHomeFocus();
    // The program ends at once, as after the toolbar's exit button but without closing the
    // help windows (a new start).
    void requestEnd();

signals:
    void homeFocusRequested();
    void endRequested();

private:
    struct Message
    {
        bool warning;
        QString title;
        QString text;
    };

    Dialogs& m_dialogs;
    bool m_hold = false;
    QVector<Message> m_held;
};
