#include "views/filter/FilterView.h"

#include "calc/ChartRows.h"
#include "calc/HourTotals.h"
#include "calc/RecordTexts.h"
#include "calc/SharedText.h"
#include "calc/TextMemo.h"
#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "ui/BoxFit.h"
#include "ui/Chart.h"
#include "ui/ColourLabel.h"
#include "ui/FocusMark.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/KeyPaths.h"
#include "ui/LayoutFont.h"
#include "ui/ListTips.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStringListModel>
#include <initializer_list>
#include <utility>
#include <vector>

using FilterSelection::Pass;

namespace {

// The active choice of a condition group, and the active chart mode.
const QColor ConditionMark(255, 255, 192);
const QColor ChartMark(192, 255, 255);
const QColor BoxBack(255, 255, 240);
const QColor White(255, 255, 255);

// The record list scrolls to its end from this many rows on, header included.
constexpr int ScrollFromRows = 12;

// The columns of the item totals, in twips, and the room a total needs beside its digits, in
// pixels (the grid's text margins and a little air).
constexpr int ItemNamesWidth = 1900;
constexpr int TotalsWidth = 690;
constexpr int TotalMargin = 10;

void setBoxBack(QWidget* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, BoxBack);
    // Black on the light box also where the desktop's text is light.
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    box->setPalette(palette);
}

} // namespace

struct FilterView::Listed
{
    explicit Listed(QVector<DiaryRecord> read) : records(std::move(read)) {}

    // Every record of the read, shared with the read and never written, and for each listed
    // one its place there and its count's value for the chart.
    const QVector<DiaryRecord> records;
    std::vector<int> index;
    QVector<double> values;
    // A diary has few distinct counts: each text is written once and shared.
    RecordTexts texts;

    QString text(int row, int col)
    {
        const DiaryRecord& r = records.at(index[size_t(row - 1)]);
        switch (col) {
        case 0:
            return QString::number(row);
        case 1:
            return r.date;
        case 2:
            return r.time;
        case 3:
            return FilterSelection::weekdayName(FilterSelection::weekdayOf(r.date));
        case 4:
            return r.item;
        case 5:
            return texts.count(r.count);
        default:
            return QString();
        }
    }
};

FilterView::FilterView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraTaijyu(frame), m_diary(diary)
{
    buildControls();
    connect(&m_diary.session(), &Session::menuChanged, this, &FilterView::fillMenu);
}

FilterView::~FilterView() = default;

void FilterView::buildControls()
{
    using Twips::place;

    msgBunseki2 = new Grid(1, 0, fraTaijyu);
    place(msgBunseki2, "msgBunseki2", 150, 225, 2955, 2250);
    msgBunseki = new Grid(1, 1, fraTaijyu);
    place(msgBunseki, "msgBunseki", 3150, 225, 5910, 2730);

    struct ChartButton
    {
        GraphicalButton* FilterView::*member;
        const char* name;
        const char* caption;
        int x;
        void (FilterView::*handler)();
    };
    static const ChartButton chartButtons[] = {
        {&FilterView::cmdDay3, "cmdDay3", "時系列", 150, &FilterView::cmdDay3_Click},
        {&FilterView::cmdTotal3, "cmdTotal3", "項目別", 1125, &FilterView::cmdTotal3_Click},
        {&FilterView::cmdJikan3, "cmdJikan3", "時間別", 2100, &FilterView::cmdJikan3_Click},
    };
    for (const ChartButton& b : chartButtons) {
        auto* button = new GraphicalButton(fraTaijyu);
        place(button, b.name, b.x, 2600, 990, 390);
        button->setText(QString::fromUtf8(b.caption));
        connect(button, &QAbstractButton::clicked, this, b.handler);
        this->*(b.member) = button;
    }

    mcrBunseki = new Chart(fraTaijyu);
    place(mcrBunseki, "mcrBunseki", 150, 3045, 8895, 4395);
    mcrBunseki2 = new Chart(fraTaijyu);
    place(mcrBunseki2, "mcrBunseki2", 150, 3045, 8895, 4395);

    auto heading = [this](int index, const char* text, const QColor& back, int y) {
        auto* label = new ColourLabel(fraTaijyu);
        const QByteArray name = QByteArray("Label7(") + QByteArray::number(index) + ")";
        place(label, name.constData(), 9150, y, 1575, 390);
        label->setText(QString::fromUtf8(text));
        label->setBack(back);
        label->setFore(White);
        label->setSingleBorder(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(LayoutFont::proportional(14.25));
        Label7[index] = label;
    };
    auto button = [this](const char* name, const char* caption, int x, int y, int width, int height,
                         double points) {
        auto* b = new GraphicalButton(fraTaijyu);
        place(b, name, x, y, width, height);
        b->setText(QString::fromUtf8(caption));
        b->setFont(LayoutFont::proportional(points));
        return b;
    };

    // Item.
    heading(0, "項目指定", QColor(192, 0, 0), 225);
    cmdAllact = button("cmdAllact", "全部", 10800, 225, 765, 390, 12);
    lstAct2 = new QListWidget(fraTaijyu);
    place(lstAct2, "lstAct2", 9150, 675, 2415, 2460);
    lstAct2->setFont(LayoutFont::proportional(12));
    setBoxBack(lstAct2);
    ListTips::showCutEntries(lstAct2);
    FocusMark::onList(lstAct2);
    txtKey = new QLineEdit(fraTaijyu);
    place(txtKey, "txtKey", 9150, 3150, 2415, 330);
    txtKey->setFont(LayoutFont::proportional(12));
    txtKey->setTextMargins(0, 0, 0, 0);
    setBoxBack(txtKey);

    // Weekday.
    heading(2, "曜日指定", QColor(192, 192, 0), 3600);
    cmdAllWeek = button("cmdAllWeek", "全部", 10800, 3600, 765, 390, 12);
    const char* weekdays[] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int i = 0; i < 7; ++i) {
        const QByteArray name = QByteArray("cmdWeek(") + QByteArray::number(i) + ")";
        cmdWeek[i] = button(name.constData(), weekdays[i], 9150 + 345 * i, 4050, i < 6 ? 360 : 350,
                            390, 11.25);
        connect(cmdWeek[i], &QAbstractButton::clicked, this, [this, i] { cmdWeek_Click(i); });
    }

    // Period.
    heading(1, "期間指定", QColor(0, 0, 192), 4575);
    cmdAllDay = button("cmdAllDay", "全部", 10800, 4575, 765, 390, 12);
    struct PeriodButton
    {
        Period period;
        const char* name;
        const char* caption;
        int x;
        int y;
    };
    static const PeriodButton periods[] = {
        {Period::Kikan1, "cmdKikan1", "前日", 9150, 5025},
        {Period::Kikan8, "cmdKikan8", "３日", 10350, 5025},
        {Period::Kikan2, "cmdKikan2", "１週間", 9150, 5400},
        {Period::Kikan3, "cmdKikan3", "２週間", 10350, 5400},
        {Period::Kikan4, "cmdKikan4", "１ヶ月", 9150, 5775},
        {Period::Kikan5, "cmdKikan5", "３ヶ月", 10350, 5775},
        {Period::Kikan6, "cmdKikan6", "半年", 9150, 6150},
        {Period::Kikan7, "cmdKikan7", "１年", 10350, 6150},
    };
    for (const PeriodButton& p : periods) {
        GraphicalButton* b = button(p.name, p.caption, p.x, p.y, 1215, 390, 12);
        cmdKikan[int(p.period) - int(Period::Kikan1)] = b;
        const Period period = p.period;
        connect(b, &QAbstractButton::clicked, this, [this, period] { cmdKikan_Click(period); });
    }

    // Both boxes offer the same date list; what the user types stays as typed.
    m_dates = new QStringListModel(this);
    auto dateBox = [this](const char* name, int x, int y) {
        auto* box = new QComboBox(fraTaijyu);
        place(box, name, x, y, 1590, 345);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        box->setModel(m_dates);
        box->setMaxVisibleItems(20);
        box->setFont(LayoutFont::proportional(11.25));
        setBoxBack(box);
        setBoxBack(box->lineEdit());
        // The drop-down button keeps its size on a window scaled down: the date shows whole
        // in a smaller size where the rest of the box is too narrow for it.
        BoxFit::keepTextWhole(box->lineEdit());
        return box;
    };
    cboStdate = dateBox("cboStdate", 9150, 6600);
    cmdKikanF = button("cmdKikanF", "任意", 10800, 6600, 765, 360, 11.25);
    Label4 = new QLabel(fraTaijyu);
    place(Label4, "Label4", 9525, 7050, 390, 315);
    Label4->setText(QStringLiteral("～"));
    Label4->setFont(LayoutFont::proportional(14.25));
    cboEddate = dateBox("cboEddate", 9975, 7005);

    // Below the visible part of the frame.
    cmdKensaku = button("cmdKensaku", "検索", 8850, 8325, 915, 315, 9);

    connect(cmdAllact, &QAbstractButton::clicked, this, &FilterView::cmdAllact_Click);
    // A pick by the mouse, or by Enter or Space on the entry the arrow keys highlighted.
    connect(lstAct2, &QListWidget::itemClicked, this, [this] { lstAct2_Click(); });
    KeyPaths::pickOnEnter(lstAct2, [this] { lstAct2_Click(); });
    txtKey->installEventFilter(this);
    connect(txtKey, &QLineEdit::returnPressed, this, &FilterView::txtKey_KeyPress_Enter);
    connect(cmdKensaku, &QAbstractButton::clicked, this, &FilterView::cmdKensaku_Click);
    connect(cmdAllWeek, &QAbstractButton::clicked, this, &FilterView::cmdAllWeek_Click);
    connect(cmdAllDay, &QAbstractButton::clicked, this, &FilterView::cmdAllDay_Click);
    connect(cmdKikanF, &QAbstractButton::clicked, this, &FilterView::cmdKikanF_Click);

    // When the window opens the time series is the chart shown.
    setChartMode(ChartMode::Records);
    mcrBunseki2->hide();
}

void FilterView::left()
{
    // The listed records are let go (every opening lists them anew): while a hidden view held
    // them, the next save's read would copy the whole list. So are the values of the record
    // chart, one a listed record, when it is the chart shown: the next opening draws it anew.
    msgBunseki->setRows(1);
    m_listed.reset();
    if (m_chartMode == ChartMode::Records)
        mcrBunseki->setRowCount(0);
}

bool FilterView::eventFilter(QObject* watched, QEvent* event)
{
    // txtKey_GotFocus: the user moving into the box empties it. The focus coming back with
    // the window (after a message box or another program) or after a pass moves nothing.
    if (watched == txtKey && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (!m_restoringFocus && reason != Qt::ActiveWindowFocusReason &&
            reason != Qt::PopupFocusReason)
            txtKey_GotFocus();
    }
    return View::eventFilter(watched, event);
}

void FilterView::fillMenu()
{
    const QSignalBlocker quiet(lstAct2);
    lstAct2->clear();
    lstAct2->addItems(m_diary.session().menuItems);
}

QString FilterView::helpText() const
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral(
               "これまで入力してきたデータを「項目」「曜日」「期間」指定で表示できます。") +
           br + br +
           QStringLiteral("「項目」をリストから選択すると、その「項目」のみのデータになります。") +
           br +
           QStringLiteral("　※状況欄に直接任意の語句を入力することができます。（入力後Enter）") +
           br + br +
           QStringLiteral("各種曜日ボタンで選択すると指定した曜日でのデータになります。") + br +
           br + QStringLiteral("「期間」をボタンで選択すると指定した期間でのデータになります。") +
           br + QStringLiteral("　※期間のコンボリストで任意に指定することも可能です。") + br + br +
           QStringLiteral("時系列、項目別、時間別でグラフ表示することもできます。") + br;
}

int FilterView::periodDays(Period period)
{
    switch (period) {
    case Period::Kikan1:
        return 1;
    case Period::Kikan8:
        return 2;
    case Period::Kikan2:
        return 7;
    case Period::Kikan3:
        return 14;
    case Period::Kikan4:
        return 30;
    case Period::Kikan5:
        return 90;
    case Period::Kikan6:
        return 180;
    case Period::Kikan7:
        return 365;
    default:
        return 0;
    }
}

QString FilterView::todayText() const
{
    return m_diary.clock().today().toString(QStringLiteral("yyyy/MM/dd"));
}

// ---- Opening and the passes ----

void FilterView::rebuild()
{
    // The frames are hidden while the view is rebuilt: what the file has to tell waits until
    // the view is on screen again.
    m_diary.notifier().holdMessages();
    DSP_TAIJYU();
    txtKey->setText(QString());
    lstAct2->setCurrentItem(nullptr);
    lstAct2->clearSelection();
    markWeekdayGroup(-1);
    CLR_KIKAN();
    markPeriodGroup(Period::All);
    markItemGroup(true);
    markWeekdayGroup(FilterSelection::AnyWeekday);
    WeekdayFilter = FilterSelection::AnyWeekday;
    QMetaObject::invokeMethod(
        this, [this] { m_diary.notifier().releaseMessages(); }, Qt::QueuedConnection);
}

void FilterView::INIT_BUNSEKI()
{
    layOutColumns(*msgBunseki, 10,
                  {{"", 600, Grid::Align::Right},
                   {"日付", 1200, Grid::Align::Centre},
                   {"時間", 900, Grid::Align::Centre},
                   {"曜", 365, Grid::Align::Centre},
                   {"項目", 2000, Grid::Align::Left},
                   {"回", 500, Grid::Align::Right}});
    layOutColumns(
        *msgBunseki2, 10,
        {{"項目", ItemNamesWidth, Grid::Align::Left}, {"合計", TotalsWidth, Grid::Align::Right}});
}

FilterSelection::Conditions FilterView::conditions() const
{
    FilterSelection::Conditions c;
    c.word = txtKey->text();
    c.weekday = WeekdayFilter;
    c.first = cboStdate->currentText();
    c.last = cboEddate->currentText();
    return c;
}

void FilterView::DSP_TAIJYU()
{
    runPass(Pass::All);
}

void FilterView::SEL_TAIJYU()
{
    switch (FilterSelection::choose(conditions())) {
    case Pass::Word:
        SEL_KEY();
        break;
    case Pass::Weekday:
        SEL_WEEK();
        break;
    case Pass::WordWeekday:
        SEL_KEYWEEK();
        break;
    default:
        SEL_KIKAN();
        break;
    }
}

void FilterView::SEL_KIKAN()
{
    runPass(Pass::Period);
}

void FilterView::SEL_KEY()
{
    runPass(Pass::Word);
}

void FilterView::SEL_WEEK()
{
    runPass(Pass::Weekday);
}

void FilterView::SEL_KEYWEEK()
{
    runPass(Pass::WordWeekday);
}

bool FilterView::readTypedPeriod()
{
    // A text the view put into a box (a button's period, a date of the list) stays as it is;
    // one typed by hand is read as a date and shown as the view writes dates.
    QStringList unreadable;
    for (int i = 0; i < 2; ++i) {
        QComboBox* box = i == 0 ? cboStdate : cboEddate;
        const QString text = box->currentText();
        if (text.isEmpty() || text == m_boxTexts[i] || m_dates->stringList().contains(text))
            continue;
        if (const std::optional<QString> date = FilterSelection::typedDate(text))
            setBoxText(box, *date);
        else
            unreadable.append(QStringLiteral("「") + text + QStringLiteral("」"));
    }
    if (unreadable.isEmpty())
        return true;
    m_diary.notifier().tell(
        true, QStringLiteral("期間指定確認"),
        QStringLiteral("期間の%1は日付として読めません。\r\n"
                       "日付は 2008/03/01 のように 年/月/日 で入力してください。")
            .arg(unreadable.join(QStringLiteral("、"))));
    return false;
}

void FilterView::runPass(Pass pass)
{
    const bool periodRead = pass == Pass::All || readTypedPeriod();
    FilterSelection::Conditions c = conditions();
    c.periodUnreadable = !periodRead;
    m_items = ItemTallies(m_diary.session().menuItems);
    // The list of the last pass lets go of its records before the file is read: a read that
    // finds the file changed then updates its records in place instead of copying them.
    m_listed.reset();
    INIT_BUNSEKI();
    mcrBunseki->setSeriesCount(1);
    mcrBunseki->setCurrentSeries(1);

    auto listed = std::make_shared<Listed>(fileRecords());
    m_listed = listed;
    const QVector<DiaryRecord>& records = listed->records;
    listed->index.reserve(size_t(records.size()));
    // Room for every record (just that: a list grown by resize() would double it), cut to
    // the listed ones after the pass.
    listed->values = QVector<double>(records.size());
    double* value = listed->values.data();
    QStringList dates;
    // Records of a day stand together and a diary has few items and few distinct counts: the
    // date's tests are worked out once per day, the item's once per item, and a count's value
    // once per count that is not whole.
    const bool weekdays = FilterSelection::testsWeekday(pass);
    const QString* previousDate = nullptr;
    bool dateTaken = false;
    TextMemo<bool> itemTaken;
    ChartRows::CountValues countValues;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const DiaryRecord& r = records.at(i);
        // The day's records share one date string; another string is compared as text.
        const bool sameDate = previousDate && sameText(r.date, *previousDate);
        if (!sameDate) {
            previousDate = &r.date;
            dateTaken = FilterSelection::takesDate(pass, c, r.date) &&
                        (!weekdays || FilterSelection::takesWeekday(
                                          pass, c, FilterSelection::weekdayOf(r.date)));
            if (pass == Pass::All)
                dates.append(r.date);
        }
        if (!dateTaken)
            continue;
        if (pass != Pass::All) {
            const bool* taken = itemTaken.find(r.item);
            bool test = false;
            if (!taken) {
                test = FilterSelection::takesItem(pass, c, r.item);
                itemTaken.put(r.item, test);
                taken = &test;
            }
            if (!*taken)
                continue;
        }
        *value++ = countValues.of(r.count);
        listed->index.push_back(int(i));
        m_items.add(r.item, r.count);
    }
    listed->values.resize(qsizetype(listed->index.size()));
    listed->values.squeeze();
    msgBunseki->setRowSource(int(listed->index.size()),
                             [listed](int row, int col) { return listed->text(row, col); });
    if (msgBunseki->rows() >= ScrollFromRows)
        msgBunseki->setTopRow(msgBunseki->rows() - 1);

    QString widestTotal;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QString total = QString::number(m_items.at(i).total);
        if (total.size() > widestTotal.size())
            widestTotal = total;
        msgBunseki2->appendRow({m_items.name(i), total});
    }
    fitTotals(widestTotal);

    if (pass == Pass::All) {
        // A long diary's days are many: the boxes keep no room the list grew by.
        dates.squeeze();
        m_dates->setStringList(dates);
        setBoxText(cboStdate, dates.isEmpty() ? QString() : dates.first());
        setBoxText(cboEddate, dates.isEmpty() ? QString() : dates.last());
    }
    redrawChart();
}

void FilterView::setBoxText(QComboBox* box, const QString& text)
{
    // The drop-down opens on the date the box shows, when it is one of the list: the first
    // entry of exactly that text, looked for in the list itself rather than item by item
    // through the box.
    box->setCurrentIndex(int(m_dates->stringList().indexOf(text)));
    box->setEditText(text);
    m_boxTexts[box == cboStdate ? 0 : 1] = text;
}

void FilterView::fitTotals(const QString& widest)
{
    // A total too long for its column (a long diary without a condition) takes the room it
    // needs from the item names, so that no digit is cut off.
    const QFontMetrics metrics(msgBunseki2->font());
    const int needed = Twips::fromPixels(metrics.horizontalAdvance(widest) + TotalMargin);
    const int extra = needed - TotalsWidth;
    if (extra <= 0)
        return;
    msgBunseki2->setColWidth(1, needed);
    msgBunseki2->setColWidth(0, std::max(ItemNamesWidth - extra, ItemNamesWidth / 2));
}

QVector<DiaryRecord> FilterView::fileRecords()
{
    // Read as the file is now; the context parses again only the lines that changed.
    return m_diary.document().readRecords().records;
}

void FilterView::redrawChart()
{
    switch (m_chartMode) {
    case ChartMode::Records:
        cmdDay3_Click();
        break;
    case ChartMode::Items:
        cmdTotal3_Click();
        break;
    case ChartMode::Hours:
        cmdJikan3_Click();
        break;
    }
}

void FilterView::hideForPass()
{
    QWidget* focus = QApplication::focusWidget();
    m_focusBeforePass = focus && fraTaijyu->isAncestorOf(focus) ? focus : nullptr;
    m_diary.notifier().holdMessages();
    fraTaijyu->hide();
}

void FilterView::showAfterPass()
{
    fraTaijyu->show();
    if (m_focusBeforePass && m_focusBeforePass->isVisible()) {
        m_restoringFocus = true;
        m_focusBeforePass->setFocus(Qt::OtherFocusReason);
        m_restoringFocus = false;
    }
    m_focusBeforePass = nullptr;
    m_diary.notifier().releaseMessages();
}

// ---- Marks ----

void FilterView::markItemGroup(bool all)
{
    cmdAllact->setBackColour(all ? ConditionMark : QColor());
}

void FilterView::markWeekdayGroup(int weekdayFilter)
{
    cmdAllWeek->setBackColour(weekdayFilter == FilterSelection::AnyWeekday ? ConditionMark
                                                                           : QColor());
    for (int i = 0; i < 7; ++i)
        cmdWeek[i]->setBackColour(i == weekdayFilter ? ConditionMark : QColor());
}

GraphicalButton* FilterView::periodButton(Period period) const
{
    switch (period) {
    case Period::None:
        return nullptr;
    case Period::All:
        return cmdAllDay;
    case Period::Free:
        return cmdKikanF;
    default:
        return cmdKikan[int(period) - int(Period::Kikan1)];
    }
}

void FilterView::markPeriodGroup(Period period)
{
    GraphicalButton* marked = periodButton(period);
    cmdAllDay->setBackColour(cmdAllDay == marked ? ConditionMark : QColor());
    cmdKikanF->setBackColour(cmdKikanF == marked ? ConditionMark : QColor());
    for (GraphicalButton* b : cmdKikan)
        b->setBackColour(b == marked ? ConditionMark : QColor());
}

void FilterView::CLR_KIKAN()
{
    markPeriodGroup(Period::None);
}

void FilterView::setChartMode(ChartMode mode)
{
    m_chartMode = mode;
    cmdDay3->setBackColour(mode == ChartMode::Records ? ChartMark : QColor());
    cmdTotal3->setBackColour(mode == ChartMode::Items ? ChartMark : QColor());
    cmdJikan3->setBackColour(mode == ChartMode::Hours ? ChartMark : QColor());
}

// ---- Item and search word ----

void FilterView::cmdAllact_Click()
{
    hideForPass();
    txtKey->setText(QString());
    lstAct2->setCurrentItem(nullptr);
    lstAct2->clearSelection();
    SEL_TAIJYU();
    showAfterPass();
    markItemGroup(true);
}

void FilterView::lstAct2_Click()
{
    const QListWidgetItem* item = lstAct2->currentItem();
    if (!item)
        return;
    txtKey->setText(item->text());
    hideForPass();
    markItemGroup(false);
    SEL_TAIJYU();
    showAfterPass();
}

void FilterView::txtKey_GotFocus()
{
    txtKey->setText(QString());
}

void FilterView::txtKey_KeyPress_Enter()
{
    hideForPass();
    // The list shows the choice only while the box holds its entry.
    if (const QListWidgetItem* item = lstAct2->currentItem();
        item && item->text() != txtKey->text()) {
        lstAct2->setCurrentItem(nullptr);
        lstAct2->clearSelection();
    }
    markItemGroup(false);
    SEL_TAIJYU();
    showAfterPass();
}

void FilterView::cmdKensaku_Click()
{
    SEL_KEY();
}

// ---- Weekday ----

void FilterView::cmdAllWeek_Click()
{
    hideForPass();
    markWeekdayGroup(-1);
    WeekdayFilter = FilterSelection::AnyWeekday;
    SEL_TAIJYU();
    showAfterPass();
    markWeekdayGroup(FilterSelection::AnyWeekday);
}

void FilterView::cmdWeek_Click(int index)
{
    markWeekdayGroup(-1);
    WeekdayFilter = index;
    hideForPass();
    SEL_TAIJYU();
    showAfterPass();
    markWeekdayGroup(index);
}

// ---- Period ----

void FilterView::cmdKikan_Click(Period period)
{
    hideForPass();
    CLR_KIKAN();
    const QDate today = m_diary.clock().today();
    setBoxText(cboStdate,
               today.addDays(-periodDays(period)).toString(QStringLiteral("yyyy/MM/dd")));
    setBoxText(cboEddate, todayText());
    SEL_TAIJYU();
    showAfterPass();
    markPeriodGroup(period);
}

void FilterView::cmdAllDay_Click()
{
    hideForPass();
    CLR_KIKAN();
    setBoxText(cboStdate, m_diary.session().StartDate);
    setBoxText(cboEddate, todayText());
    SEL_TAIJYU();
    showAfterPass();
    markPeriodGroup(Period::All);
}

void FilterView::cmdKikanF_Click()
{
    hideForPass();
    CLR_KIKAN();
    SEL_TAIJYU();
    showAfterPass();
    markPeriodGroup(Period::Free);
}

// ---- Charts ----

void FilterView::cmdDay3_Click()
{
    mcrBunseki->show();
    mcrBunseki2->hide();
    setChartMode(ChartMode::Records);
    // One row without label per listed record: its count's value.
    mcrBunseki->setRowsAt({}, {}, m_listed ? m_listed->values : QVector<double>());
}

void FilterView::cmdTotal3_Click()
{
    mcrBunseki->hide();
    mcrBunseki2->show();
    setChartMode(ChartMode::Items);
    QStringList names;
    QVector<double> totals;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        names.append(m_items.name(i));
        totals.append(double(m_items.at(i).total));
    }
    mcrBunseki2->setRowsOf(ChartRows::labelled(names, totals));
}

void FilterView::cmdJikan3_Click()
{
    mcrBunseki->hide();
    mcrBunseki2->show();
    setChartMode(ChartMode::Hours);
    mcrBunseki2->setRowsOf(ChartRows::ofHours(
        m_listed ? HourTotals::of(m_listed->records, m_listed->index) : HourTotals::Hours{}));
}
