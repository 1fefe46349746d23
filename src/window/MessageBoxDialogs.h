#pragma once

#include "document/Dialogs.h"

#include <QPointer>

class QAction;
class QWidget;

// Dialogs shown as QMessageBox, QInputDialog and QProgressDialog, modal to the program's window
// that is active (the main window or one of its own windows). When a box closes, that window is
// active again with the focus where it was.
class MessageBoxDialogs : public Dialogs
{
public:
    void setParentWidget(QWidget* parent) { m_parent = parent; }
    // The main window's 終了, run when the user ends the program from a list of check boxes.
    void setEndAction(QAction* end) { m_end = end; }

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

    // How long work runs before its progress box shows (the window takes no input meanwhile).
    static constexpr int ProgressDelayMs = 300;

private:
    // The window a box is shown over.
    QWidget* owner() const;

    QWidget* m_parent = nullptr;
    QPointer<QAction> m_end;
};
