/*
 * Builds a checklist dialog and hands back the state of its boxes. The constructor fills the list
 * from two parallel sequences; the caller runs the dialog and then reads ticked(), whose entries
 * follow the order of the items given. Two buttons set all boxes at once, and Ctrl+Q closes the
 * window as Cancel does but leaves a flag for the caller.
 */
#include "window/MergeWindow.h"

#include "ui/AccessibleNames.h"
#include "ui/FocusMark.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

MergeWindow::MergeWindow(const QString& title, const QString& text, const QStringList& items,
                         const QVector<bool>& ticked, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMerge"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("lblMerge"));
    label->setWordWrap(true);
    layout->addWidget(label);

    lstMerge = new QListWidget(this);
    lstMerge->setObjectName(QStringLiteral("lstMerge"));
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto* entry = new QListWidgetItem(items[i], lstMerge);
        // Replaces the default flags, which would also let entries be dragged.
        entry->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // A `ticked` shorter than items is accepted: entries beyond its end start unticked.
        entry->setCheckState(i < ticked.size() && ticked[i] ? Qt::Checked : Qt::Unchecked);
    }
    FocusMark::onList(lstMerge);
    layout->addWidget(lstMerge);

    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("すべて選ぶ(&A)"), this);
    all->setObjectName(QStringLiteral("cmdMergeAll"));
    auto* none = new QPushButton(QStringLiteral("すべて外す(&N)"), this);
    none->setObjectName(QStringLiteral("cmdMergeNone"));
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch();
    layout->addLayout(row);
    connect(all, &QPushButton::clicked, this, [this] { setAll(true); });
    connect(none, &QPushButton::clicked, this, [this] { setAll(false); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Just the captions change. The buttons keep their standard roles, so accepted and rejected
    // still fire for them.
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("取り込む"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdMergeTake"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdMergeCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // The main window's keys do not reach it while this window waits for an answer.
    auto* end = new QAction(this);
    end->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(end, &QAction::triggered, this, [this] {
        // Set before reject() so that the flag is in place when exec() returns and the caller asks
        // endAsked().
        m_endAsked = true;
        reject();
    });
    // A shortcut works once its action is added to a widget; having the window as parent is not
    // enough.
    addAction(end);
    resize(560, 420);
    AccessibleNames::apply(this);
}

QVector<bool> MergeWindow::ticked() const
{
    // One entry for each row, in row order, because the caller matches boxes to its own list by
    // position.
    QVector<bool> boxes;
    for (int i = 0; i < lstMerge->count(); ++i)
        boxes.append(lstMerge->item(i)->checkState() == Qt::Checked);
    return boxes;
}

void MergeWindow::setAll(bool tick)
{
    for (int i = 0; i < lstMerge->count(); ++i)
        lstMerge->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}
