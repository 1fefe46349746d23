/*
 * Takes the records and menu items of another copy or diary and adds them to this one, file by
 * file. execute() first settles whether the given path is missing, a folder or a single file, and
 * turns it into a list of Source entries. It then takes the diary's lock, unless this is a dry
 * run. For each source it asks CopyMerge::examine for an offer, prints it and, where the run may
 * write, hands it to CopyMerge::apply. A source that fails sets exit status 1, and the sources
 * after it are still tried.
 */
#include "cli/MergeCommand.h"

#include "store/ConflictCopies.h"
#include "store/CopyMerge.h"
#include "store/DiaryFiles.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/Numbers.h"
#include "store/SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

const QString DryRun = QStringLiteral("dry-run");

QString usage()
{
    return QStringLiteral(
        "使い方:\n"
        "  polarino --merge ファイル [日記のフォルダ] [--dry-run]\n"
        "ファイルは、同期ツールの競合コピー（データ.sync-conflict-...txt など）、別の日記の\n"
        "データ.txt かメニュー.txt、または別の日記のフォルダです。--dry-run は加えるものを\n"
        "表示するだけで、何も変えません。日記のフォルダを省くと、作業フォルダに日記が\n"
        "あればその日記、なければユーザーの日記フォルダの日記です。\n");
}

// Resolves links so that two spellings of one place compare equal. canonicalFilePath() is empty
// for a path that does not exist; without the fallback, two missing files would both be empty and
// pass for the same one.
QString canonical(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? QFileInfo(path).absoluteFilePath() : real;
}

// The diary file a file stands for: a conflict copy's by its name, a diary file's own name,
// else the records.
QString standsFor(const QString& name, bool& conflictCopy)
{
    ConflictCopies::Copy copy;
    conflictCopy = ConflictCopies::match(name, copy);
    if (conflictCopy)
        return copy.fileName;
    // Compared without regard to case, but returned in the diary's own spelling, since the result
    // goes on to examine() and into the messages.
    for (const QString& file : ConflictCopies::diaryFiles())
        if (name.compare(file, Qt::CaseInsensitive) == 0)
            return file;
    return DiaryFiles::Data;
}

QString recordLine(const DiaryRecord& r)
{
    // The four-argument arg() fills its places in one pass, so a "%1" inside an item's name is
    // printed as it stands.
    QString line =
        QStringLiteral("  %1 %2 %3 %4").arg(r.date, r.time, r.item, Numbers::formatCount(r.count));
    if (!r.note.isEmpty())
        line += QStringLiteral(" 「%1」").arg(r.note);
    return line;
}

// One file to merge: path is where it is read from, fileName which of the diary's files it is
// taken for. The two names differ for a conflict copy.
struct Source
{
    QString path;
    QString fileName;
    // Set only for a conflict copy lying in the diary's own folder, and handed to apply() as it
    // is.
    bool putAway = false;
};

} // namespace

MergeCommand::MergeCommand()
    : TerminalCommand(
          QStringLiteral("merge"),
          QStringLiteral(
              "FILE にあって日記にない記録を日付の順に、メニューの項目を後ろに加えます\n"
              "（先にバックアップ、ウィンドウを開かずに動きます）。日記のフォルダにある\n"
              "競合コピーは、取り込んだ後 バックアップ/ に移します。日記がポラリノで\n"
              "開かれている間は、--dry-run のほかは使えません（ウィンドウは競合コピーを\n"
              "見つけると取り込みを尋ねます）。"),
          usage())
{
    // The order counts: execute() reads FILE from arguments[0] and the diary folder from index 1.
    addArgument(QStringLiteral("FILE"),
                QStringLiteral("同期ツールの競合コピー（データ.sync-conflict-...txt など）、\n"
                               "別の日記のデータ.txt かメニュー.txt、または別の日記のフォルダ"));
    addDiaryFolder();
    addOption({DryRun, QStringLiteral("加えるものを表示するだけで、何も変えません。")});
}

int MergeCommand::execute(const Parsed& line, const CommandContext& context) const
{
    QTextStream& out = context.out;
    QTextStream& err = context.err;
    const bool dryRun = line.isSet(DryRun);
    const QString& file = line.arguments[0];
    const QString folder = TerminalCommand::folder(line, 1, context);
    // Going through QDir drops a trailing slash, with which fileName() would be empty.
    const QFileInfo given(QDir(file).absolutePath());
    // exists() follows a symbolic link and is false when its target is gone, so the entry itself
    // is asked about as well before the file is called missing.
    if (!given.exists() && !SafeWrite::entryExists(given.filePath())) {
        // A conflict copy beside the diary that is gone was merged: here before, or by
        // another machine, whose move the sync tool carried out here.
        bool conflictCopy = false;
        // Called for the flag alone; which file the copy stood for no longer matters here.
        standsFor(given.fileName(), conflictCopy);
        if (conflictCopy && canonical(given.absolutePath()) == canonical(folder)) {
            DiaryStore store(folder);
            const bool merged = CopyMerge::mergedBefore(store, given.fileName());
            (merged ? out : err) << CopyMerge::goneText(given.fileName(), merged) << '\n';
            // A copy merged earlier counts as success, so repeating the same command ends with 0.
            return merged ? 0 : 1;
        }
        err << QStringLiteral("「%1」が見つかりません。\n").arg(QDir::toNativeSeparators(file));
        return 1;
    }

    QVector<Source> sources;
    if (given.isDir()) {
        // Compared by canonical path, so a link leading to the diary's folder is refused too.
        if (canonical(given.filePath()) == canonical(folder)) {
            err << QStringLiteral("日記のフォルダそのものは、その日記に加えられません。\n");
            return 1;
        }
        // One of the diary's files is enough; those the folder lacks are passed over. putAway is
        // false for them, as they belong to another diary.
        for (const QString& name : ConflictCopies::diaryFiles())
            if (QFileInfo::exists(QDir(given.filePath()).filePath(name)))
                sources.append({QDir(given.filePath()).filePath(name), name, false});
        if (sources.isEmpty()) {
            err << QStringLiteral("「%1」に日記のファイルがありません。\n")
                       .arg(QDir::toNativeSeparators(given.filePath()));
            return 1;
        }
    } else {
        bool conflictCopy = false;
        const QString fileName = standsFor(given.fileName(), conflictCopy);
        // Tried against each of the diary's files, not just the one the name stands for, because a
        // link under another name can lead to a different one.
        for (const QString& name : ConflictCopies::diaryFiles()) {
            if (canonical(given.filePath()) == canonical(QDir(folder).filePath(name))) {
                err << QStringLiteral("「%1」は日記のファイルそのものです。\n").arg(name);
                return 1;
            }
        }
        // A sync tool's copy beside the diary leaves the folder once merged.
        const bool beside = conflictCopy && canonical(given.absolutePath()) == canonical(folder);
        sources.append({given.filePath(), fileName, beside});
    }

    // A window saving while the records are put in would undo one or the other.
    DiaryStore store(folder);
    DiaryLock lock(store, QStringLiteral("--merge"));
    // A dry run never reaches tryLock(), so it works while a window has the diary. The lock is a
    // local of execute() and thus lives through the whole loop below.
    if (!dryRun && lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << lock.busyText(QStringLiteral("ウィンドウでは競合コピーを見つけると取り込みを"
                                            "尋ねます"))
            << '\n';
        return 1;
    }
    int status = 0;
    for (const Source& source : sources) {
        const QString name = QFileInfo(source.path).fileName();
        const CopyMerge::Offer offer = CopyMerge::examine(store, source.path, source.fileName);
        // A file that is gone is told as news on out and leaves the exit status as it was.
        if (offer.gone) {
            out << offer.error << '\n';
            continue;
        }
        // The failure is kept in status and the loop goes on, so one bad file of a folder does not
        // hold back the others.
        if (!offer.ok()) {
            err << offer.error << '\n';
            status = 1;
            continue;
        }
        if (!offer.notice.isEmpty())
            out << offer.notice << '\n';
        out << QStringLiteral("「%1」（「%2」として）: %3\n")
                   .arg(name, source.fileName, offer.summary());
        if (!offer.badLines.isEmpty())
            out << QStringLiteral("記録として読めない行は加えません（ファイルに残ります）:\n")
                << CopyMerge::describeBadLines(offer.badLines) << '\n';
        // Has to come before setCurrentAction() and apply(): this continue is what keeps a dry run
        // from writing.
        if (dryRun) {
            for (const DiaryRecord& r : offer.records)
                out << recordLine(r) << '\n';
            for (const QString& item : offer.items)
                out << QStringLiteral("  メニュー: %1\n").arg(item);
            continue;
        }
        if (offer.differs) {
            // Which memo or private data to keep is the user's choice, made in the window.
            out << QStringLiteral("「%1」はどちらを残すかウィンドウで選んでください。何も変えて"
                                  "いません。\n")
                       .arg(source.fileName);
            continue;
        }
        // The backups it makes say what made them, as the window's merge does.
        store.setCurrentAction(QStringLiteral("競合コピーの取り込み ") + name);
        const CopyMerge::Outcome outcome =
            CopyMerge::apply(store, offer, CopyMerge::everything(offer), source.putAway);
        // Cleared before the outcome is looked at; otherwise the continue below would leave this
        // file's name set for whatever the store does next.
        store.setCurrentAction(QString());
        if (!outcome.status.ok()) {
            err << outcome.status.error << '\n';
            status = 1;
            continue;
        }
        // The counts are those apply() reports, not those of the offer.
        if (outcome.records > 0)
            out << QStringLiteral("記録 %1 件を「%2」に加えました。\n")
                       .arg(outcome.records)
                       .arg(DiaryFiles::Data);
        if (outcome.items > 0)
            out << QStringLiteral("項目 %1 つを「%2」に加えました。\n")
                       .arg(outcome.items)
                       .arg(DiaryFiles::Menu);
        if (!offer.unlisted.isEmpty())
            out << QStringLiteral("メニューにない項目（%1）はメニューに加えていません（ウィンドウで"
                                  "加えられます）。\n")
                       .arg(offer.unlisted.join(QStringLiteral("、")));
        if (!outcome.movedTo.isEmpty())
            out << QStringLiteral("「%1」は %2 に移しました。\n")
                       .arg(name, QDir::toNativeSeparators(outcome.movedTo));
        if (outcome.gone)
            out << outcome.goneText << '\n';
    }
    if (dryRun)
        out << QStringLiteral("（--dry-run: 何も変えていません）\n");
    return status;
}
