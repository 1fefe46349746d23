/*
 * Reads and writes one diary's files for the views and keeps the session values in step with them.
 * A write opens a Step, which brackets it in the undo history under a label, then hands the work
 * to the store and, where the views must follow, sets the session or emits a signal. Undo and redo
 * run the other way: the history puts files back, and the paths it reports decide what is read
 * again. Messages pass through tell(), which shows them at once or queues them between
 * holdMessages() and releaseMessages().
 */
#include "document/DiaryContext.h"

#include "document/Clock.h"
#include "document/Dialogs.h"
#include "store/Backups.h"
#include "store/DiaryFiles.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/Numbers.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Lines named in the message about lines that are not records; the rest are counted.
constexpr int BadLinesShown = 10;
// Characters of each such line shown: a line of megabytes would freeze the message box.
constexpr int BadLineCharsShown = 100;

// Both names go into one arg() call. Chained calls would take a "%2" inside the old name for the
// next place to fill.
QString renameLabel(const QString& oldName, const QString& newName)
{
    return QStringLiteral("項目名の変更 %1 → %2").arg(oldName, newName);
}

// Text of up to 100 characters comes back unchanged; longer text is cut and followed by its full
// length, so 250 characters give the first 100 and "…（250 文字）". Only the suffix goes through
// arg(), so a "%1" in the text stays as it is.
QString shortened(const QString& text)
{
    if (text.size() <= BadLineCharsShown)
        return text;
    qsizetype cut = BadLineCharsShown;
    // A character outside the basic plane takes two UTF-16 units. When the 100th unit is the first
    // half of such a pair, the cut moves to 99 so that no half character is shown.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…（%1 文字）").arg(text.size());
}

} // namespace

// m_records works on m_store, so the store has to be constructed before it. The clock function
// asks m_clock at each call, so a backup gets the time at which it is made, not the time the diary
// was opened.
DiaryContext::DiaryContext(const AppContext& services, QObject* parent)
    : QObject(parent), m_folderPath(services.diaryFolder), m_store(services.diaryFolder),
      m_dialogs(services.dialogs), m_clock(services.clock), m_help(services.help),
      m_records(m_store)
{
    // The backups are named by the window's clock.
    m_store.setClock([this] { return QDateTime(m_clock->today(), m_clock->now()); });
    // Null unless the records were read ahead; it is handed on as it is.
    m_records.useReadAhead(services.recordsReadAhead);
}

// Must be a named local declared before the first write of a method: the step stays open until the
// scope ends, early returns included.
DiaryContext::Step::Step(DiaryContext& diary, const QString& label) : m_diary(diary)
{
    m_diary.m_history.begin(label);
}

// The step is closed before the signal, so a slot that asks the history finds it complete. The
// signal goes out whether or not the write succeeded, and after the signals the method itself
// emitted.
DiaryContext::Step::~Step()
{
    m_diary.m_history.end();
    emit m_diary.historyChanged();
}

bool DiaryContext::undo()
{
    return replayed(m_history.undo(), QStringLiteral("元に戻す"));
}

bool DiaryContext::redo()
{
    return replayed(m_history.redo(), QStringLiteral("やり直す"));
}

// Runs after the history has already replaced the files. The reread depends on the paths written,
// not on success, because a replay that failed halfway may still have changed some files.
bool DiaryContext::replayed(const UndoHistory::Outcome& outcome, const QString& title)
{
    const bool done = outcome.status.ok();
    if (!done)
        tell(true, title, outcome.status.error);
    // Each view shows the files as they are now: a replay that failed names the files it could
    // not put back.
    const QStringList& written = outcome.written;
    if (written.contains(m_store.filePath(DiaryFiles::Data)))
        recordsWritten();
    if (written.contains(m_store.filePath(DiaryFiles::Menu)))
        rereadMenu();
    // Both files feed one PrivateData, so a change to either one means reading the two together.
    if (written.contains(m_store.filePath(DiaryFiles::Private)) ||
        written.contains(m_store.filePath(DiaryFiles::Theme)))
        rereadPrivateData();
    if (written.contains(m_store.filePath(DiaryFiles::Memo)))
        rereadMemo();
    if (done)
        emit historyChanged();
    return done;
}

// The signal is sent only when the record was written; a failure is left to the caller, who gets
// the status.
WriteStatus DiaryContext::addRecord(const DiaryRecord& record)
{
    const Step step(
        *this,
        QStringLiteral("記録の保存 %1 %2").arg(record.item, Numbers::formatCount(record.count)));
    WriteStatus status = m_store.records().add(record);
    if (status.ok())
        recordsWritten();
    return status;
}

// The menu and the records succeed or fail separately. The goals are renamed only when the menu
// was, as they are kept under the menu's item names; the records signal depends on the records
// alone.
ItemRename::Outcome DiaryContext::renameItem(const QString& oldName, const QString& newName)
{
    const Step step(*this, renameLabel(oldName, newName));
    ItemRename::Outcome outcome = ItemRename(m_store).run(oldName, newName);
    if (outcome.menu.ok())
        followMenu(GoalFile(m_store).renameItem(oldName, newName));
    if (outcome.records.ok())
        recordsWritten();
    return outcome;
}

WriteStatus DiaryContext::clearRecords()
{
    const Step step(*this, QStringLiteral("新規スタート"));
    WriteStatus status = m_store.records().clear();
    if (status.ok())
        recordsWritten();
    return status;
}

// Inserts the records one by one and stops at the first failure. If the third of five fails, done
// is 2: the views are told about the two that are in the file, and the caller gets the failed
// status. The single Step covers them all.
WriteStatus DiaryContext::putBackRecords(QVector<DiaryRecord> records)
{
    const Step step(*this, QStringLiteral("記録の復元 %1 件").arg(records.size()));
    // Oldest first; stable, so records with the same date and time go in in the order they were
    // given.
    std::stable_sort(records.begin(), records.end(),
                     [](const DiaryRecord& a, const DiaryRecord& b) {
                         return std::tie(a.date, a.time) < std::tie(b.date, b.time);
                     });
    WriteStatus status;
    qsizetype done = 0;
    for (const DiaryRecord& record : std::as_const(records)) {
        status = m_store.records().insertInDateOrder(record);
        if (!status.ok())
            break;
        ++done;
    }
    if (done > 0)
        recordsWritten();
    return status;
}

// Stops at the first item that cannot be appended. The menu is then read again in either case, so
// the session also shows the items added before a failure.
WriteStatus DiaryContext::putBackMenuItems(const QStringList& items)
{
    const Step step(*this, QStringLiteral("項目の復元 %1 件").arg(items.size()));
    WriteStatus status;
    for (const QString& item : items)
        if (status = m_store.menu().append(item); !status.ok())
            break;
    setMenuItems(readMenu());
    return status;
}

// The name is parsed before the Step opens because the label needs the file and time in it. A name
// that does not parse is still passed to restore(), under the plain label, but nothing is
// refreshed, since the file it belongs to is unknown.
WriteStatus DiaryContext::restoreBackup(const QString& backupName)
{
    BackupEntry entry;
    const bool named = Backups::parseName(backupName, entry);
    const Step step(
        *this,
        named ? QStringLiteral("復元 %1 %2")
                    .arg(entry.fileName, entry.made.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
              : QStringLiteral("復元"));
    WriteStatus status = m_store.backups().restore(backupName);
    if (status.ok() && named) {
        if (entry.fileName == DiaryFiles::Data) {
            recordsWritten();
        } else if (entry.fileName == DiaryFiles::Menu) {
            setMenuItems(readMenu());
        } else if (entry.fileName == DiaryFiles::Memo) {
            setMemoText(take(m_store.memo().read()));
        } else if (entry.fileName == DiaryFiles::Private || entry.fileName == DiaryFiles::Theme) {
            const PrivateData data = take(m_store.privateFiles().read());
            setPrivateData(data.userName, data.themeTitle, data.zeroComment);
        }
    }
    return status;
}

QStringList DiaryContext::readMenu()
{
    return take(m_store.menu().read());
}

WriteStatus DiaryContext::appendMenuItem(const QString& item)
{
    const Step step(*this, QStringLiteral("項目の追加 ") + item);
    return m_store.menu().append(item);
}

// Merges against m_session.menuItems, the list the user was looking at, so that items added to the
// file since then can be told from items the user removed. The former come back in kept and are
// named in the message.
WriteStatus DiaryContext::rewriteMenu(const QStringList& items, const QString& label)
{
    const Step step(*this, label);
    QStringList written;
    QStringList kept;
    WriteStatus status = m_store.menu().rewriteMerged(m_session.menuItems, items, &written, &kept);
    if (!status.ok())
        return status;
    // Pruned by the list really written, not by items; otherwise the goals of the kept items would
    // be lost.
    followMenu(GoalFile(m_store).keepOnly(written));
    setMenuItems(written);
    if (!kept.isEmpty())
        tell(false, QStringLiteral("メニューリスト確認"),
             QStringLiteral("「%1」にはこの画面を開いた後にほかのプログラムなどで追加された項目が"
                            "ありました。消さずにリストの最後に残しました。\r\n\r\n")
                     .arg(DiaryFiles::Menu) +
                 kept.join(QStringLiteral("\r\n")));
    return status;
}

// menuChanged goes out only when the file differs from the session, so a reread that finds nothing
// new does not redraw the views.
QStringList DiaryContext::rereadMenu()
{
    const QStringList items = readMenu();
    if (items != m_session.menuItems)
        setMenuItems(items);
    return items;
}

void DiaryContext::rereadPrivateData()
{
    const PrivateData data = take(m_store.privateFiles().read());
    if (data.userName != m_session.UserName || data.themeTitle != m_session.ThemeTitle ||
        data.zeroComment != m_session.ZeroComment)
        setPrivateData(data.userName, data.themeTitle, data.zeroComment);
}

// Stores the text without a signal; a caller that shows the memo uses the returned text.
QString DiaryContext::rereadMemo()
{
    m_session.MemoText = take(m_store.memo().read());
    return m_session.MemoText;
}

// The goals are emptied only once the menu has been cleared; a failed clear leaves them alone.
WriteStatus DiaryContext::clearMenu()
{
    const Step step(*this, QStringLiteral("メニューの全削除"));
    WriteStatus status = m_store.menu().clear();
    if (status.ok())
        followMenu(GoalFile(m_store).keepOnly({}));
    return status;
}

// A failed goal write does not undo the menu change or alter the status returned to the caller.
// The message says that the two now differ.
void DiaryContext::followMenu(const WriteStatus& goals)
{
    if (!goals.ok())
        tell(true, QStringLiteral("保存エラー"),
             goals.error +
                 QStringLiteral("\r\n\r\nメニューは変更しましたが、目標は以前のままです。"));
}

ReadResult<GoalList> DiaryContext::readGoals()
{
    return GoalFile(m_store).read();
}

ReadResult<ReminderSettings> DiaryContext::readReminder()
{
    return ReminderFile(m_store).read();
}

WriteStatus DiaryContext::writeReminder(const ReminderSettings& settings)
{
    const Step step(*this, QStringLiteral("リマインダーの設定"));
    return ReminderFile(m_store).write(settings);
}

WriteStatus DiaryContext::setGoal(const QString& item, const Goal& shown, const Goal& goal)
{
    const Step step(*this, QStringLiteral("目標の保存 ") + item);
    return GoalFile(m_store).setGoal(item, shown, goal);
}

// A conflict means the files no longer hold what was expected, so the session takes over their
// values. After a successful write the session is not touched here.
WriteStatus DiaryContext::writePrivateData(const PrivateData& data)
{
    const Step step(*this, QStringLiteral("名前とテーマの保存"));
    WriteStatus status = m_store.privateFiles().write(data);
    if (status.conflict)
        rereadPrivateData(); // shown as the files now hold them
    return status;
}

WriteStatus DiaryContext::writeMemo(const QString& text)
{
    const Step step(*this, QStringLiteral("メモの保存"));
    WriteStatus status = m_store.memo().write(text);
    if (status.conflict)
        rereadMemo();
    return status;
}

RecordList DiaryContext::readRecords()
{
    RecordList records = take(m_records.read(folder().filePath(DiaryFiles::Data)));
    reportBadLines(records.badLines);
    return records;
}

// The stamp is taken from the bytes of this very read, so it belongs to the records returned. A
// later rewriteRecords() is checked against it.
RecordList DiaryContext::readRecords(FileStamp& stamp)
{
    ReadResult<RecordList> read = m_records.read(folder().filePath(DiaryFiles::Data));
    if (read.status == ReadStatus::Missing)
        stamp = FileStamp::missing();
    else if (read.ok())
        stamp = FileStamp::of(m_records.bytes()); // shared with the cache, not copied
    else
        stamp = FileStamp();
    // Moves read away, so its status has to be examined above.
    RecordList records = take(std::move(read));
    reportBadLines(records.badLines);
    return records;
}

// Writes only if the file still matches stamp. badLines, stamp and changedOnDisk are passed by
// reference to the store, and rewritten() turns the result into a message or a signal.
bool DiaryContext::rewriteRecords(const QVector<DiaryRecord>& records, const RecordEdit& edit,
                                  QVector<BadLine>& badLines, FileStamp& stamp, bool& changedOnDisk,
                                  const QString& label)
{
    // A label from the caller wins; without one, an edit with a replacement is a change and one
    // without is a deletion.
    const Step step(*this, !label.isEmpty()   ? label
                           : edit.replacement ? QStringLiteral("記録の変更")
                                              : QStringLiteral("記録の削除"));
    const WriteStatus status = m_store.records().rewriteEditedIfUnchanged(
        records, edit, badLines, stamp, changedOnDisk,
        m_records.recordLineStart(edit.index, stamp.bytes));
    return rewritten(status, changedOnDisk);
}

// Both lists are emptied first, so on false the caller holds no rows that could be edited against
// the new stamp. With 12 expected and 13 in the file, the result is false.
bool DiaryContext::readBack(qsizetype expected, QVector<DiaryRecord>& records,
                            QVector<DiaryRecord>& shown, QVector<BadLine>& badLines,
                            FileStamp& stamp)
{
    records = {};
    shown = {};
    RecordList read = readRecords(stamp);
    if (read.records.size() != expected)
        return false;
    records = std::move(read.records);
    badLines = std::move(read.badLines);
    shown = records;
    return true;
}

// The changed file is tested first because it needs its own message: the view is about to show
// other contents, not merely a failed save.
bool DiaryContext::rewritten(const WriteStatus& status, bool changedOnDisk)
{
    if (changedOnDisk) {
        tell(true, QStringLiteral("保存中止"),
             status.error + QStringLiteral("\r\n\r\nこの画面を開いた後に、ほかのプログラムなどで"
                                           "ファイルが書き換えられました。\r\n"
                                           "上書きせずに、いまのファイルの内容を表示し直します。"));
        return false;
    }
    if (!status.ok()) {
        tell(true, QStringLiteral("保存エラー"),
             status.error + QStringLiteral("\r\n\r\n変更は保存されていません。"));
        return false;
    }
    recordsWritten();
    return true;
}

void DiaryContext::warnUnreadable(const QString& error)
{
    tell(true, QStringLiteral("読み込みエラー"), error);
}

// Told once per distinct text, for as long as this object lives.
void DiaryContext::noticeOnce(const QString& notice)
{
    if (m_noticesTold.contains(notice))
        return;
    m_noticesTold.insert(notice);
    tell(true, QStringLiteral("読み込み確認"), notice);
}

// Reports at most once per object, however often the records are read. With 13 bad lines, ten are
// named and the last entry reads "ほか 3 行".
void DiaryContext::reportBadLines(const QVector<BadLine>& badLines)
{
    if (badLines.isEmpty() || m_badLinesReported)
        return;
    // Set before the message: a read that happens while the box is open must not report again.
    m_badLinesReported = true;
    QStringList lines;
    const qsizetype shown = std::min<qsizetype>(badLines.size(), BadLinesShown);
    for (qsizetype i = 0; i < shown; ++i)
        lines.append(QStringLiteral("%1行目: %2")
                         .arg(badLines[i].lineNumber)
                         .arg(shortened(badLines[i].text)));
    if (badLines.size() > shown)
        lines.append(QStringLiteral("ほか %1 行").arg(badLines.size() - shown));
    tell(true, QStringLiteral("データ確認"),
         QStringLiteral("「%1」に記録として読めない行があります。\r\n"
                        "これらの行は表示されませんが、ファイルにはそのまま残ります。\r\n\r\n")
                 .arg(DiaryFiles::Data) +
             lines.join(QStringLiteral("\r\n")));
}

void DiaryContext::tell(bool warning, const QString& title, const QString& text)
{
    if (m_holdMessages) {
        m_heldMessages.append({warning, title, text});
        return;
    }
    if (warning)
        m_dialogs->warning(title, text);
    else
        m_dialogs->information(title, text);
}

// A flag, not a count: one releaseMessages() ends the hold however often this was called.
void DiaryContext::holdMessages()
{
    m_holdMessages = true;
}

void DiaryContext::releaseMessages()
{
    // Cleared first, or tell() would queue the messages again. The queue is emptied into a local
    // list, so a message queued while a box is open cannot disturb the loop.
    m_holdMessages = false;
    const QVector<Notice> held = std::exchange(m_heldMessages, {});
    for (const Notice& notice : held)
        tell(notice.warning, notice.title, notice.text);
}

// The value is stored before the signal, so slots that read the session see the new list. The
// other setters that emit keep the same order.
void DiaryContext::setMenuItems(const QStringList& items)
{
    m_session.menuItems = items;
    emit menuChanged();
}

void DiaryContext::setPrivateData(const QString& userName, const QString& themeTitle,
                                  const QString& zeroComment)
{
    m_session.UserName = userName;
    m_session.ThemeTitle = themeTitle;
    m_session.ZeroComment = zeroComment;
    emit privateDataChanged();
}

void DiaryContext::setDisplayDate(const QDate& date)
{
    m_session.DisplayDate = date;
    emit displayDateSet();
}

void DiaryContext::setRecordSpan(bool noRecords, const QString& startDate, const QString& lastDate)
{
    m_session.NoRecords = noRecords;
    m_session.StartDate = startDate;
    m_session.LastDate = lastDate;
}

void DiaryContext::setLastCount(float count)
{
    m_session.LastCount = count;
}

// For callers that must not set off displayDateSet, which setDisplayDate() emits even for an
// unchanged date.
void DiaryContext::setDisplayDateQuietly(const QDate& date)
{
    m_session.DisplayDate = date;
}

void DiaryContext::setChosenRow(int row)
{
    m_session.ChosenRow = row;
}

void DiaryContext::setMemoText(const QString& text)
{
    m_session.MemoText = text;
}

void DiaryContext::setPrivateDataQuietly(const QString& userName, const QString& themeTitle,
                                         const QString& zeroComment)
{
    m_session.UserName = userName;
    m_session.ThemeTitle = themeTitle;
    m_session.ZeroComment = zeroComment;
}

void DiaryContext::recordsWritten()
{
    emit recordsChanged();
}

void DiaryContext::requestHomeFocus()
{
    emit homeFocusRequested();
}

void DiaryContext::requestEnd()
{
    emit endRequested();
}
