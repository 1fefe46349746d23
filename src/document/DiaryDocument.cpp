/*
 * Makes every change to a diary's files inside a Change and tells the views which files it
 * touched. The store's observer collects each replaced file; when the outermost Change ends, the
 * files are watched again, the session is reread unless a view made the change, and filesChanged
 * goes out. Replacements by other programs arrive through the file watcher, wait for a short timer
 * and are found by settle(), which compares the files with what the store remembers. Start-up
 * reads and writes first and calls startWatching() last; until then neither route rereads the
 * session.
 */
#include "document/DiaryDocument.h"

#include "document/Clock.h"
#include "document/Notifier.h"
#include "document/Session.h"
#include "store/DiaryFiles.h"
#include "store/MemoFile.h"
#include "store/MenuFile.h"
#include "store/Numbers.h"
#include "store/SafeWrite.h"
#include "store/SettingsFile.h"

#include <QFileInfo>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Lines named in the message about lines that are not records; the rest are counted.
constexpr int BadLinesShown = 10;
// Characters of each such line shown: a line of megabytes would freeze the message box.
constexpr int BadLineCharsShown = 100;

// One arg() call fills both places, so a "%2" in the old name is not mistaken for a place to fill.
QString renameLabel(const QString& oldName, const QString& newName)
{
    return QStringLiteral("項目名の変更 %1 → %2").arg(oldName, newName);
}

// "2008/08/10〜2008/08/16 腕立て": what a change of rest days is about, in the undo history.
QString restTarget(const QDate& first, const QDate& last, const QString& item)
{
    // An empty item stands for the diary as a whole and gets a label of its own.
    return RestFile::spanText(first, last) + QLatin1Char(' ') +
           (item.isEmpty() ? QStringLiteral("日記全体") : item);
}

// Text of exactly 100 characters is still shown whole; 101 are cut to 100, with "…（101 文字）" after
// them.
QString shortened(const QString& text)
{
    if (text.size() <= BadLineCharsShown)
        return text;
    qsizetype cut = BadLineCharsShown;
    // The last unit kept must not be the first half of a surrogate pair, or half a character would
    // be shown; the cut then falls at 99.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QStringLiteral("…（%1 文字）").arg(text.size());
}

// Every file of a diary the document writes or shows, in the order start-up reads them.
QStringList watchedNames()
{
    // Also the order in which settle() lists outside changes. Only these names are recognised by
    // diaryFileName(), so replacing some other file, such as a backup, is never announced.
    return DiaryFiles::all() +
           QStringList{GoalFile::FileName, ReminderFile::FileName, RestFile::FileName};
}

} // namespace

// Clock, notifier and session are held by reference and must outlive the document. m_store has to
// be constructed before m_records, which works on it.
DiaryDocument::DiaryDocument(const QString& folderPath, Clock& clock, Notifier& notifier,
                             Session& session, RecordReadAhead* readAhead, QObject* parent)
    : QObject(parent), m_folderPath(folderPath), m_clock(clock), m_notifier(notifier),
      m_session(session), m_store(folderPath), m_records(m_store)
{
    // The backups are named by the window's clock.
    m_store.setClock([this] { return QDateTime(m_clock.today(), m_clock.now()); });
    m_records.useReadAhead(readAhead);
    // Called for each file the store replaces, which is how the write methods below announce their
    // files without naming them.
    m_observer = m_store.addReplaceObserver([this](const QString& path, const SafeWrite::Snapshot&,
                                                   const QByteArray&) { replaced(path); });

    // The folder is watched before anything of it is read: a file another program replaces
    // while the window starts is seen (and told once start-up has ended).
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &DiaryDocument::settle);
    // start() on a running timer begins the wait anew, so a burst of events ends in one settle().
    const auto changed = [this] { m_settle.start(); }; // again from now: one change, settled
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, changed);
    // A folder that does not exist yet cannot be watched; settle() tries again later.
    if (QFileInfo(folderPath).isDir())
        m_watcher.addPath(folderPath);
    watchFiles();
}

// The observer calls into this object, so it is taken out while the members it uses still exist.
DiaryDocument::~DiaryDocument()
{
    m_store.removeReplaceObserver(m_observer);
}

// ---- Changes -------------------------------------------------------------------------------

DiaryDocument::Change::Change(DiaryDocument& document, Source source, const QString& label)
    : m_document(document), m_step(!label.isEmpty())
{
    // Only the outermost Change sets the source and starts an empty list. One opened inside it
    // raises the depth from 1 to 2, and its files count towards the outer change, under the outer
    // source.
    if (m_document.m_changeDepth++ == 0) {
        m_document.m_changeSource = source;
        m_document.m_changed.clear();
    }
    // Without a label the writes form no undo step; start-up, the help tour setting and the replay
    // itself use this.
    if (m_step)
        m_document.m_history.begin(label);
}

// The undo step is closed before the files are announced, so slots of filesChanged find the
// history complete. As the object dies at the end of the method, both signals go out before the
// caller has the returned status.
DiaryDocument::Change::~Change()
{
    if (m_step)
        m_document.m_history.end();
    if (--m_document.m_changeDepth == 0)
        m_document.changeEnded();
    if (m_step)
        emit m_document.historyChanged();
}

QString DiaryDocument::diaryFileName(const QString& path) const
{
    for (const QString& name : watchedNames())
        if (m_store.filePath(name) == path)
            return name;
    return QString();
}

// A file written several times in one change is listed once, at the place of its first write.
void DiaryDocument::replaced(const QString& path)
{
    const QString name = diaryFileName(path);
    if (!name.isEmpty() && !m_changed.contains(name))
        m_changed.append(name);
}

void DiaryDocument::changeEnded()
{
    // Moved into a local list because a slot that opens a new Change clears m_changed.
    const QStringList files = std::exchange(m_changed, {});
    if (files.isEmpty())
        return;
    watchFiles(); // a file replaced by a rename is a new file
    // A view that writes keeps its own display and the session right itself. For the other sources
    // the session is brought up to date before the signal, so slots read current values.
    if (m_changeSource != Source::View)
        follow(files);
    emit filesChanged(files, m_changeSource);
}

// Rereads only the files that have a value in the session. Records, goals, rest days and the
// reminder are left to whoever receives filesChanged.
void DiaryDocument::follow(const QStringList& files)
{
    // Start-up reads every file itself.
    if (!m_watching)
        return;
    if (files.contains(DiaryFiles::Private) || files.contains(DiaryFiles::Theme))
        rereadPrivateData();
    if (files.contains(DiaryFiles::Menu))
        rereadMenu();
    if (files.contains(DiaryFiles::Memo))
        rereadMemo();
}

// ---- Watching ------------------------------------------------------------------------------

void DiaryDocument::watchFiles()
{
    // Files that do not exist are skipped and picked up by a later call. The watcher drops a file
    // that is removed or replaced by a rename, so this has to run again after each change.
    QStringList files;
    const QStringList watched = m_watcher.files();
    for (const QString& name : watchedNames()) {
        const QString path = m_store.filePath(name);
        if (QFileInfo::exists(path) && !watched.contains(path))
            files.append(path);
    }
    if (!files.isEmpty())
        m_watcher.addPaths(files);
}

// A watcher event only says when to look. Whether something changed is decided here, by comparing
// the file with the snapshot the store remembers.
bool DiaryDocument::changedOutside(const QString& name) const
{
    const QString path = m_store.filePath(name);
    SafeWrite::Snapshot seen;
    if (!m_store.remembered(path, seen))
        return false; // never shown, so nothing shown is out of date
    return !SafeWrite::holds(path, seen);
}

// settle() runs at once, so a change made by another program during start-up is found now and not
// at the next event.
void DiaryDocument::startWatching()
{
    m_watching = true;
    settle();
}

// The paths stay in the watcher. A later event can still start the timer, but settle() returns
// without doing anything.
void DiaryDocument::stopWatching()
{
    m_watching = false;
    m_settle.stop();
}

// Nothing is lost during a pause: settle() keeps restarting its timer and looks once the pause is
// over. A flag, not a count, so pauses do not nest.
void DiaryDocument::pauseWatching(bool paused)
{
    m_paused = paused;
}

void DiaryDocument::settle()
{
    if (!m_watching)
        return;
    // An open Change also waits, as its files are half written or a message box of it is still up.
    if (m_paused || m_changeDepth > 0) {
        m_settle.start(); // looked at once the message is answered
        return;
    }
    // Called directly by startWatching(), this may run while the timer is pending; stopping it
    // saves a second look.
    m_settle.stop();
    // A folder that was removed and made again has dropped out of the watcher, and one missing at
    // construction never got in.
    if (!m_watcher.directories().contains(m_folderPath) && QFileInfo(m_folderPath).isDir())
        m_watcher.addPath(m_folderPath);
    // Before the comparison, so that a file replaced after it has been compared raises a new
    // event.
    watchFiles();
    QStringList changed;
    for (const QString& name : watchedNames())
        if (changedOutside(name))
            changed.append(name);
    if (!changed.isEmpty()) {
        follow(changed);
        emit filesChanged(changed, Source::Outside);
    }
    // Sent after each completed look, even if no file had changed.
    emit folderSettled();
}

// ---- Reading -------------------------------------------------------------------------------

RecordList DiaryDocument::readRecords()
{
    RecordList records = take(m_records.read(folder().filePath(DiaryFiles::Data)));
    reportBadLines(records.badLines);
    return records;
}

// The stamp describes the bytes this read came from: a missing file and a failed read each get a
// stamp of their own. It has to be set before take(), which moves the result away.
RecordList DiaryDocument::readRecords(FileStamp& stamp)
{
    ReadResult<RecordList> read = m_records.read(folder().filePath(DiaryFiles::Data));
    if (read.status == ReadStatus::Missing)
        stamp = FileStamp::missing();
    else if (read.ok())
        stamp = FileStamp::of(m_records.bytes()); // shared with the cache, not copied
    else
        stamp = FileStamp();
    RecordList records = take(std::move(read));
    reportBadLines(records.badLines);
    return records;
}

// Goes round take() and reportBadLines(), so bad lines are not shown and the single report is not
// used up.
RecordList DiaryDocument::readRecordsQuietly()
{
    return std::move(m_records.read(folder().filePath(DiaryFiles::Data)).value);
}

// False when the file does not hold the expected number of records. Both lists are empty by then,
// while stamp already describes the new contents; badLines is replaced only on success.
bool DiaryDocument::readBack(qsizetype expected, QVector<DiaryRecord>& records,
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

QStringList DiaryDocument::readMenu()
{
    return take(m_store.menu().read());
}

PrivateData DiaryDocument::readPrivateData()
{
    return take(m_store.privateFiles().read());
}

QString DiaryDocument::readMemo()
{
    return take(m_store.memo().read());
}

ReadResult<int> DiaryDocument::readHelpTour()
{
    return m_store.settings().readHelpTour();
}

ReadResult<GoalList> DiaryDocument::readGoals()
{
    return GoalFile(m_store).read();
}

ReadResult<ReminderSettings> DiaryDocument::readReminder()
{
    return ReminderFile(m_store).read();
}

ReadResult<RestList> DiaryDocument::readRest()
{
    return RestFile(m_store).read();
}

// The session is set only when the list differs, so an unchanged menu causes no update. The list
// just read is returned in either case.
QStringList DiaryDocument::rereadMenu()
{
    const QStringList items = readMenu();
    if (items != m_session.menuItems)
        m_session.setMenuItems(items);
    return items;
}

// One differing value is enough for all three to be set together.
void DiaryDocument::rereadPrivateData()
{
    const PrivateData data = readPrivateData();
    if (data.userName != m_session.UserName || data.themeTitle != m_session.ThemeTitle ||
        data.zeroComment != m_session.ZeroComment)
        m_session.setPrivateData(data.userName, data.themeTitle, data.zeroComment);
}

QString DiaryDocument::rereadMemo()
{
    m_session.MemoText = readMemo();
    return m_session.MemoText;
}

QVector<BackupEntry> DiaryDocument::listBackups()
{
    return Backups(m_store).list();
}

QString DiaryDocument::backupFolderPath()
{
    return Backups(m_store).folderPath();
}

ReadResult<QByteArray> DiaryDocument::readBackup(const QString& backupName)
{
    return Backups(m_store).read(backupName);
}

ReadResult<QByteArray> DiaryDocument::readNow(const QString& fileName) const
{
    return m_store.readNow(m_store.filePath(fileName));
}

CopyMerge::Offer DiaryDocument::examineCopy(const QString& path, const QString& fileName)
{
    return CopyMerge::examine(m_store, path, fileName);
}

CsvImport::Request DiaryDocument::importRequest(const QString& csvPath)
{
    return CsvImport::request(m_store, csvPath);
}

CsvExport::Result DiaryDocument::exportCsv(const QString& target, CsvExport::Cells cells)
{
    return CsvExport::exportRecords(m_store, target, cells);
}

// A read that is not ok counts as 0 and shows no message.
int DiaryDocument::csvFormulaCells()
{
    const ReadResult<RecordList> read = m_records.read(folder().filePath(DiaryFiles::Data));
    return read.ok() ? CsvExport::formulaCells(read.value.records) : 0;
}

// ---- The views' writes ---------------------------------------------------------------------

bool DiaryDocument::rewriteRecords(const QVector<DiaryRecord>& records, const RecordEdit& edit,
                                   QVector<BadLine>& badLines, FileStamp& stamp,
                                   bool& changedOnDisk, const QString& label)
{
    // The caller's label comes first; otherwise the presence of a replacement tells a change from
    // a deletion.
    const Change change(*this, Source::View,
                        !label.isEmpty()   ? label
                        : edit.replacement ? QStringLiteral("記録の変更")
                                           : QStringLiteral("記録の削除"));
    // The store writes only if the file still matches stamp. The start of the edited line is
    // looked up in stamp.bytes, the contents the view read, not in whatever the file holds now.
    const WriteStatus status = m_store.records().rewriteEditedIfUnchanged(
        records, edit, badLines, stamp, changedOnDisk,
        m_records.recordLineStart(edit.index, stamp.bytes));
    return rewritten(status, changedOnDisk);
}

// Only chooses the message; the views hear of a successful write when the caller's Change ends.
// changedOnDisk is tested first, as the user must learn that the display will be replaced.
bool DiaryDocument::rewritten(const WriteStatus& status, bool changedOnDisk)
{
    if (changedOnDisk) {
        m_notifier.tell(true, QStringLiteral("保存中止"),
                        status.error +
                            QStringLiteral("\r\n\r\nこの画面を開いた後に、ほかのプログラムなどで"
                                           "ファイルが書き換えられました。\r\n"
                                           "上書きせずに、いまのファイルの内容を表示し直します。"));
        return false;
    }
    if (!status.ok()) {
        m_notifier.tell(true, QStringLiteral("保存エラー"),
                        status.error + QStringLiteral("\r\n\r\n変更は保存されていません。"));
        return false;
    }
    return true;
}

// The source is the caller's to give, since it decides whether follow() runs and what filesChanged
// reports.
WriteStatus DiaryDocument::addRecord(const DiaryRecord& record, Source source)
{
    const Change change(
        *this, source,
        QStringLiteral("記録の保存 %1 %2").arg(record.item, Numbers::formatCount(record.count)));
    return m_store.records().add(record);
}

// Menu, records, goals and rest days are written inside one Change, so a single undo takes back
// the whole rename.
ItemRename::Outcome DiaryDocument::renameItem(const QString& oldName, const QString& newName)
{
    const Change change(*this, Source::View, renameLabel(oldName, newName));
    ItemRename::Outcome outcome = ItemRename(m_store).run(oldName, newName);
    // Both arguments are evaluated before followMenu() runs, so the rest days are renamed even if
    // the goals could not be.
    if (outcome.menu.ok())
        followMenu(GoalFile(m_store).renameItem(oldName, newName),
                   RestFile(m_store).renameItem(oldName, newName));
    return outcome;
}

WriteStatus DiaryDocument::clearRecords()
{
    const Change change(*this, Source::View, QStringLiteral("新規スタート"));
    return m_store.records().clear();
}

WriteStatus DiaryDocument::appendMenuItem(const QString& item, Source source)
{
    const Change change(*this, source, QStringLiteral("項目の追加 ") + item);
    return m_store.menu().append(item);
}

// m_session.menuItems is the list the user saw; merging against it keeps apart the items removed
// here and those another program added meanwhile.
WriteStatus DiaryDocument::rewriteMenu(const QStringList& items, const QString& label)
{
    const Change change(*this, Source::View, label);
    QStringList written;
    QStringList kept;
    WriteStatus status = m_store.menu().rewriteMerged(m_session.menuItems, items, &written, &kept);
    if (!status.ok())
        return status;
    // Uses written, which includes the kept items, so their goals and rest days survive.
    followMenu(GoalFile(m_store).keepOnly(written), RestFile(m_store).keepOnly(written));
    // Set here because a change from a view skips follow().
    m_session.setMenuItems(written);
    if (!kept.isEmpty())
        m_notifier.tell(
            false, QStringLiteral("メニューリスト確認"),
            QStringLiteral("「%1」にはこの画面を開いた後にほかのプログラムなどで追加された項目が"
                           "ありました。消さずにリストの最後に残しました。\r\n\r\n")
                    .arg(DiaryFiles::Menu) +
                kept.join(QStringLiteral("\r\n")));
    return status;
}

// Goals and rest days are emptied only after the menu has been; if the clear fails they stay.
WriteStatus DiaryDocument::clearMenu()
{
    const Change change(*this, Source::View, QStringLiteral("メニューの全削除"));
    WriteStatus status = m_store.menu().clear();
    if (status.ok())
        followMenu(GoalFile(m_store).keepOnly({}), RestFile(m_store).keepOnly({}));
    return status;
}

// Each failure gets its own message, so two may follow each other. The status of the menu write is
// not affected.
void DiaryDocument::followMenu(const WriteStatus& goals, const WriteStatus& rest)
{
    if (!goals.ok())
        m_notifier.tell(
            true, QStringLiteral("保存エラー"),
            goals.error +
                QStringLiteral("\r\n\r\nメニューは変更しましたが、目標は以前のままです。"));
    if (!rest.ok())
        m_notifier.tell(true, QStringLiteral("保存エラー"),
                        rest.error + QStringLiteral("\r\n\r\nメニューは変更しましたが、"
                                                    "休みの日は以前のままです。"));
}

WriteStatus DiaryDocument::writePrivateData(const PrivateData& data)
{
    const Change change(*this, Source::View, QStringLiteral("名前とテーマの保存"));
    WriteStatus status = m_store.privateFiles().write(data);
    // Needed here: a view's change skips follow(), and a write that was refused may leave no
    // replaced file to announce.
    if (status.conflict)
        rereadPrivateData(); // shown as the files now hold them
    return status;
}

WriteStatus DiaryDocument::writeMemo(const QString& text)
{
    const Change change(*this, Source::View, QStringLiteral("メモの保存"));
    WriteStatus status = m_store.memo().write(text);
    if (status.conflict)
        rereadMemo();
    return status;
}

// ---- The window's writes -------------------------------------------------------------------

WriteStatus DiaryDocument::putBackRecords(QVector<DiaryRecord> records)
{
    const Change change(*this, Source::Window,
                        QStringLiteral("記録の復元 %1 件").arg(records.size()));
    // Oldest first, and stable: two records with the same date and time keep the order in which
    // they were given. The sorted list then goes to the store in one call.
    std::stable_sort(records.begin(), records.end(),
                     [](const DiaryRecord& a, const DiaryRecord& b) {
                         return std::tie(a.date, a.time) < std::tie(b.date, b.time);
                     });
    return m_store.records().insertInDateOrder(records);
}

// Stops at the first failure. Items appended before it stay in the file, and follow() brings them
// into the session when the Change ends.
WriteStatus DiaryDocument::putBackMenuItems(const QStringList& items)
{
    const Change change(*this, Source::Window,
                        QStringLiteral("項目の復元 %1 件").arg(items.size()));
    WriteStatus status;
    for (const QString& item : items)
        if (status = m_store.menu().append(item); !status.ok())
            break;
    return status;
}

// Looked up before the Change opens, because the label names the file and the time. A backup that
// is not found is still passed to restore(), whose status the caller gets.
WriteStatus DiaryDocument::restoreBackup(const QString& backupName)
{
    BackupEntry entry;
    const bool named = Backups(m_store).find(backupName, entry);
    const Change change(
        *this, Source::Window,
        named ? QStringLiteral("復元 %1 %2")
                    .arg(entry.fileName, entry.made.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")))
              : QStringLiteral("復元"));
    return m_store.backups().restore(backupName);
}

CopyMerge::Outcome DiaryDocument::mergeCopy(const CopyMerge::Offer& offer,
                                            const CopyMerge::Choice& choice,
                                            const QString& copyName)
{
    // Records and other files the merge writes are announced together when this ends, and undone
    // as one step.
    const Change change(*this, Source::Window, QStringLiteral("競合コピーの取り込み ") + copyName);
    return CopyMerge::apply(m_store, offer, choice, true);
}

CsvImport::Outcome DiaryDocument::importCsv(const CsvImport::Plan& plan, bool addItems,
                                            bool skipBadRows)
{
    // The records and the menu items read in are one step: undone together.
    const Change change(*this, Source::Window, QStringLiteral("CSV の読み込み"));
    return CsvImport::import(m_store, plan, addItems, skipBadRows);
}

WriteStatus DiaryDocument::setGoal(const QString& item, const Goal& shown, const Goal& goal)
{
    const Change change(*this, Source::Window, QStringLiteral("目標の保存 ") + item);
    return GoalFile(m_store).setGoal(item, shown, goal);
}

// An empty item means the whole diary. changed is handed on to RestFile as it is.
WriteStatus DiaryDocument::markRest(const QDate& first, const QDate& last, const QString& item,
                                    bool* changed)
{
    const Change change(*this, Source::Window,
                        QStringLiteral("休みの設定 ") + restTarget(first, last, item));
    return RestFile(m_store).mark(first, last, item, changed);
}

WriteStatus DiaryDocument::clearRest(const QDate& first, const QDate& last, const QString& item,
                                     bool* changed)
{
    const Change change(*this, Source::Window,
                        QStringLiteral("休みの取り消し ") + restTarget(first, last, item));
    return RestFile(m_store).clear(first, last, item, changed);
}

WriteStatus DiaryDocument::setWeeklyRest(const QString& item, const WeekdaySet& shown,
                                         const WeekdaySet& days)
{
    const Change change(*this, Source::Window,
                        QStringLiteral("毎週の休みの設定 ") +
                            (item.isEmpty() ? QStringLiteral("日記全体") : item));
    // The order differs from this method's own: the new days come first, then the ones shown.
    return RestFile(m_store).setWeekly(item, days, &shown);
}

WriteStatus DiaryDocument::writeReminder(const ReminderSettings& settings)
{
    const Change change(*this, Source::Window, QStringLiteral("リマインダーの設定"));
    return ReminderFile(m_store).write(settings);
}

// Has no label, so undo passes over this setting; the file is still announced if the store
// replaced it.
WriteStatus DiaryDocument::writeHelpTour(int on)
{
    const Change change(*this, Source::Window);
    return m_store.settings().writeHelpTour(on);
}

// ---- Start-up ------------------------------------------------------------------------------

DiaryLock::Result DiaryDocument::lock(QString& reason, DiaryLock::Holder* holder,
                                      QString* holderText)
{
    // Kept as a member, so the lock object lives as long as the document. reason is filled
    // whatever the result.
    m_lock = std::make_unique<DiaryLock>(m_store);
    const DiaryLock::Result result = m_lock->tryLock();
    reason = m_lock->reason();
    // holder and holderText may be null when the caller has no use for them.
    if (holder)
        *holder = m_lock->holder();
    if (holderText)
        *holderText = m_lock->holderText();
    return result;
}

SyncIgnore::Outcome DiaryDocument::keepOwnFilesOutOfSync()
{
    return SyncIgnore::ensure(m_store.systemCalls(), m_store.path());
}

WriteStatus DiaryDocument::mergeBackupIndexCopies()
{
    return Backups(m_store).mergeIndexCopies();
}

// Sweeps the diary folder, the backup folder and, for each diary file that is a link, the folder
// of its target. A link whose target is gone is skipped, since exists() follows it.
void DiaryDocument::removeLeftovers()
{
    const DiaryFolder& diary = folder();
    QStringList folders{diary.path(), backupFolderPath()};
    for (const QString& name : DiaryFiles::all()) {
        const QFileInfo info(diary.filePath(name));
        if (info.isSymLink() && info.exists())
            folders.append(QFileInfo(info.canonicalFilePath()).absolutePath());
    }
    // Several links into one folder, or one back into the diary folder, are swept once.
    folders.removeDuplicates();
    for (const QString& f : folders)
        SafeWrite::removeLeftovers(f);
}

// Without a label: finishing a rename cut short earlier must not appear as something the user can
// undo.
ItemRename::Finished DiaryDocument::finishInterruptedRename()
{
    const Change change(*this, Source::Window);
    return ItemRename(m_store).finishInterrupted();
}

WriteStatus DiaryDocument::createFile(const QString& name, const QByteArray& content)
{
    const Change change(*this, Source::Window);
    return m_store.replaceFile(m_store.filePath(name), content);
}

// Writes back the value just read without looking at the status, so that whatever read() supplies
// for an absent file ends up on disk.
WriteStatus DiaryDocument::createPrivateFiles()
{
    const Change change(*this, Source::Window);
    const PrivateFiles files = m_store.privateFiles();
    return files.write(files.read().value);
}

// ---- Undo ----------------------------------------------------------------------------------

bool DiaryDocument::undo()
{
    return replay(&UndoHistory::undo, QStringLiteral("元に戻す"));
}

bool DiaryDocument::redo()
{
    return replay(&UndoHistory::redo, QStringLiteral("やり直す"));
}

// undo() and redo() differ only in the history method passed in. The Change has no label, as a
// replay must not be recorded as a step of its own.
bool DiaryDocument::replay(UndoHistory::Outcome (UndoHistory::*step)(), const QString& title)
{
    UndoHistory::Outcome outcome;
    {
        // The files the replay wrote or removed; each view then shows them as they are now.
        const Change change(*this, Source::Window);
        outcome = (m_history.*step)();
        // Reported even when the replay failed, because files already put back have changed.
        // replaced() ignores a name it has, so one the observer also reported is not listed twice.
        for (const QString& path : std::as_const(outcome.written))
            replaced(path);
    }
    // Sent by hand, since a Change without a label does not. The inner block has ended by now, so
    // the views are up to date before the message below appears.
    emit historyChanged();
    if (!outcome.status.ok()) {
        m_notifier.tell(true, title, outcome.status.error);
        return false;
    }
    return true;
}

// ---- Messages ------------------------------------------------------------------------------

void DiaryDocument::warnUnreadable(const QString& error)
{
    m_notifier.tell(true, QStringLiteral("読み込みエラー"), error);
}

// The full text is the key, so the same notice with another file name in it is told separately.
void DiaryDocument::noticeOnce(const QString& notice)
{
    if (m_noticesTold.contains(notice))
        return;
    m_noticesTold.insert(notice);
    m_notifier.tell(true, QStringLiteral("読み込み確認"), notice);
}

// One report per document, however often the records are read. 13 bad lines give ten entries and
// "ほか 3 行".
void DiaryDocument::reportBadLines(const QVector<BadLine>& badLines)
{
    if (badLines.isEmpty() || m_badLinesReported)
        return;
    // Set before the message, so a read during the open box does not report a second time.
    m_badLinesReported = true;
    QStringList lines;
    // The type is spelled out because size() and the constant have different integer types, which
    // std::min cannot reconcile itself.
    const qsizetype shown = std::min<qsizetype>(badLines.size(), BadLinesShown);
    for (qsizetype i = 0; i < shown; ++i)
        lines.append(QStringLiteral("%1行目: %2")
                         .arg(badLines[i].lineNumber)
                         .arg(shortened(badLines[i].text)));
    if (badLines.size() > shown)
        lines.append(QStringLiteral("ほか %1 行").arg(badLines.size() - shown));
    m_notifier.tell(true, QStringLiteral("データ確認"),
                    QStringLiteral("「%1」に記録として読めない行があります。\r\n"
                                   "これらの行は表示されませんが、ファイルにはそのまま残ります。"
                                   "\r\n\r\n")
                            .arg(DiaryFiles::Data) +
                        lines.join(QStringLiteral("\r\n")));
}
