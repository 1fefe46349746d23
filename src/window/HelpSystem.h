#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QWidget;

// Shows the help document and closes the help windows the program opened. Every request is
// logged ("display", "closeall") so tests and scenarios can see what was asked.
class HelpSystem : public QObject
{
    Q_OBJECT
public:
    explicit HelpSystem(QObject* parent = nullptr);
    ~HelpSystem() override;

    // Opens the help (the help window, or "PolarinoHelp.chm" in the diary folder when the
    // desktop can open it). Does not wait.
    void display(QWidget* owner, const QString& helpFileName, const QString& diaryFolder);
    // Closes every help window this program opened.
    void closeAll();

    const QStringList& requests() const { return m_requests; }
    bool isOpen() const;
    // The program's own help window, while there is one.
    QWidget* window() const { return m_window; }

private:
    QStringList m_requests;
    QPointer<QWidget> m_window;
};
