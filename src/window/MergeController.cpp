/*
 * Brings records from outside into the diary, either from conflict copies lying in its folder or
 * from a CSV file the user picks. Both paths ask their questions through the dialogs of the
 * DiaryContext, hand the answers to the diary document, which does the writing, and close a
 * finished run with a summary through the notifier. A busy flag turns away a second run while the
 * first waits for an answer, so every return after it is set has to clear it. Copies the user
 * turned down are remembered by key for the life of the controller.
 */
#include "window/MergeController.h"

#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/Backups.h"
#include "store/ConflictCopies.h"
#include "store/CopyMerge.h"
#include "store/CsvImport.h"
#include "store/DiaryFiles.h"
#include "store/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QFuture>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

const QString CopiesTitle = QStringLiteral("競合コピー");
const QString ImportTitle = QStringLiteral("CSV から読み込む");
const QString Br = QStringLiteral("\r\n");

QString recordText(const DiaryRecord& r)
{
    // One arg() call fills in all four values, so a percent sign and digit inside an item name are
    // not taken for a placeholder.
    QString text =
        QStringLiteral("%1 %2  %3  %4").arg(r.date, r.time, r.item, Numbers::formatCount(r.count));
    if (!r.note.isEmpty())
        text += QStringLiteral("  「%1」").arg(r.note);
    return text;
}

} // namespace

MergeController::MergeController(DiaryContext& diary, QObject* parent)
    : QObject(parent), m_diary(diary)
{
    // Passing false leaves out copies already turned down, or each later change in the folder
    // would bring the same question back.
    connect(&m_diary.document(), &DiaryDocument::folderSettled, this,
            [this] { offerCopies(false); });
}

void MergeController::setBusy(bool busy)
{
    // The flag changes before the document is told, so once watching resumes offerCopies no longer
    // drops a folderSettled signal.
    m_busy = busy;
    m_diary.document().pauseWatching(busy);
}

// Joins name, size and modification time in milliseconds, as in "memo.txt|120|1700000000000". A
// copy written again with another size or time gets a new key, so it is offered although its
// earlier state was turned down.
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
    setBusy(true);
    struct Found
    {
        ConflictCopies::Copy copy;
        CopyMerge::Offer offer;
        // Computed before the copy is read, so a change of size or time after that does not count
        // as already turned down.
        QString key;
    };
    QVector<Found> found;
    QStringList unreadable;
    for (const ConflictCopies::Copy& copy : ConflictCopies::find(m_diary.document().folderPath())) {
        const QString path = m_diary.document().folder().filePath(copy.name);
        const QString key = copyKey(path);
        if (!again && m_letBe.contains(key))
            continue;
        CopyMerge::Offer offer = m_diary.document().examineCopy(path, copy.fileName);
        if (offer.gone)
            continue; // merged by another machine meanwhile: nothing left to offer
        // A copy that cannot be examined is reported and then let be: the next settled folder
        // skips it until its key changes, while a call with `again` tries it once more.
        if (!offer.ok()) {
            unreadable.append(offer.error);
            m_letBe.insert(key);
            continue;
        }
        found.append({copy, std::move(offer), key});
    }
    if (!unreadable.isEmpty())
        m_diary.notifier().tell(true, CopiesTitle, unreadable.join(Br));
    // The automatic check ends silently here. A call with `again` gets an answer, unless
    // unreadable copies were just reported.
    if (found.isEmpty()) {
        if (again && unreadable.isEmpty())
            m_diary.notifier().tell(
                false, CopiesTitle,
                QStringLiteral("日記のフォルダに同期ツールの競合コピーはありません。"));
        setBusy(false);
        return;
    }

    // The items of the new records that the menu lacks and no copy of the menu brings: offered
    // once each, unticked (the other machine may have deleted them from its menu).
    QSet<QString> offeredItems;
    // Filled from all copies before the next loop starts, because a later copy may bring the item.
    // If records of the first copy use an item that the second copy's menu adds, it is listed
    // under the second alone.
    for (const Found& f : found)
        for (const QString& item : f.offer.items)
            offeredItems.insert(item);
    QVector<QStringList> unlisted;
    QStringList allUnlisted;
    for (const Found& f : found) {
        QStringList own;
        for (const QString& item : f.offer.unlisted)
            if (!offeredItems.contains(item)) {
                offeredItems.insert(item);
                own.append(item);
            }
        // Appended even when empty, so that unlisted[n] stays the list belonging to found[n].
        unlisted.append(own);
        allUnlisted += own;
    }

    QStringList described;
    for (const Found& f : found) {
        // A copy not in the diary's encoding says what it was read as.
        const QString readAs = f.offer.encoding.isEmpty()
                                   ? QString()
                                   : QStringLiteral("。%1 で保存されているため %1 として読みました")
                                         .arg(f.offer.encoding);
        described.append(
            QStringLiteral("「%1」（%2 が作った「%3」のコピー%4）: %5")
                .arg(f.copy.name, f.copy.tool, f.copy.fileName, readAs, f.offer.summary()));
    }
    const QString question =
        QStringLiteral("同期ツールが作った競合コピーが日記のフォルダにあります。") + Br + Br +
        described.join(Br) + Br + Br +
        QStringLiteral("日記にないものを取り込みますか？ 取り込む前に日記はバックアップされ、"
                       "コピーは取り込んだ後「%1」フォルダに移します（消しません）。")
            .arg(Backups::FolderName);
    // Both ways of declining end here, before anything has been merged.
    auto letBe = [&] {
        for (const Found& f : found)
            m_letBe.insert(f.key);
        setBusy(false);
    };
    if (!m_diary.dialogs().confirm(CopiesTitle, question)) {
        letBe();
        return;
    }

    // One list of everything that can be taken, each ticked but the other side of a memo.
    QStringList items;
    // Parallel to items: an append to one needs an append to the other. The boxes carry no link to
    // their copy, so the order used here (records, menu items, unlisted items, file content, copy
    // after copy) must match the merge loop below.
    QVector<bool> ticked;
    QStringList notes;
    for (qsizetype n = 0; n < found.size(); ++n) {
        const Found& f = found[n];
        for (const DiaryRecord& r : f.offer.records) {
            items.append(QStringLiteral("記録: ") + recordText(r));
            ticked.append(true);
        }
        for (const QString& item : f.offer.items) {
            items.append(QStringLiteral("メニューに加える: ") + item);
            ticked.append(true);
        }
        for (const QString& item : unlisted[n]) {
            items.append(
                QStringLiteral("メニューに加える: %1（記録の項目。今のメニューにありません）")
                    .arg(item));
            ticked.append(false);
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
    // With nothing to tick the window is skipped, yet the copies still go through the merge loop
    // with empty choices.
    if (!items.isEmpty()) {
        QString text = QStringLiteral("取り込むものを選んでください。ほかのパソコンで変えた記録は"
                                      "古い形で戻ってくることがあります。要らないものは外して"
                                      "ください。");
        if (!allUnlisted.isEmpty())
            text += Br + Br +
                    QStringLiteral("記録の項目「%1」は今のメニューにありません。メニューに加える"
                                   "ときはチェックを付けてください（付けなくても記録は取り込み"
                                   "ます）。")
                        .arg(allUnlisted.join(QStringLiteral("」「")));
        if (!notes.isEmpty())
            text += Br + Br + notes.join(Br);
        // On acceptance `ticked` comes back holding the user's boxes, one for each entry of items.
        if (!m_diary.dialogs().chooseItems(QStringLiteral("競合コピーの取り込み"), text, items,
                                           ticked)) {
            letBe();
            return;
        }
    }

    // Runs on across the copies. If the first has two records, one menu item and a differing file,
    // it uses boxes 0 to 3 and the second copy begins at 4.
    int at = 0;
    int records = 0;
    int menuItems = 0;
    qsizetype leftOut = 0; // records unticked, in copies now in the backup folder
    bool replaced = false;
    QStringList failures;
    QStringList moved;
    QStringList gone;
    for (qsizetype n = 0; n < found.size(); ++n) {
        const Found& f = found[n];
        CopyMerge::Choice choice;
        // The index advances inside the condition because unticked boxes count too; missing one
        // would shift the later choices onto the wrong entries.
        for (const DiaryRecord& r : f.offer.records)
            if (ticked[at++])
                choice.records.append(r);
        for (const QString& item : f.offer.items)
            if (ticked[at++])
                choice.items.append(item);
        for (const QString& item : unlisted[n])
            if (ticked[at++])
                choice.items.append(item);
        if (f.offer.differs)
            choice.takeCopy = ticked[at++];
        // A failure does not end the loop, so the remaining copies are still tried. The counts are
        // added before the status is checked, and whatever the outcome reports as taken appears in
        // the summary beside the error.
        const CopyMerge::Outcome outcome =
            m_diary.document().mergeCopy(f.offer, choice, f.copy.name);
        records += outcome.records;
        menuItems += outcome.items;
        replaced = replaced || outcome.replaced;
        if (!outcome.status.ok()) {
            failures.append(outcome.status.error);
        } else if (outcome.gone) {
            gone.append(outcome.goneText);
        } else {
            moved.append(f.copy.name);
            // Counted just for copies that were moved, since the message sends the user to the
            // backup for these records. Five offered and three ticked adds 2.
            leftOut += f.offer.records.size() - choice.records.size();
        }
    }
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
    if (leftOut > 0)
        told += Br + Br +
                QStringLiteral("チェックを外した記録 %1 件は取り込んでいません。コピーに残っている"
                               "ので、ファイル → バックアップから戻す... でコピーを選ぶと、後から"
                               "戻せます。")
                    .arg(leftOut);
    if (!gone.isEmpty())
        told += Br + Br + gone.join(Br);
    if (!failures.isEmpty())
        m_diary.notifier().tell(true, CopiesTitle, told + Br + Br + failures.join(Br));
    else
        m_diary.notifier().tell(false, CopiesTitle, told);
    setBusy(false);
}

std::optional<CsvImport::Plan> MergeController::planImport(const QString& path)
{
    // The worker gets values only: the store stays on this thread, and nothing is written
    // until the plan is back and the questions are answered.
    const CsvImport::Request request = m_diary.document().importRequest(path);
    QFuture<CsvImport::Plan> planning =
        QtConcurrent::run([request](QPromise<CsvImport::Plan>& promise) {
            promise.setProgressRange(0, 100);
            CsvImport::Plan plan = CsvImport::plan(request, [&promise](qint64 done, qint64 total) {
                // The test avoids a division by zero. Otherwise 512 of 2048 gives 25, and the cap
                // holds at 100 should done overshoot total.
                if (total > 0)
                    promise.setProgressValue(int(std::min<qint64>(100, done * 100 / total)));
                // Returning false asks the planning to stop, which is how Cancel in the progress
                // box reaches the worker.
                return !promise.isCanceled();
            });
            promise.addResult(std::move(plan));
        });
    const bool finished = m_diary.dialogs().progress(
        ImportTitle, QStringLiteral("「%1」を読んでいます...").arg(QFileInfo(path).fileName()),
        QFuture<void>(planning));
    // result() needs a stored result, and one added after cancellation is not stored, so the count
    // is checked first.
    if (!finished || planning.resultCount() == 0)
        return std::nullopt;
    CsvImport::Plan plan = planning.result();
    // A plan marked as cancelled counts as no plan, even though the future delivered one.
    if (plan.parsed.cancelled)
        return std::nullopt;
    return plan;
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
    setBusy(true);
    auto done = [&] { setBusy(false); };
    const std::optional<CsvImport::Plan> planned = planImport(path);
    if (!planned)
        return done(); // cancelled: nothing read
    const CsvImport::Plan& plan = *planned;
    if (!plan.parsed.ok()) {
        m_diary.notifier().tell(true, ImportTitle, plan.parsed.error);
        return done();
    }
    // Turns true only after the user has agreed to go on without the bad rows.
    bool skipBad = false;
    if (plan.parsed.badRowCount > 0) {
        const QString text =
            QStringLiteral("「%1」に記録にできない行が %2 行あります。")
                .arg(QFileInfo(path).fileName())
                .arg(plan.parsed.badRowCount) +
            Br + Br + CsvImport::describeBadRows(plan.parsed).replace('\n', Br) + Br + Br +
            QStringLiteral(
                "これらの行を除いて読み込みますか？（キャンセルすると何も読み込みません）");
        if (!m_diary.dialogs().confirm(ImportTitle, text))
            return done();
        skipBad = true;
    }
    // Placed before the menu question, so a file with no new records ends without asking about
    // items.
    if (plan.newRecords == 0) {
        m_diary.notifier().tell(
            false, ImportTitle,
            QStringLiteral("読み込む記録はありません（%1 件はすべて日記にあります）。")
                .arg(plan.duplicates));
        return done();
    }
    // Stays false when there are no new items or the user declines; the import goes ahead either
    // way.
    bool addItems = false;
    if (!plan.newItems.isEmpty())
        addItems = m_diary.dialogs().confirm(
            ImportTitle, QStringLiteral("メニューにない項目があります:") + Br +
                             plan.newItems.join(Br) + Br + Br +
                             QStringLiteral("メニューに加えますか？（キャンセルしても記録は読み込"
                                            "みます）"));
    const CsvImport::Outcome outcome = m_diary.document().importCsv(plan, addItems, skipBad);
    if (!outcome.status.ok()) {
        m_diary.notifier().tell(true, ImportTitle, outcome.status.error);
        return done();
    }
    // Records and items are counted from the outcome, not from the plan, so the message tells what
    // the document reported as done.
    QString told = QStringLiteral("記録 %1 件を読み込みました。").arg(outcome.records);
    if (plan.duplicates > 0)
        told += QStringLiteral("日記にすでにある %1 件は飛ばしました。").arg(plan.duplicates);
    if (outcome.items > 0)
        told += QStringLiteral("項目 %1 つをメニューに加えました。").arg(outcome.items);
    m_diary.notifier().tell(false, ImportTitle, told);
    done();
}
