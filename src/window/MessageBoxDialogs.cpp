#include "window/MessageBoxDialogs.h"

#include "ui/FocusReturn.h"
#include "window/MergeWindow.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace {

// For as long as a box is open: afterwards the window it was shown over is active again, the
// focus where it was (or on the window's first list, when that control went meanwhile).
class BoxOver
{
public:
    explicit BoxOver(QWidget* window)
        : m_wasActive(window && window == QApplication::activeWindow()), m_focus(window)
    {
    }
    ~BoxOver()
    {
        QWidget* window = m_focus.window();
        if (!window || !window->isVisible())
            return;
        if (m_wasActive)
            window->activateWindow();
        m_focus.restore(window);
    }
    BoxOver(const BoxOver&) = delete;
    BoxOver& operator=(const BoxOver&) = delete;

private:
    bool m_wasActive;
    FocusReturn m_focus;
};

} // namespace

QWidget* MessageBoxDialogs::owner() const
{
    // A box asked for by the streaks or the restore window shows over that window.
    QWidget* active = QApplication::activeWindow();
    for (QWidget* w = active; w; w = w->parentWidget())
        if (w == m_parent)
            return active;
    return m_parent;
}

void MessageBoxDialogs::information(const QString& title, const QString& text)
{
    QWidget* parent = owner();
    const BoxOver over(parent);
    QMessageBox::information(parent, title, text, QMessageBox::Ok);
}

void MessageBoxDialogs::warning(const QString& title, const QString& text)
{
    QWidget* parent = owner();
    const BoxOver over(parent);
    QMessageBox::warning(parent, title, text, QMessageBox::Ok);
}

bool MessageBoxDialogs::confirm(const QString& title, const QString& text)
{
    QWidget* parent = owner();
    const BoxOver over(parent);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel,
                    parent);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

QString MessageBoxDialogs::input(const QString& prompt, const QString& title)
{
    QWidget* parent = owner();
    const BoxOver over(parent);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, {}, &ok);
    return ok ? text : QString();
}

QString MessageBoxDialogs::saveFileName(const QString& title, const QString& suggestedPath,
                                        const QString& filter)
{
    QWidget* parent = owner();
    const BoxOver over(parent);
    QFileDialog dialog(parent, title, QFileInfo(suggestedPath).absolutePath(), filter);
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
    QWidget* parent = owner();
    const BoxOver over(parent);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

bool MessageBoxDialogs::chooseItems(const QString& title, const QString& text,
                                    const QStringList& items, QVector<bool>& ticked)
{
    QWidget* parent = owner();
    bool accepted = false;
    bool end = false;
    {
        const BoxOver over(parent);
        MergeWindow window(title, text, items, ticked, parent);
        accepted = window.exec() == QDialog::Accepted;
        end = window.endAsked();
        if (accepted)
            ticked = window.ticked();
    }
    // Nothing is taken; the program ends as by its 終了 once the caller has let the copies be.
    if (end && m_end)
        QMetaObject::invokeMethod(m_end, &QAction::trigger, Qt::QueuedConnection);
    return accepted;
}

int MessageBoxDialogs::ask(const QString& title, const QString& text, const QStringList& buttons)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, m_parent);
    QVector<QAbstractButton*> pressable;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const bool last = i + 1 == buttons.size();
        QPushButton* button = box.addButton(buttons[i], last && i > 0 ? QMessageBox::RejectRole
                                                                      : QMessageBox::AcceptRole);
        button->setObjectName(QStringLiteral("cmdAsk(%1)").arg(i));
        pressable.append(button);
        if (i == 0)
            box.setDefaultButton(button);
    }
    if (!pressable.isEmpty())
        box.setEscapeButton(pressable.last());
    box.exec();
    const qsizetype pressed = pressable.indexOf(box.clickedButton());
    return pressed >= 0 ? int(pressed) : int(buttons.size()) - 1;
}

bool MessageBoxDialogs::progress(const QString& title, const QString& text, QFuture<void> work)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(work);
    if (work.isFinished())
        return !work.isCanceled();
    // A short work ends before a box would show: the window waits for it without taking the
    // user's input, which would reach it in the middle of the work.
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    delay.start(ProgressDelayMs);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!work.isFinished()) {
        QProgressDialog box(text, QStringLiteral("キャンセル"), 0, 100, m_parent);
        box.setObjectName(QStringLiteral("dlgProgress"));
        box.setWindowTitle(title);
        box.setWindowModality(Qt::ApplicationModal);
        box.setAutoReset(false);
        box.setAutoClose(false);
        box.setMinimumDuration(0);
        box.setMinimumWidth(box.fontMetrics().averageCharWidth() * 60);
        box.setValue(work.progressValue());
        QObject::connect(&watcher, &QFutureWatcher<void>::progressValueChanged, &box,
                         &QProgressDialog::setValue);
        QObject::connect(&box, &QProgressDialog::canceled, &loop, [&] {
            work.cancel();
            loop.quit();
        });
        box.show();
        if (!work.isFinished())
            loop.exec();
    }
    // Cancelled work stops within a piece of its input: waited for, so none of it is left
    // running when the caller goes on.
    work.waitForFinished();
    return !work.isCanceled();
}
