/*
 * Marks, clears and sets weekly rest days from the terminal. RestCommandBase::execute() does what
 * the three commands share: it refuses an empty item, finds the diary, takes its lock and then
 * calls the command's own change(). Each change() parses its value before writing through RestFile
 * and reports whether anything changed. An empty item stands for the whole diary all the way
 * through, which is why a failed lookup and an empty option have to be caught early.
 */
#include "cli/RestCommands.h"

#include "cli/DiaryLocation.h"
#include "store/Cp932.h"
#include "store/DiaryLock.h"
#include "store/DiaryStore.h"
#include "store/MenuFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

namespace {

// One name for the three constructors that add the option and for execute(), which reads it.
const QString Item = QStringLiteral("item");

QString usage(const QString& line)
{
    return QStringLiteral("使い方:\n  %1\n"
                          "--item を付けるとメニューの項目 ITEM の、付けないと日記全体の休みです。"
                          "\n日記のフォルダを省くと、作業フォルダに日記があればその日記、なければ"
                          "\nユーザーの日記フォルダの日記です。\n")
        .arg(line);
}

// These strings are set up when the program starts and are used by the constructors below, so a
// command must not be a static object of another source file: it could be built before them.
const QString DateHelp = QStringLiteral("日付 yyyy/mm/dd、または期間 yyyy/mm/dd..yyyy/mm/dd");
const QString Closing = QStringLiteral(
    "\n日記がポラリノで開かれている間は使えません。休みの日は連続記録を途切れさせず、\n"
    "連続の日数にも数えません（休みの日の記録は記録した日として数えます）。");

} // namespace

// ---- RestCommandBase -----------------------------------------------------------------------

RestCommandBase::RestCommandBase(QString name, QString description, QString usage)
    : TerminalCommand(std::move(name), std::move(description), std::move(usage))
{
}

QString RestCommandBase::whose(const QString& item)
{
    return item.isEmpty() ? QStringLiteral("（日記全体）") : QStringLiteral("（%1）").arg(item);
}

// Looks the item up in its normalized form and returns that form, which is what gets stored. An
// empty result means failure, with the reason already written to err, so callers must not take it
// for the whole diary.
QString RestCommandBase::menuItem(DiaryStore& store, const QString& given, QTextStream& err)
{
    const QString item = Cp932::normalizeLookAlikes(given);
    const ReadResult<QStringList> menu = store.menu().read();
    if (!menu.ok()) {
        err << menu.error << '\n';
        return QString();
    }
    if (!menu.value.contains(item)) {
        err << QStringLiteral("「%1」はメニューにありません。\n").arg(item);
        return QString();
    }
    return item;
}

bool RestCommandBase::readSpan(const QString& text, QDate& first, QDate& last, QTextStream& err)
{
    // In 2024/05/01..2024/05/03 the dots are at 10: left(10) is the first day and mid(12) the
    // last. Without dots the single date is both ends.
    const qsizetype dots = text.indexOf(QStringLiteral(".."));
    first = RestFile::parseDate(dots < 0 ? text : text.left(dots));
    last = dots < 0 ? first : RestFile::parseDate(text.mid(dots + 2));
    if (!first.isValid() || !last.isValid()) {
        err << QStringLiteral("polarino: 「%1」は日付（yyyy/mm/dd）でも期間"
                              "（yyyy/mm/dd..yyyy/mm/dd）でもありません。\n")
                   .arg(text);
        return false;
    }
    // Equal ends are allowed and make a span of one day.
    if (last < first) {
        err << QStringLiteral("polarino: 期間「%1」は終わりの日が始めの日より前です。\n").arg(text);
        return false;
    }
    return true;
}

int RestCommandBase::execute(const Parsed& line, const CommandContext& context) const
{
    QTextStream& err = context.err;
    // change() would read an empty item as the whole diary, so an empty --item must not get that
    // far.
    if (line.isSet(Item) && line.value(Item).isEmpty())
        return refuse(err, QStringLiteral("--item の項目が空です。"));
    // Index 1, because arguments[0] is the date or the weekdays.
    const QString folder = TerminalCommand::folder(line, 1, context);
    if (!DiaryLocation::holdsDiary(folder)) {
        err << QStringLiteral("「%1」に日記（データ.txt と メニュー.txt）がありません。\n")
                   .arg(QDir::toNativeSeparators(folder));
        return 1;
    }
    // The window shows and edits the rest days itself: a change here would pass it by.
    DiaryStore store(folder);
    // Held as a local until change() has returned, so a window cannot take the diary between
    // reading and writing.
    DiaryLock lock(store);
    if (lock.tryLock() == DiaryLock::Result::HeldElsewhere) {
        err << QStringLiteral("この日記はポラリノで開かれています。ポラリノを終了してから、もう一度"
                              "実行してください。\n");
        return 1;
    }
    return change(store, line.arguments[0], line.value(Item), context);
}

// ---- RestCommand ---------------------------------------------------------------------------

RestCommand::RestCommand()
    : RestCommandBase(
          QStringLiteral("rest"),
          QStringLiteral("日 DATE（または期間 DATE..DATE、休暇など）を、日記全体か項目 ITEM の\n"
                         "休みの日にします（ウィンドウを開かずに動きます。休み.txt に保存）。") +
              Closing,
          usage(QStringLiteral("polarino --rest 日付[..日付] [--item 項目] [日記のフォルダ]")))
{
    addArgument(QStringLiteral("DATE[..DATE]"), DateHelp);
    addDiaryFolder();
    addOption(
        {Item, QStringLiteral("メニューの項目 ITEM だけの休みにします。"), QStringLiteral("ITEM")});
}

int RestCommand::change(DiaryStore& store, const QString& value, const QString& given,
                        const CommandContext& context) const
{
    QDate first;
    QDate last;
    // The span and the item are both settled before anything is written, so a mistake in either
    // leaves the file untouched.
    if (!readSpan(value, first, last, context.err))
        return 1;
    const QString item = given.isEmpty() ? QString() : menuItem(store, given, context.err);
    // Empty is a failure only because an item was given; without one it means the whole diary.
    if (!given.isEmpty() && item.isEmpty())
        return 1;
    bool changed = false;
    const WriteStatus status = RestFile(store).mark(first, last, item, &changed);
    if (!status.ok()) {
        context.err << status.error << '\n';
        return 1;
    }
    // Days that rest already are no error: only the wording differs and the exit status is 0.
    context.out << (changed ? QStringLiteral("休みの日にしました: %1%2\n")
                            : QStringLiteral("もう休みの日です: %1%2\n"))
                       .arg(RestFile::spanText(first, last), whose(item));
    return 0;
}

// ---- RestClearCommand ----------------------------------------------------------------------

RestClearCommand::RestClearCommand()
    : RestCommandBase(
          QStringLiteral("rest-clear"),
          QStringLiteral(
              "日 DATE（または期間 DATE..DATE）の、日記全体か項目 ITEM の休みの日を\n"
              "取り消します（ウィンドウを開かずに動きます）。期間の途中を取り消すと、\n"
              "残りの日は休みのままです。毎週の休みは --rest-weekly なし で取り消します。") +
              Closing,
          usage(
              QStringLiteral("polarino --rest-clear 日付[..日付] [--item 項目] [日記のフォルダ]")))
{
    addArgument(QStringLiteral("DATE[..DATE]"), DateHelp);
    addDiaryFolder();
    addOption({Item, QStringLiteral("メニューの項目 ITEM の休みを取り消します。"),
               QStringLiteral("ITEM")});
}

int RestClearCommand::change(DiaryStore& store, const QString& value, const QString& given,
                             const CommandContext& context) const
{
    QDate first;
    QDate last;
    if (!readSpan(value, first, last, context.err))
        return 1;
    // Not looked up in the menu, unlike when marking: rest days of an item no longer on the menu
    // can still be cleared.
    const QString item = Cp932::normalizeLookAlikes(given);
    bool changed = false;
    const WriteStatus status = RestFile(store).clear(first, last, item, &changed);
    if (!status.ok()) {
        context.err << status.error << '\n';
        return 1;
    }
    QTextStream& out = context.out;
    out << (changed ? QStringLiteral("休みの日を取り消しました: %1%2\n")
                    : QStringLiteral("取り消す休みの日はありません: %1%2\n"))
               .arg(RestFile::spanText(first, last), whose(item));
    // Days that still rest by another line: the whole diary's, or every week's.
    const RestList rest = RestFile(store).read().value;
    // Seven days meet each weekday once, so a longer span needs no more: for
    // 2024/05/01..2024/12/31 the loop ends after 05/07. The break keeps the hint to one line.
    for (QDate day = first; day <= last && day < first.addDays(7); day = day.addDays(1)) {
        // Sunday is index 0 here too. For an item the whole diary's weekdays count as well as its
        // own.
        if (rest.weeklyOf(QString())[day.dayOfWeek() % 7] ||
            (!item.isEmpty() && rest.weeklyOf(item)[day.dayOfWeek() % 7])) {
            out << QStringLiteral("毎週の休みの曜日はそのままです（--rest-weekly で変えます）。\n");
            break;
        }
    }
    // Clearing for an item leaves the whole diary's spans alone, and they still cover it.
    if (!item.isEmpty())
        for (const RestSpan& span : rest.spans)
            if (span.item.isEmpty() && span.first <= last && first <= span.last) {
                out << QStringLiteral("日記全体の休みの日はそのままです（--item を付けずに"
                                      "取り消します）。\n");
                break;
            }
    return 0;
}

// ---- RestWeeklyCommand ---------------------------------------------------------------------

RestWeeklyCommand::RestWeeklyCommand()
    : RestCommandBase(
          QStringLiteral("rest-weekly"),
          QStringLiteral(
              "毎週の休みの曜日 DAYS を、日記全体か項目 ITEM に設定します（ウィンドウを\n"
              "開かずに動きます）。DAYS は 日月火水木金土 の字で「土,日」「土日」\n"
              "「土曜、日曜」のように書き、「なし」で毎週の休みをなくします。") +
              Closing,
          usage(QStringLiteral("polarino --rest-weekly 曜日 [--item 項目] [日記のフォルダ]")))
{
    addArgument(QStringLiteral("DAYS"), QStringLiteral("休みの曜日（土,日 など）、または なし"));
    addDiaryFolder();
    addOption({Item, QStringLiteral("メニューの項目 ITEM の毎週の休みにします。"),
               QStringLiteral("ITEM")});
}

bool RestWeeklyCommand::parseDays(const QString& text, WeekdaySet& days)
{
    // Compatibility normalization turns full-width commas and spaces into the plain ones, so the
    // pattern below need not list them.
    QString letters = text.normalized(QString::NormalizationForm_KC);
    // Has to be the whole text; it gives the empty set, which setWeekly() then stores as no weekly
    // rest.
    if (letters.trimmed() == QStringLiteral("なし")) {
        days = WeekdaySet{};
        return true;
    }
    // The longer 曜日 has to stand first: were 曜 tried before it, 土曜日 would shrink to 土日 and Sunday
    // would be added to Saturday. As it is, 「土曜、日曜」 becomes 土日.
    static const QRegularExpression apart(QStringLiteral("曜日|曜|[,、・\\s]"));
    letters.remove(apart);
    return RestFile::parseWeekdays(letters, days);
}

int RestWeeklyCommand::change(DiaryStore& store, const QString& value, const QString& given,
                              const CommandContext& context) const
{
    WeekdaySet days;
    // Parsed before the menu is read, so a mistyped weekday is told first and nothing is written.
    if (!parseDays(value, days)) {
        context.err << QStringLiteral("polarino: 「%1」は曜日ではありません。日月火水木金土 の字で"
                                      "「土,日」のように、またはなし と書いてください。\n")
                           .arg(value);
        return 1;
    }
    const QString item = given.isEmpty() ? QString() : menuItem(store, given, context.err);
    // As in RestCommand: an item that was given but not found must not turn into the whole diary.
    if (!given.isEmpty() && item.isEmpty())
        return 1;
    bool changed = false;
    const WriteStatus status = RestFile(store).setWeekly(item, days, nullptr, &changed);
    if (!status.ok()) {
        context.err << status.error << '\n';
        return 1;
    }
    // An empty set is shown by the same word the user types to clear the weekly rest.
    const QString named =
        days == WeekdaySet{} ? QStringLiteral("なし") : RestFile::weekdaysText(days);
    context.out << (changed ? QStringLiteral("毎週の休みを %1 にしました%2\n")
                            : QStringLiteral("毎週の休みはもう %1 です%2\n"))
                       .arg(named, whose(item));
    return 0;
}
