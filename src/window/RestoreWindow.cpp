/*
 * Lets the user pick a backup copy, sets it against the file as it stands, and writes back either
 * chosen entries or the whole copy. refresh() fills m_entries and the upper list in the same
 * order, so a row number indexes both, while the choice itself is kept by name in m_chosen and so
 * survives a refill. showDifference() turns that name into m_records or m_items, and the rows of
 * the lower lists index those results. putBack() and replaceWhole() act on this state through the
 * document and then call refresh(). Apart from this path, a timer drives countNext(), which fills
 * in the counts bit by bit.
 */
#include "window/RestoreWindow.h"

#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/DiaryFiles.h"
#include "store/Numbers.h"
#include "store/SafeWrite.h"
#include "ui/AccessibleNames.h"
#include "ui/FocusMark.h"
#include "ui/FocusReturn.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Also the caption of the confirmations, warnings and results shown from here, so that they match
// the window.
const QString Title = QStringLiteral("バックアップから戻す");
const QString TimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
// Bytes of copies counted in one turn of the event loop: a small diary's all at once, a
// long one's a few copies at a time while the window answers.
constexpr qsizetype CountedPerTurn = qsizetype(8) << 20;

// The line is for reading only: putBack() finds a record again by its row, never by parsing this
// text. The note comes last and brings its own space, so a record without one ends at its count.
QString recordText(const DiaryRecord& r)
{
    QString text = r.date + QLatin1Char(' ') + r.time + QLatin1Char(' ') + r.item +
                   QLatin1Char(' ') + Numbers::formatCount(r.count);
    if (!r.note.isEmpty())
        text += QLatin1Char(' ') + r.note;
    return text;
}

// The files whose copies are compared record by record or item by item.
bool compared(const QString& fileName)
{
    return fileName == DiaryFiles::Data || fileName == DiaryFiles::Menu;
}

// Long texts, such as a read error put into a label, wrap instead of widening the window. No font
// is set here.
QLabel* boldLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// Uniform sizes let the view measure one item and use its height for the others, which keeps a
// list of very many records quick to lay out.
QListWidget* list(const char* name, QWidget* parent)
{
    auto* widget = new QListWidget(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setUniformItemSizes(true);
    FocusMark::onList(widget);
    return widget;
}

QPushButton* button(const char* name, const QString& text, QWidget* parent)
{
    auto* widget = new QPushButton(text, parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

// Builds the controls and connections but reads no file. The lists stay empty until refresh() is
// called from outside, since the filesChanged handler below passes over a window that is not
// visible.
RestoreWindow::RestoreWindow(DiaryContext& diary, QWidget* parent)
    : QWidget(parent, Qt::Window), m_diary(diary)
{
    setObjectName(QStringLiteral("frmRestore"));
    setWindowTitle(Title);

    lblBackups = boldLabel("lblBackups", this);
    lstBackups = list("lstBackups", this);
    lblMissing = boldLabel("lblMissing", this);
    lstMissing = list("lstMissing", this);
    // Each click switches one row on or off and leaves the others as they are, so records far
    // apart can be gathered without holding a key.
    lstMissing->setSelectionMode(QAbstractItemView::MultiSelection);
    lblAdded = boldLabel("lblAdded", this);
    lstAdded = list("lstAdded", this);
    // These entries are already in the file, so there is nothing to choose among them; the list is
    // only read.
    lstAdded->setSelectionMode(QAbstractItemView::NoSelection);
    lblChosen = boldLabel("lblChosen", this);
    cmdPutBack = button("cmdPutBack", QStringLiteral("選んだものを戻す..."), this);
    cmdReplace = button("cmdReplace", QStringLiteral("ファイル全体を置き換える..."), this);
    cmdRestoreClose = button("cmdRestoreClose", QStringLiteral("閉じる"), this);
    // The replace drops what the file holds beyond the copy (it is kept as a copy first).
    FocusReturn::markDeleting(cmdReplace);
    lblBackups->setText(
        QStringLiteral("バックアップ（新しい順）: 時刻、ファイル、件数、作った操作"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblBackups);
    layout->addWidget(lstBackups, 2);
    auto* sides = new QHBoxLayout;
    // Each side is a label over its list, and both sides get the same stretch, so the two lists
    // stay equally wide. Against the list of copies above, this pair takes height in the
    // proportion 3 to 2.
    for (auto [label, widget] :
         {std::pair{lblMissing, lstMissing}, std::pair{lblAdded, lstAdded}}) {
        auto* side = new QVBoxLayout;
        side->addWidget(label);
        side->addWidget(widget, 1);
        sides->addLayout(side, 1);
    }
    layout->addLayout(sides, 3);
    layout->addWidget(lblChosen);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPutBack);
    buttons->addWidget(cmdReplace);
    buttons->addStretch(1);
    buttons->addWidget(cmdRestoreClose);
    layout->addLayout(buttons);
    resize(820, 560);
    AccessibleNames::apply(this);

    // Single shot, because countNext() itself asks for another turn while copies are left. A
    // repeating timer at interval 0 would go on firing after the last count.
    m_counting = new QTimer(this);
    m_counting->setSingleShot(true);
    m_counting->setInterval(0);
    connect(m_counting, &QTimer::timeout, this, &RestoreWindow::countNext);
    // Follows the current row, so moving with the arrow keys shows a difference just as a click
    // does.
    connect(lstBackups, &QListWidget::currentRowChanged, this, &RestoreWindow::choose);
    lstBackups->installEventFilter(this);
    connect(lstMissing, &QListWidget::itemSelectionChanged, this, &RestoreWindow::updateButtons);
    connect(cmdPutBack, &QPushButton::clicked, this, &RestoreWindow::putBack);
    connect(cmdReplace, &QPushButton::clicked, this, &RestoreWindow::replaceWhole);
    connect(cmdRestoreClose, &QPushButton::clicked, this, &QWidget::close);
    // What the views save, and what another program changes, shows here at once.
    connect(&m_diary.document(), &DiaryDocument::filesChanged, this,
            [this](const QStringList& files) {
                if (isVisible() &&
                    (files.contains(DiaryFiles::Data) || files.contains(DiaryFiles::Menu)))
                    refresh();
            });
}

// The middle part depends on the file. A file that is not compared shows its size in bytes, a
// compared one shows "…" until countNext() has reached it, and then its count: 12 records read "記録
// 12 件".
QString RestoreWindow::entryText(const BackupEntry& e) const
{
    const bool menu = e.fileName == DiaryFiles::Menu;
    const auto count = m_counts.constFind(e.name);
    const QString counted = !compared(e.fileName) ? QStringLiteral("%1 バイト").arg(e.size)
                            : count == m_counts.constEnd()
                                ? QStringLiteral("…")
                                : QStringLiteral("%1 %2 件")
                                      .arg(menu ? QStringLiteral("項目") : QStringLiteral("記録"))
                                      .arg(count.value());
    // The four texts go in by one call, which replaces all the markers in a single pass. Chained
    // calls would take a "%1" inside an action's text for a marker.
    return QStringLiteral("%1　%2　%3　%4")
        .arg(e.made.toString(TimeFormat), e.fileName, counted,
             e.action.isEmpty() ? QStringLiteral("（操作の記録なし）") : e.action);
}

// Reads the list of copies anew and finds the chosen one by its name, because a newly made copy
// shifts the rows of those below it.
void RestoreWindow::refresh()
{
    m_entries = m_diary.document().listBackups();
    // Without this, clear() would report that no row is current, and choose() would empty m_chosen
    // before the loop could look for it.
    const QSignalBlocker blocker(lstBackups);
    lstBackups->clear();
    int chosen = -1;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        lstBackups->addItem(entryText(m_entries[i]));
        if (m_entries[i].name == m_chosen)
            chosen = int(i);
    }
    if (m_entries.isEmpty())
        lblBackups->setText(
            QStringLiteral("「%1」フォルダにバックアップはありません。").arg(Backups::FolderName));
    else
        lblBackups->setText(QStringLiteral("バックアップ %1 個（新しい順）: 時刻、ファイル、件数、"
                                           "作った操作")
                                .arg(m_entries.size()));
    // With -1, the value when the chosen name was not found, no row is current.
    lstBackups->setCurrentRow(chosen);
    if (chosen < 0)
        m_chosen.clear();
    // Called directly because the list's signals are blocked here. It is needed even when the same
    // copy stays chosen, as the file it is compared with may have changed.
    showDifference();
    // The counts come once the list is on screen, a copy at a time.
    m_counting->start(50);
}

bool RestoreWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Taking the focus, the list would make its first copy current and work out its
    // difference: nothing is chosen until the user chooses.
    if (watched == lstBackups && event->type() == QEvent::FocusIn && m_chosen.isEmpty()) {
        // The focus handling below may still make the first row current; with the signals held
        // back, choose() does not hear of it.
        const QSignalBlocker quiet(lstBackups);
        // event() is protected in the list but public in QObject, hence the cast; being virtual,
        // it still runs the list's own handling. A direct call does not pass through event
        // filters, so this one is not entered again.
        static_cast<QObject*>(lstBackups)->event(event);
        lstBackups->setCurrentRow(-1);
        // The list has had the event by now. Returning false would deliver it a second time, with
        // the signals no longer blocked.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Counts copies until the turn's share of bytes is used up, then hands over to the timer. Each
// turn walks m_entries from the start and skips what is done, so a refresh between two turns does
// no harm to the order.
void RestoreWindow::countNext()
{
    // A closed window counts nothing: each copy of a long diary is a whole parse on the
    // window's thread. Opened again, it goes on from the counts it has.
    if (!isVisible())
        return;
    qsizetype read = 0;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const BackupEntry& e = m_entries[i];
        // Counts are kept by name and outlive a refresh, so a copy is parsed for its count once,
        // not every time the list is filled.
        if (m_counts.contains(e.name) || !compared(e.fileName))
            continue;
        // The first copy of a turn is read whatever its size, or one larger than the limit would
        // never be counted. With copies of 3 MiB, two are read, and the third, which would make 9
        // MiB against the 8 allowed, waits for the next turn.
        if (read > 0 && read + e.size > CountedPerTurn) {
            m_counting->start(0);
            return;
        }
        const ReadResult<QByteArray> copy = m_diary.document().readBackup(e.name);
        // The extra 1 makes even an empty copy count as something read, so that read stays 0 only
        // before the first one.
        read += copy.value.size() + 1;
        m_counts.insert(e.name, e.fileName == DiaryFiles::Menu
                                    ? BackupDiff::itemCount(copy.value)
                                    : BackupDiff::recordCount(copy.value));
        // Row i belongs to m_entries[i], as refresh() filled both together. Only the text changes,
        // so the current row and the difference shown are left alone.
        if (QListWidgetItem* item = lstBackups->item(int(i)))
            item->setText(entryText(e));
    }
}

// The list reports -1 when no row is current; the name is then empty, and showDifference() shows
// its prompt.
void RestoreWindow::choose(int row)
{
    m_chosen = row >= 0 && row < m_entries.size() ? m_entries[row].name : QString();
    showDifference();
}

QByteArray RestoreWindow::currentBytes(const QString& fileName) const
{
    return m_diary.document().readNow(fileName).value;
}

// Works out the whole lower half from m_chosen. Both results are emptied first, so afterwards at
// most one of m_records and m_items holds anything, and the buttons' handlers rely on that to tell
// the menu from the records.
void RestoreWindow::showDifference()
{
    lstMissing->clear();
    lstAdded->clear();
    m_records = {};
    m_items = {};
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const BackupEntry& e) { return e.name == m_chosen; });
    if (entry == m_entries.end()) {
        lblMissing->setText(
            QStringLiteral("バックアップを選ぶと、今のファイルとの違いを示します。"));
        lblAdded->clear();
        updateButtons();
        return;
    }
    // Such a copy leaves both lists and both results empty: nothing can be put back singly, but
    // replacing the whole file stays possible because m_chosen is set.
    if (!compared(entry->fileName)) {
        lblMissing->setText(
            QStringLiteral("「%1」の違いは示しません。ファイル全体を置き換えることは"
                           "できます。")
                .arg(entry->fileName));
        lblAdded->clear();
        updateButtons();
        return;
    }
    const ReadResult<QByteArray> copy = m_diary.document().readBackup(entry->name);
    if (!copy.ok()) {
        lblMissing->setText(copy.error);
        lblAdded->clear();
        updateButtons();
        return;
    }
    const QByteArray current = currentBytes(entry->fileName);
    QStringList missing;
    QStringList added;
    QString what;
    if (entry->fileName == DiaryFiles::Menu) {
        // The items are listed in the order of m_items.missing, since putBack() uses the list's
        // row numbers as indexes into it.
        m_items = BackupDiff::menuItems(copy.value, current);
        missing = m_items.missing;
        added = m_items.added;
        what = QStringLiteral("項目");
    } else {
        m_records = BackupDiff::records(copy.value, current);
        // Same rule for records: one line for each, none skipped or sorted, so that a row leads
        // back to its full record.
        for (const DiaryRecord& r : std::as_const(m_records.missing))
            missing.append(recordText(r));
        for (const DiaryRecord& r : std::as_const(m_records.added))
            added.append(recordText(r));
        what = QStringLiteral("記録");
    }
    lstMissing->addItems(missing);
    lstAdded->addItems(added);
    // The first arg call fills %1 and %2 in one pass and the second fills what is left, %3.
    lblMissing->setText(QStringLiteral("このバックアップにあって今の「%1」にない%2: %3 件"
                                       "（戻すものを選んでください）")
                            .arg(entry->fileName, what)
                            .arg(missing.size()));
    lblAdded->setText(QStringLiteral("今の「%1」にあってこのバックアップにない%2: %3 件")
                          .arg(entry->fileName, what)
                          .arg(added.size()));
    // Called explicitly, because filling a list selects nothing and so need not send the signal
    // that would update the buttons.
    updateButtons();
}

// Putting back needs at least one missing entry selected, while replacing needs only a chosen
// copy. The count line is blank while no copy is chosen.
void RestoreWindow::updateButtons()
{
    const qsizetype chosen = lstMissing->selectedItems().size();
    lblChosen->setText(
        m_chosen.isEmpty() ? QString() : QStringLiteral("戻すものに選んだ数: %1 件").arg(chosen));
    cmdPutBack->setEnabled(chosen > 0);
    cmdReplace->setEnabled(!m_chosen.isEmpty());
}

void RestoreWindow::putBack()
{
    // The selection model promises no order, so the rows are sorted: picked as 5 and then 2, they
    // are put back as 2, 5, the order in which the list shows them.
    QList<int> rows;
    for (const QModelIndex& index : lstMissing->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    if (rows.isEmpty() || m_chosen.isEmpty())
        return;
    // With a row selected, the missing list cannot be empty, and only a menu copy fills m_items;
    // so this tells which of the two results the rows belong to.
    const bool menu = !m_items.missing.isEmpty();
    const QString fileName = menu ? DiaryFiles::Menu : DiaryFiles::Data;
    const QString what = menu ? QStringLiteral("項目") : QStringLiteral("記録");
    if (!m_diary.dialogs().confirm(
            Title, QStringLiteral("選んだ %1 件の%2を「%3」に戻します。今ある%2はそのまま残ります"
                                  "。\r\n\r\nよろしいですか？")
                       .arg(rows.size())
                       .arg(what, fileName)))
        return;
    WriteStatus status;
    if (menu) {
        QStringList items;
        for (int row : std::as_const(rows))
            items.append(m_items.missing[row]);
        status = m_diary.document().putBackMenuItems(items);
    } else {
        QVector<DiaryRecord> records;
        for (int row : std::as_const(rows))
            records.append(m_records.missing[row]);
        status = m_diary.document().putBackRecords(records);
    }
    if (!status.ok()) {
        m_diary.dialogs().warning(Title, status.error);
    } else {
        m_diary.dialogs().information(
            Title, QStringLiteral("%1 件の%2を戻しました。取り消すには、編集 → 元に戻す"
                                  "（Ctrl+Z）を選んでください。")
                       .arg(rows.size())
                       .arg(what));
    }
    // Runs after a failure too, so the lists show the files and copies as they now are.
    refresh();
}

void RestoreWindow::replaceWhole()
{
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                                    [&](const BackupEntry& e) { return e.name == m_chosen; });
    if (entry == m_entries.end())
        return;
    const bool menu = entry->fileName == DiaryFiles::Menu;
    // Entries the file holds beyond the copy are the ones a replacement removes. For a file that
    // is not compared both results are empty, so this is 0 and the extra warning line is left out.
    const qsizetype lost = menu ? m_items.added.size() : m_records.added.size();
    QString text = QStringLiteral("「%1」全体を %2 のバックアップの内容に置き換えます。今の内容は"
                                  "バックアップとして残します。")
                       .arg(entry->fileName, entry->made.toString(TimeFormat));
    if (lost > 0)
        text += QStringLiteral("\r\nこのバックアップにない %1 件の%2は、ファイルからなくなります。")
                    .arg(lost)
                    .arg(menu ? QStringLiteral("項目") : QStringLiteral("記録"));
    if (!m_diary.dialogs().confirm(Title, text + QStringLiteral("\r\n\r\nよろしいですか？")))
        return;
    // Taken before the write: if that sets off filesChanged, the handler's refresh() replaces
    // m_entries, and entry no longer points at anything valid.
    const QString fileName = entry->fileName;
    const WriteStatus status = m_diary.document().restoreBackup(entry->name);
    if (!status.ok()) {
        m_diary.dialogs().warning(Title, status.error);
    } else {
        QString done = QStringLiteral("「%1」をバックアップの内容に戻しました。").arg(fileName);
        // The sentence about the kept copy appears only when the write reports a path, and gives
        // the file's name without its folder.
        if (!status.backupPath.isEmpty())
            done += QStringLiteral("戻す前の内容は「%1」に残しました。")
                        .arg(QFileInfo(status.backupPath).fileName());
        m_diary.dialogs().information(
            Title,
            done + QStringLiteral("取り消すには、編集 → 元に戻す（Ctrl+Z）を選んでください。"));
    }
    refresh();
}
