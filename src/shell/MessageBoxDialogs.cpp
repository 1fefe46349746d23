#include "shell/MessageBoxDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

void MessageBoxDialogs::information(const QString& title, const QString& text)
{
    QMessageBox::information(m_parent, title, text, QMessageBox::Ok);
}

void MessageBoxDialogs::warning(const QString& title, const QString& text)
{
    QMessageBox::warning(m_parent, title, text, QMessageBox::Ok);
}

bool MessageBoxDialogs::confirm(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    m_parent);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

QString MessageBoxDialogs::input(const QString& prompt, const QString& title)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, title, prompt, QLineEdit::Normal, {}, &ok);
    return ok ? text : QString();
}
