#include "window/MessageBoxDialogs.h"

#include "window/MergeWindow.h"

#include <QFileDialog>
#include <QFileInfo>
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

QString MessageBoxDialogs::saveFileName(const QString& title, const QString& suggestedPath,
                                        const QString& filter)
{
    QFileDialog dialog(m_parent, title, QFileInfo(suggestedPath).absolutePath(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the suggested one's: "記録" is saved as "記録.csv".
    dialog.setDefaultSuffix(QFileInfo(suggestedPath).suffix());
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

QString MessageBoxDialogs::openFileName(const QString& title, const QString& folder,
                                        const QString& filter)
{
    return QFileDialog::getOpenFileName(m_parent, title, folder, filter);
}

bool MessageBoxDialogs::chooseItems(const QString& title, const QString& text,
                                    const QStringList& items, QVector<bool>& ticked)
{
    MergeWindow window(title, text, items, ticked, m_parent);
    if (window.exec() != QDialog::Accepted)
        return false;
    ticked = window.ticked();
    return true;
}
