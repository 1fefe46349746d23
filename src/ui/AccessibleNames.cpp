#include "AccessibleNames.h"

#include "AccessibleFaces.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace AccessibleNames {
namespace {

struct Entry
{
    const char* object;
    const char* name;
    // The text field inside a combo box or a number box.
    const char* field = nullptr;
};

// Every control a user operates, by objectName. A button says what it does, in words that
// take in its caption (so that a user who says or hears the caption finds it); a box or a list
// says what it holds.
const Entry Table[] = {
    // The toolbar, in every view.
    {"cmdMain", "メイン"},
    {"cmdRentai", "全グラフ"},
    {"cmdTaijyu", "範囲指定"},
    {"cmdSyuukei", "集計表示"},
    {"cmdBunseki", "並び替え"},
    {"cmdCale", "カレンダー"},
    {"cmdMemo", "一言日記"},
    {"cmdSettei", "編集"},
    {"cmdHelp", "ヘルプ"},
    {"cmdOwari", "終了"},
    {"chkHelp", "ヘルプツアー"},

    // The daily view.
    {"msgDayTotal", "その日の項目別合計"},
    {"msgDayList", "その日の記録"},
    {"cmdDay", "グラフ：時系列データ"},
    {"cmdTotal", "グラフ：項目別合計"},
    {"cmdJikan", "グラフ：時間別合計"},
    {"mtvmain", "日付を選ぶカレンダー"},
    {"qt_calendar_calendarview", "日付の一覧"},
    {"calendarPreviousMonth", "前の月"},
    {"calendarNextMonth", "次の月"},
    {"calendarYear", "年を選ぶ"},
    {"calendarYearBox", "年", "年の入力欄"},
    {"calendarMonth", "月を選ぶ"},
    {"lstAct", "メニュー"},
    {"txtTaiInp", "回数"},
    {"cmdDn", "回数を1減らす"},
    {"cmdUp", "回数を1増やす"},
    {"cmdTaiHozon", "保存"},

    // 全グラフ.
    {"msgDayTotal2", "全記録の項目別合計"},
    {"msgDayList2", "全記録の一覧"},
    {"cmdDay2", "グラフ：時系列データ"},
    {"cmdTotal2", "グラフ：項目別トータル回数"},
    {"cmdJikan2", "グラフ：時間別トータル回数"},
    {"cmdHigoto", "グラフ：日別推移（セット数）"},
    {"cmdHigoto2", "グラフ：日別推移（合計）"},
    {"cmdHigoto3", "グラフ：日別推移（平均）"},

    // 範囲指定.
    {"msgBunseki2", "条件に合う記録の項目別合計"},
    {"msgBunseki", "条件に合う記録の一覧"},
    {"cmdDay3", "グラフ：時系列"},
    {"cmdTotal3", "グラフ：項目別"},
    {"cmdJikan3", "グラフ：時間別"},
    {"cmdAllact", "項目：全部"},
    {"lstAct2", "指定する項目"},
    {"txtKey", "項目または語句"},
    {"cmdKensaku", "語句で検索"},
    {"cmdAllWeek", "曜日：全部"},
    {"cmdWeek(0)", "日曜日"},
    {"cmdWeek(1)", "月曜日"},
    {"cmdWeek(2)", "火曜日"},
    {"cmdWeek(3)", "水曜日"},
    {"cmdWeek(4)", "木曜日"},
    {"cmdWeek(5)", "金曜日"},
    {"cmdWeek(6)", "土曜日"},
    {"cmdAllDay", "期間：全部"},
    {"cmdKikan1", "期間：前日"},
    {"cmdKikan8", "期間：３日"},
    {"cmdKikan2", "期間：１週間"},
    {"cmdKikan3", "期間：２週間"},
    {"cmdKikan4", "期間：１ヶ月"},
    {"cmdKikan5", "期間：３ヶ月"},
    {"cmdKikan6", "期間：半年"},
    {"cmdKikan7", "期間：１年"},
    {"cmdKikanF", "期間：任意"},
    {"cboStdate", "期間の始めの日付", "期間の始めの日付の入力欄"},
    {"cboEddate", "期間の終わりの日付", "期間の終わりの日付の入力欄"},

    // 集計表示.
    {"optList2(0)", "集計：回数（トータル数）"},
    {"optList2(1)", "集計：件数（セット数）"},
    {"optList2(2)", "集計：回数と件数"},
    {"msgKakei1", "月ごとの集計"},
    {"msgKakei2", "日ごとの集計"},

    // 並び替え.
    {"msgIchiran", "並び替えた記録の一覧"},
    {"cmdSort1", "回（日付）の順に並び替え"},
    {"cmdSort2", "項目の順に並び替え"},
    {"cmdSort3", "回数の順に並び替え"},
    {"cmdSort4", "一言日記の順に並び替え"},

    // カレンダー.
    {"msgCale", "月ごとの日別の実施数"},
    {"msgCale_w", "週ごとの曜日別の実施数"},

    // 一言日記.
    {"txtMemo", "一言日記の入力欄"},
    {"cmdMemoHozon", "一言日記保存"},
    {"msgMemoList", "一言日記の一覧"},
    {"cmdKizukiHozon", "メモ保存"},
    {"txtKizuki", "メモ"},

    // 編集.
    {"msgHenList", "編集する記録の一覧"},
    {"txtJikan", "時間"},
    {"txtKaisu", "回数"},
    {"cmdHenkou", "記録を変更"},
    {"cmdRowDel", "記録を削除"},
    {"lstKoumoku", "メニューの項目"},
    {"txtChg", "項目の新しい名前"},
    {"cmdChg", "状況コメントを入れ替える"},
    {"cmdNew2", "項目を追加"},
    {"cmdSort", "並び替えを保存"},
    {"cmdDel", "項目を削除"},
    {"cmdDel2", "項目を全削除"},
    {"txtPriData", "名前"},
    {"txtSincyou", "テーマ"},
    {"txtMokuTai", "０回時のコメント"},
    {"cmdNew1", "新規スタート"},
    {"cmdPHozon1", "データ変更"},

    // 連続記録と目標.
    {"msgStreaks", "連続記録と目標の一覧"},
    {"txtGoal", "目標"},
    {"cmdStreaksClose", "閉じる"},
    {"tabStreaks", "連続記録の詳しい表示"},
    {"cboYearItem", "一年の記録の項目"},
    {"cmdYearPrev", "前の年"},
    {"cmdYearNext", "次の年"},
    {"picYear", "一年の記録"},
    {"msgGoalWeeks", "週の目標の記録の一覧"},
    {"cboRestItem", "休みの対象"},
    {"dtpRestFirst", "休みの始まりの日", "休みの始まりの日の入力欄"},
    {"dtpRestLast", "休みの終わりの日", "休みの終わりの日の入力欄"},
    {"cmdRestMark", "休みにする"},
    {"cmdRestClear", "休みを取り消す"},
    {"lstRestSpans", "休みの期間"},
    {"chkRestDay(0)", "毎週日曜日の休み"},
    {"chkRestDay(1)", "毎週月曜日の休み"},
    {"chkRestDay(2)", "毎週火曜日の休み"},
    {"chkRestDay(3)", "毎週水曜日の休み"},
    {"chkRestDay(4)", "毎週木曜日の休み"},
    {"chkRestDay(5)", "毎週金曜日の休み"},
    {"chkRestDay(6)", "毎週土曜日の休み"},
    {"cmdRestWeekly", "毎週の休みを保存"},

    // メインのウィンドウの状態行.
    {"lblRunStatus", "連続記録"},

    // リマインダー.
    {"chkRemindOn", "毎日のリマインダーを使う"},
    {"tmeRemindTime", "時刻", "時刻の入力欄"},
    {"chkRemindDay(0)", "日曜日"},
    {"chkRemindDay(1)", "月曜日"},
    {"chkRemindDay(2)", "火曜日"},
    {"chkRemindDay(3)", "水曜日"},
    {"chkRemindDay(4)", "木曜日"},
    {"chkRemindDay(5)", "金曜日"},
    {"chkRemindDay(6)", "土曜日"},
    {"chkRemindWhen(0)", "今日まだ何も保存していないとき"},
    {"chkRemindWhen(1)", "今日の目標が残っているとき"},
    {"chkRemindWhen(2)", "連続記録が今日で途切れそうなとき"},
    {"cmdRemindAutostart", "ログインしたら確認を始める"},
    {"cmdRemindSave", "保存"},
    {"cmdRemindClose", "閉じる"},

    // バックアップから戻す.
    {"lstBackups", "バックアップの一覧"},
    {"lstMissing", "バックアップにだけあるもの"},
    {"lstAdded", "今のファイルにだけあるもの"},
    {"cmdPutBack", "選んだものを戻す"},
    {"cmdReplace", "ファイル全体を置き換える"},
    {"cmdRestoreClose", "閉じる"},

    // The merge of a conflict copy.
    {"lstMerge", "取り込むものの一覧"},
    {"cmdMergeAll", "すべて選ぶ"},
    {"cmdMergeNone", "すべて外す"},
    {"cmdMergeTake", "取り込む"},
    {"cmdMergeCancel", "キャンセル"},
};

const Entry* entryOf(const QString& objectName)
{
    static const QHash<QString, const Entry*> byName = [] {
        QHash<QString, const Entry*> names;
        for (const Entry& e : Table)
            names.insert(QString::fromLatin1(e.object), &e);
        return names;
    }();
    return byName.value(objectName, nullptr);
}

bool insideItemView(const QWidget* w)
{
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

} // namespace

bool isOperable(const QWidget* w)
{
    // A window is named by its title, the help's text window too.
    if (w->isWindow())
        return false;
    const QWidget* parent = w->parentWidget();
    // The text field of a box, named with the box.
    if (qobject_cast<const QLineEdit*>(w) &&
        (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent)))
        return false;
    // A list's own parts: its headers, its corner button, the columns a grid keeps in place,
    // a combo box's drop-down.
    if (qobject_cast<const QHeaderView*>(w))
        return false;
    if (qobject_cast<const QAbstractButton*>(w) && qobject_cast<const QAbstractItemView*>(parent))
        return false;
    if (qobject_cast<const QAbstractItemView*>(w) && insideItemView(w))
        return false;
    if (qobject_cast<const QAbstractItemView*>(w) &&
        (qobject_cast<const QComboBox*>(parent) ||
         (parent && qobject_cast<const QComboBox*>(parent->parent()))))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QCalendarWidget*>(w);
}

namespace {

QLineEdit* fieldOf(QWidget* w)
{
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    if (qobject_cast<QAbstractSpinBox*>(w))
        return w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    return nullptr;
}

} // namespace

QList<QWidget*> operable(QWidget* root)
{
    QList<QWidget*> found;
    if (isOperable(root))
        found.append(root);
    for (QWidget* w : root->findChildren<QWidget*>())
        if (isOperable(w))
            found.append(w);
    return found;
}

QString of(const QString& objectName)
{
    const Entry* e = entryOf(objectName);
    return e ? QString::fromUtf8(e->name) : QString();
}

void apply(QWidget* root)
{
    AccessibleFaces::install();
    QList<QWidget*> all = root->findChildren<QWidget*>();
    all.prepend(root);
    for (QWidget* w : all) {
        const Entry* e = entryOf(w->objectName());
        if (!e)
            continue;
        w->setAccessibleName(QString::fromUtf8(e->name));
        if (QLineEdit* field = fieldOf(w); field && e->field)
            field->setAccessibleName(QString::fromUtf8(e->field));
    }
}

} // namespace AccessibleNames
