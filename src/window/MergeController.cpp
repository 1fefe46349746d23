#include "window/MergeController.h"

#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/Backups.h"
#include "store/ConflictCopies.h"
#include "store/CopyMerge.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/DiaryStore.h"
#include "store/Numbers.h"
#include "store/SafeWrite.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString CopiesTitle = QStringLiteral("競合コピー");
const QString ImportTitle = QStringLiteral("CSV から読み込む");
const QString Br = QStringLiteral("\r\n");

QString recordText(const DiaryRecord& r)
{
    QString text =
        QStringLiteral("%1 %2  %3  %4").arg(r.date, r.time, r.item, Numbers::formatCount(r.count));
    if (!r.note.isEmpty())
        text += QStringLiteral("  「%1」").arg(r.note);
    return text;
}

} // namespace

MergeController::MergeController(DiaryContext& diary, DiaryStore& store, QObject* parent)
    : QObject(parent), m_diary(diary), m_store(store)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &MergeController::settle);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &MergeController::folderChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &MergeController::folderChanged);
}

void MergeController::start()
{
    m_started = true;
    m_watcher.addPath(m_store.path());
    watchFiles();
    offerCopies(false);
}

void MergeController::watchFiles()
{
    // A file replaced by a rename is a new file: watched anew each time.
    QStringList files;
    for (const QString& name : DiaryFiles::all()) {
        const QString path = m_store.filePath(name);
        if (QFileInfo::exists(path) && !m_watcher.files().contains(path))
            files.append(path);
    }
    if (!files.isEmpty())
        m_watcher.addPaths(files);
}

void MergeController::folderChanged()
{
    m_settle.start(); // again from now: a tool's temporary file and its rename come together
}

bool MergeController::changedOutside(const QString& name) const
{
    const QString path = m_store.filePath(name);
    SafeWrite::Snapshot seen;
    if (!m_store.remembered(path, seen))
        return false; // never shown, so nothing shown is out of date
    return !SafeWrite::holds(path, seen);
}

void MergeController::settle()
{
    if (!m_started)
        return;
    if (m_busy) {
        m_settle.start(); // a message is open: looked at once it is answered
        return;
    }
    watchFiles();
    const bool records = changedOutside(DiaryFiles::Data);
    const bool menu = changedOutside(DiaryFiles::Menu);
    const bool others = changedOutside(DiaryFiles::Memo) || changedOutside(DiaryFiles::Private) ||
                        changedOutside(DiaryFiles::Theme);
    if (records || menu || others)
        emit filesChanged(records, menu, others);
    offerCopies(false);
}

QString MergeController::copyKey(const QString& path) const
{
    const QFileInfo info(path);
    return QStringLiteral("%1|%2|%3")
        .arg(info.fileName())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

void MergeController::offerCopies(bool again)
{
    if (m_busy)
        return;
    m_busy = true;
    struct Found
    {
        ConflictCopies::Copy copy;
        CopyMerge::Offer offer;
        QString key;
    };
    QVector<Found> found;
    QStringList unreadable;
    for (const ConflictCopies::Copy& copy : ConflictCopies::find(m_store.path())) {
        const QString path = m_store.filePath(copy.name);
        const QString key = copyKey(path);
        if (!again && m_letBe.contains(key))
            continue;
        CopyMerge::Offer offer = CopyMerge::examine(m_store, path, copy.fileName);
        if (!offer.ok()) {
            unreadable.append(offer.error);
            m_letBe.insert(key);
            continue;
        }
        found.append({copy, std::move(offer), key});
    }
    if (!unreadable.isEmpty())
        m_diary.tell(true, CopiesTitle, unreadable.join(Br));
    if (found.isEmpty()) {
        if (again && unreadable.isEmpty())
            m_diary.tell(false, CopiesTitle,
                         QStringLiteral("日記のフォルダに同期ツールの競合コピーはありません。"));
        m_busy = false;
        return;
    }

    QStringList described;
    for (const Found& f : found)
        described.append(QStringLiteral("「%1」（%2 が作った「%3」のコピー）: %4")
                             .arg(f.copy.name, f.copy.tool, f.copy.fileName, f.offer.summary()));
    const QString question =
        QStringLiteral("同期ツールが作った競合コピーが日記のフォルダにあります。") + Br + Br +
        described.join(Br) + Br + Br +
        QStringLiteral("日記にないものを取り込みますか？ 取り込む前に日記はバックアップされ、"
                       "コピーは取り込んだ後「%1」フォルダに移します（消しません）。")
            .arg(Backups::FolderName);
    auto letBe = [&] {
        for (const Found& f : found)
            m_letBe.insert(f.key);
        m_busy = false;
    };
    if (!m_diary.dialogs().confirm(CopiesTitle, question)) {
        letBe();
        return;
    }

    // One list of everything that can be taken, each ticked but the other side of a memo.
    QStringList items;
    QVector<bool> ticked;
    QStringList notes;
    for (const Found& f : found) {
        for (const DiaryRecord& r : f.offer.records) {
            items.append(QStringLiteral("記録: ") + recordText(r));
            ticked.append(true);
        }
        for (const QString& item : f.offer.items) {
            items.append(QStringLiteral("メニューに加える: ") + item);
            ticked.append(true);
        }
        if (f.offer.differs) {
            items.append(QStringLiteral("「%1」をコピーの内容にする（今の内容はバックアップに残り"
                                        "ます。外すと今の内容のまま）")
                             .arg(f.copy.fileName));
            ticked.append(false);
        }
        if (!f.offer.badLines.isEmpty())
            notes.append(QStringLiteral("「%1」の記録として読めない行は取り込みません（コピーに"
                                        "残ります）:")
                             .arg(f.copy.name) +
                         Br + CopyMerge::describeBadLines(f.offer.badLines).replace('\n', Br));
    }
    if (!items.isEmpty()) {
        QString text = QStringLiteral("取り込むものを選んでください。ほかのパソコンで変えた記録は"
                                      "古い形で戻ってくることがあります。要らないものは外して"
                                      "ください。");
        if (!notes.isEmpty())
            text += Br + Br + notes.join(Br);
        if (!m_diary.dialogs().chooseItems(QStringLiteral("競合コピーの取り込み"), text, items,
                                           ticked)) {
            letBe();
            return;
        }
    }

    int at = 0;
    int records = 0;
    int menuItems = 0;
    bool replaced = false;
    QStringList failures;
    QStringList moved;
    for (const Found& f : found) {
        CopyMerge::Choice choice;
        for (const DiaryRecord& r : f.offer.records)
            if (ticked[at++])
                choice.records.append(r);
        for (const QString& item : f.offer.items)
            if (ticked[at++])
                choice.items.append(item);
        if (f.offer.differs)
            choice.takeCopy = ticked[at++];
        const DiaryContext::Step step(m_diary,
                                      QStringLiteral("競合コピーの取り込み ") + f.copy.name);
        const CopyMerge::Outcome outcome = CopyMerge::apply(m_store, f.offer, choice, true);
        records += outcome.records;
        menuItems += outcome.items;
        replaced = replaced || outcome.replaced;
        if (!outcome.status.ok())
            failures.append(outcome.status.error);
        else
            moved.append(f.copy.name);
    }
    if (records > 0 || menuItems > 0 || replaced)
        emit filesChanged(records > 0, menuItems > 0, replaced);
    QStringList taken;
    if (records > 0)
        taken.append(QStringLiteral("記録 %1 件").arg(records));
    if (menuItems > 0)
        taken.append(QStringLiteral("メニューの項目 %1 つ").arg(menuItems));
    QString told = taken.isEmpty()
                       ? QStringLiteral("日記に加えたものはありません。")
                       : taken.join(QStringLiteral("、")) + QStringLiteral("を取り込みました。");
    if (replaced)
        told += QStringLiteral("選んだファイルはコピーの内容にしました。");
    if (!moved.isEmpty())
        told += Br + Br +
                QStringLiteral("次のコピーは「%1」フォルダに移しました:").arg(Backups::FolderName) +
                Br + moved.join(Br);
    if (!failures.isEmpty())
        m_diary.tell(true, CopiesTitle, told + Br + Br + failures.join(Br));
    else
        m_diary.tell(false, CopiesTitle, told);
    m_busy = false;
}

void MergeController::importCsv()
{
    if (m_busy)
        return;
    const QString path = m_diary.dialogs().openFileName(
        ImportTitle, QDir::homePath(),
        QStringLiteral("CSV ファイル (*.csv *.CSV);;すべてのファイル (*)"));
    if (path.isEmpty())
        return;
    m_busy = true;
    const CsvImport::Plan plan = CsvImport::plan(m_store, path);
    auto done = [&] { m_busy = false; };
    if (!plan.parsed.ok()) {
        m_diary.tell(true, ImportTitle, plan.parsed.error);
        return done();
    }
    bool skipBad = false;
    if (!plan.parsed.badRows.isEmpty()) {
        const QString text =
            QStringLiteral("「%1」に記録にできない行が %2 行あります。")
                .arg(QFileInfo(path).fileName())
                .arg(plan.parsed.badRows.size()) +
            Br + Br + CsvImport::describeBadRows(plan.parsed.badRows).replace('\n', Br) + Br + Br +
            QStringLiteral(
                "これらの行を除いて読み込みますか？（キャンセルすると何も読み込みません）");
        if (!m_diary.dialogs().confirm(ImportTitle, text))
            return done();
        skipBad = true;
    }
    if (plan.records.isEmpty()) {
        m_diary.tell(false, ImportTitle,
                     QStringLiteral("読み込む記録はありません（%1 件はすべて日記にあります）。")
                         .arg(plan.duplicates));
        return done();
    }
    bool addItems = false;
    if (!plan.newItems.isEmpty())
        addItems = m_diary.dialogs().confirm(
            ImportTitle, QStringLiteral("メニューにない項目があります:") + Br +
                             plan.newItems.join(Br) + Br + Br +
                             QStringLiteral("メニューに加えますか？（キャンセルしても記録は読み込"
                                            "みます）"));
    // The records and the menu items read in are one step: undone together.
    const CsvImport::Outcome outcome = [&] {
        const DiaryContext::Step step(m_diary, QStringLiteral("CSV の読み込み"));
        return CsvImport::import(m_store, plan, addItems, skipBad);
    }();
    if (outcome.records > 0 || outcome.items > 0)
        emit filesChanged(outcome.records > 0, outcome.items > 0, false);
    if (!outcome.status.ok()) {
        m_diary.tell(true, ImportTitle, outcome.status.error);
        return done();
    }
    QString told = QStringLiteral("記録 %1 件を読み込みました。").arg(outcome.records);
    if (plan.duplicates > 0)
        told += QStringLiteral("日記にすでにある %1 件は飛ばしました。").arg(plan.duplicates);
    if (outcome.items > 0)
        told += QStringLiteral("項目 %1 つをメニューに加えました。").arg(outcome.items);
    m_diary.tell(false, ImportTitle, told);
    done();
}
