/*
 * Checks one record given on the command line and saves it in one of two ways. The count, date,
 * time and text are checked before the diary's menu is read, and the item is then looked up in
 * that menu. A complete record is offered first to a window that has the diary open; only when
 * none takes it does the command lock the diary and write the menu and the record itself. That
 * order keeps a refused record from leaving a new menu item behind.
 */
#include "cli/AddCommand.h"

#include "cli/DiaryLocation.h"
#include "document/Clock.h"
#include "document/RecordHandOver.h"
#include "store/Cp932.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/MenuFile.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"
#include "store/RecordWriter.h"
#include "store/RestFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// Used twice: the constructor declares the options under these names and execute looks them up by
// them.
const QString DateOption = QStringLiteral("date");
const QString TimeOption = QStringLiteral("time");
const QString NoteOption = QStringLiteral("note");
const QString NewItem = QStringLiteral("new-item");

QString usage()
{
    return QStringLiteral(
        "使い方:\n"
        "  polarino --add 項目 回数 [--date yyyy/mm/dd] [--time HH:MM:SS] [--note 一言]\n"
        "                [--new-item] [日記のフォルダ]\n"
        "日付と時刻を省くと今日と今の時刻です。メニューにない項目は --new-item を付けると\n"
        "メニューに加えて保存します。日記のフォルダを省くと、作業フォルダに日記があれば\n"
        "その日記、なければユーザーの日記フォルダの日記です。\n");
}

// Full-width digits, signs and the full-width full stop typed through an input method are
// read as the plain ones, as the count box reads them.
QString plainNumberText(const QString& text)
{
    // Dates and times pass through here as well: "７：０５：０９" becomes "7:05:09" before the pattern
    // sees it.
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

// The count, or the reason it is none.
QString readCount(const QString& text, float& count)
{
    // The messages quote the text as it was typed, not its normalized form.
    if (!Numbers::parseCount(plainNumberText(text), count))
        return QStringLiteral("回数「%1」は数ではありません。").arg(text);
    // Written as "not above zero" rather than "at most zero" so that a NaN would be refused too.
    if (!(count > 0.0f))
        return QStringLiteral("回数「%1」は 0 以下です。0 より大きい数にしてください。").arg(text);
    return QString();
}

// "07:05:09" (the hour also with one digit) as the record's time, or empty.
QString timeText(const QString& text)
{
    // The pattern fixes only the number of digits: 25:00:00 matches and is turned away by
    // QTime::isValid. "7:05:09" passes both and comes out as "07:05:09".
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = form.match(plainNumberText(text));
    if (!m.hasMatch())
        return QString();
    const QTime time(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : QString();
}

QString recordText(const DiaryRecord& r)
{
    // One arg call with all four strings fills the markers in a single pass, so an item that
    // itself contains "%4" is shown as it is.
    QString text =
        QStringLiteral("%1 %2 %3 %4").arg(r.date, r.time, r.item, Numbers::formatCount(r.count));
    if (!r.note.isEmpty())
        text += QStringLiteral("「%1」").arg(r.note);
    return text;
}

} // namespace

AddCommand::AddCommand(const Clock& clock)
    : TerminalCommand(
          QStringLiteral("add"),
          QStringLiteral(
              "記録を 1 件、ウィンドウの保存と同じように日記に保存します（日付の順に、その日\n"
              "最初の保存の前にバックアップ）。ウィンドウを開かずに動き、日記がポラリノで\n"
              "開かれている間も使えます（ウィンドウはすぐに表示し直します）。回数・日付・\n"
              "時刻・文字が記録にできないときは、理由を表示して何も保存しません（終了\n"
              "ステータス 1）。"),
          usage()),
      m_clock(clock)
{
    // The order is part of the contract with execute, which reads the item as arguments[0], the
    // count as arguments[1] and the folder from position 2. An argument added in between must
    // shift those numbers too.
    addArgument(QStringLiteral("ITEM"), QStringLiteral("メニューの項目"));
    addArgument(QStringLiteral("COUNT"), QStringLiteral("回数（0 より大きい数、20、1.5 など）"));
    addDiaryFolder();
    addOption(
        {DateOption, QStringLiteral("記録の日付（省くと今日）。"), QStringLiteral("yyyy/mm/dd")});
    addOption(
        {TimeOption, QStringLiteral("記録の時刻（省くと今の時刻）。"), QStringLiteral("HH:MM:SS")});
    addOption({NoteOption, QStringLiteral("記録の一言日記。"), QStringLiteral("TEXT")});
    addOption({NewItem, QStringLiteral("メニューにない項目をメニューの最後に加えて保存します。")});
    takeNegativeNumbers(); // "-5" is a count, refused as one
}

// Returns 0 once the record is saved and 1 on every refusal. Reasons go to err, while out gets
// only what was really done, so the menu line can appear there even when the record then fails.
int AddCommand::execute(const Parsed& line, const CommandContext& context) const
{
    QTextStream& out = context.out;
    QTextStream& err = context.err;
    const QString folder = TerminalCommand::folder(line, 2, context);
    if (!DiaryLocation::holdsDiary(folder)) {
        err << QStringLiteral("「%1」に日記（データ.txt と メニュー.txt）がありません。\n")
                   .arg(QDir::toNativeSeparators(folder));
        return 1;
    }

    DiaryRecord record;
    // What the files will hold: the look-alikes typed on this platform in their CP932 forms.
    record.item = Cp932::normalizeLookAlikes(line.arguments[0]);
    record.note = Cp932::normalizeLookAlikes(line.value(NoteOption));
    // An empty reason means success, and record.count has been filled in by then.
    if (const QString reason = readCount(line.arguments[1], record.count); !reason.isEmpty()) {
        err << QStringLiteral("polarino: ") << reason << QStringLiteral("何も保存していません。\n");
        return 1;
    }
    if (line.isSet(DateOption)) {
        const QDate date = RestFile::parseDate(plainNumberText(line.value(DateOption)));
        if (!date.isValid()) {
            err << QStringLiteral("polarino: 日付「%1」は yyyy/mm/dd の日付ではありません。"
                                  "何も保存していません。\n")
                       .arg(line.value(DateOption));
            return 1;
        }
        // The date is written anew from the parsed value, by the same function as today's date
        // below, so the form typed never reaches the record.
        record.date = RestFile::dateText(date);
    } else {
        record.date = RestFile::dateText(m_clock.today());
    }
    if (line.isSet(TimeOption)) {
        record.time = timeText(line.value(TimeOption));
        // Empty text is how timeText reports a time it cannot read; it must not reach the record.
        if (record.time.isEmpty()) {
            err << QStringLiteral("polarino: 時刻「%1」は HH:MM:SS の時刻ではありません。"
                                  "何も保存していません。\n")
                       .arg(line.value(TimeOption));
            return 1;
        }
    } else {
        record.time = m_clock.now().toString(QStringLiteral("HH:mm:ss"));
    }
    // The writer's own refusals (a character a field cannot hold, a count beyond any), told
    // before the menu or the records are touched.
    QByteArray probe;
    // Only the status matters here; the bytes in probe are dropped and the record is handed on as
    // it stands. Moved after the menu's append, a refusal would leave a new item without its
    // record.
    if (const WriteStatus refused = RecordWriter::line(record, probe); !refused.ok()) {
        err << refused.error << QStringLiteral("\n何も保存していません。\n");
        return 1;
    }

    DiaryStore store(folder);
    // The lambda holds this command's address, which is fine while the store is local to execute
    // and ends before the command does.
    store.setClock([this] { return QDateTime(m_clock.today(), m_clock.now()); });
    const ReadResult<QStringList> menu = store.menu().read();
    if (!menu.ok()) {
        err << menu.error << QStringLiteral("\n何も保存していません。\n");
        return 1;
    }
    // The lookup uses the normalized item, so a look-alike spelling finds the menu's own. With
    // --new-item and an item already on the menu, added stays false and nothing is appended.
    const bool added = !menu.value.contains(record.item);
    if (added && !line.isSet(NewItem)) {
        err << QStringLiteral("「%1」はメニューにありません。メニューに加えて保存するときは "
                              "--new-item を付けてください。何も保存していません。\n")
                   .arg(record.item);
        return 1;
    }
    // A window open on the diary saves it itself, as its own save: shown at once, one step of
    // its undo history.
    if (const auto handed = RecordHandOver::send(folder, record, added)) {
        // An answer from the window is final, even a failed one: the direct write below is reached
        // only when there was no answer at all, so a record is not tried twice.
        if (!handed->saved) {
            err << handed->error << QStringLiteral("\n何も保存していません。\n");
            return 1;
        }
        // Follows the window's answer, not added: the window tells whether it put the item on the
        // menu itself.
        if (handed->menuAdded)
            out << QStringLiteral("メニューに「%1」を加えました。\n").arg(record.item);
        out << QStringLiteral("保存しました: %1\n").arg(recordText(record));
        return 0;
    }
    // No window took it: the diary is this command's while it writes, as for the other commands.
    DiaryLock lock(store, QStringLiteral("--add"));
    // Only HeldElsewhere ends the command; any other result goes on to the writes.
    if (lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << lock.busyText(QStringLiteral("ウィンドウでも記録できます"))
            << QStringLiteral("\n何も保存していません。\n");
        return 1;
    }
    // The menu comes first, so a failed append stops before the record. The reverse can happen
    // too: if the record fails after it, the item stays on the menu, which is why that last
    // message speaks of the record alone.
    if (added) {
        store.setCurrentAction(QStringLiteral("項目の追加 ") + record.item);
        if (const WriteStatus status = store.menu().append(record.item); !status.ok()) {
            err << status.error << QStringLiteral("\n何も保存していません。\n");
            return 1;
        }
        out << QStringLiteral("メニューに「%1」を加えました。\n").arg(record.item);
    }
    // Replaces the action text set for the menu, so the record's save goes under its own
    // description.
    store.setCurrentAction(
        QStringLiteral("記録の保存 %1 %2").arg(record.item, Numbers::formatCount(record.count)));
    const WriteStatus status = store.records().add(record);
    if (!status.ok()) {
        err << status.error << QStringLiteral("\n記録は保存されていません。\n");
        return 1;
    }
    out << QStringLiteral("保存しました: %1\n").arg(recordText(record));
    return 0;
}
