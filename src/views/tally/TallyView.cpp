#include "views/tally/TallyView.h"

#include "document/DiaryContext.h"
#include "ui/Grid.h"
#include "ui/LayoutFont.h"
#include "ui/Twips.h"
#include "views/tally/GraphicalOption.h"

#include <QFont>
#include <QFrame>
#include <memory>
#include <vector>

namespace {

const QColor White(255, 255, 255);
const QColor TotalsRed(255, 0, 0);

// The three columns that stay in place: number, period and subtotal.
constexpr int FixedCols = 3;
// A freshly filled grid with more rows than this scrolls to its last row.
constexpr int DayRowsInView = 19;  // msgKakei2
constexpr int MonthRowsInView = 7; // msgKakei1
// An item's header shows the start of its text.
constexpr int HeaderChars = 5;

using Unit = PeriodTallies::Unit;

// A cell's text: the count total, the set total, or both as "30 (3)".
QString cellText(TallyView::TallyKind kind, qint64 sets, qint64 total)
{
    switch (kind) {
    case TallyView::TallyKind::Counts:
        return QString::number(total);
    case TallyView::TallyKind::Sets:
        return QString::number(sets);
    case TallyView::TallyKind::Both:
        break;
    }
    return QString::number(total) + QStringLiteral(" (") + QString::number(sets) + QLatin1Char(')');
}

// An item cell is written only when the total its kind looks at is not zero; the "both" kind
// looks at the count total.
bool shown(TallyView::TallyKind kind, const Tally& tally)
{
    return kind == TallyView::TallyKind::Sets ? tally.sets != 0 : tally.total != 0;
}

} // namespace

TallyView::TallyView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraSyuukei(frame), m_diary(diary)
{
    buildControls();
}

TallyView::~TallyView() = default;

void TallyView::buildControls()
{
    struct OptionEntry
    {
        const char* name;
        const char* caption;
        int x;
        int width;
    };
    static const OptionEntry options[] = {
        {"optList2(0)", "回数 （トータル数）集計　表示", 150, 3690},
        {"optList2(1)", "件数 （セット数）集計　表示", 3975, 3765},
        {"optList2(2)", "回数 ＆ 件数　集計　表示", 7875, 3690},
    };
    const QFont font = LayoutFont::proportional(11.25);
    for (int i = 0; i < 3; ++i) {
        auto* option = new GraphicalOption(fraSyuukei);
        Twips::place(option, options[i].name, options[i].x, 225, options[i].width, 465);
        option->setText(QString::fromUtf8(options[i].caption));
        option->setFont(font);
        connect(option, &QAbstractButton::clicked, this, [this, i] { optList2_Click(i); });
        optList2[i] = option;
    }

    msgKakei1 = new Grid(1, FixedCols, fraSyuukei);
    Twips::place(msgKakei1, "msgKakei1", 150, 750, 11425, 2130);
    msgKakei2 = new Grid(1, FixedCols, fraSyuukei);
    Twips::place(msgKakei2, "msgKakei2", 150, 3000, 11425, 4380);
}

void TallyView::left()
{
    // The tallies are let go (every opening tallies anew): a long diary's daily table holds
    // one tally per day and item.
    msgKakei1->setRows(1);
    msgKakei2->setRows(1);
}

QString TallyView::helpText() const
{
    return QStringLiteral("登録したデータを月別、日別の集計結果で見ることができます。\r\n\r\n");
}

void TallyView::rebuild()
{
    // The count option is chosen anew, so its tables are rebuilt even when it was the chosen
    // one.
    optList2[0]->setChecked(true);
    optList2_Click(0);
}

void TallyView::optList2_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    m_kind = TallyKind(index);
    optList2[index]->setChecked(true);

    // Nothing of the half-built tables is drawn: the frame is painted once both are done.
    fraSyuukei->setUpdatesEnabled(false);
    // The tallies shown go before the new ones are made, not beside them: a long diary's
    // daily table holds one tally per day and item.
    msgKakei1->setRows(1);
    msgKakei2->setRows(1);
    // One reading of the file and one pass over its records serve both tables. An empty diary
    // is not read.
    GET_KOUMOKU();
    const Session& s = m_diary.session();
    std::shared_ptr<const PeriodTallies> days;
    std::shared_ptr<const PeriodTallies> months;
    if (!s.StartDate.isEmpty()) {
        auto both = PeriodTallies::daysAndMonths(s.StartDate, s.LastDate, ItemNames,
                                                 m_diary.document().readRecords().records);
        days = std::make_shared<const PeriodTallies>(std::move(both.first));
        months = std::make_shared<const PeriodTallies>(std::move(both.second));
    }
    showTable(msgKakei2, Unit::Day, m_kind, days);
    showTable(msgKakei1, Unit::Month, m_kind, months);
    fraSyuukei->setUpdatesEnabled(true);
    fraSyuukei->show();
}

void TallyView::GET_KOUMOKU()
{
    ItemNames = m_diary.session().menuItems;
    ItemCount = int(ItemNames.size());
}

void TallyView::DSP_DAY_KAISU(const QVector<DiaryRecord>& records)
{
    fillTable(msgKakei2, Unit::Day, TallyKind::Counts, records);
}

void TallyView::DSP_DAY_KENSU(const QVector<DiaryRecord>& records)
{
    fillTable(msgKakei2, Unit::Day, TallyKind::Sets, records);
}

void TallyView::DSP_DAY_BOTH(const QVector<DiaryRecord>& records)
{
    fillTable(msgKakei2, Unit::Day, TallyKind::Both, records);
}

void TallyView::DSP_MONTH_KAISU(const QVector<DiaryRecord>& records)
{
    fillTable(msgKakei1, Unit::Month, TallyKind::Counts, records);
}

void TallyView::DSP_MONTH_KENSU(const QVector<DiaryRecord>& records)
{
    fillTable(msgKakei1, Unit::Month, TallyKind::Sets, records);
}

void TallyView::DSP_MONTH_BOTH(const QVector<DiaryRecord>& records)
{
    fillTable(msgKakei1, Unit::Month, TallyKind::Both, records);
}

void TallyView::fillTable(Grid* grid, Unit unit, TallyKind kind,
                          const QVector<DiaryRecord>& records)
{
    GET_KOUMOKU();
    const Session& s = m_diary.session();
    grid->setRows(1); // the tallies shown go first
    std::shared_ptr<const PeriodTallies> tallies;
    if (!s.StartDate.isEmpty())
        tallies = std::make_shared<const PeriodTallies>(
            PeriodTallies::of(unit, s.StartDate, s.LastDate, ItemNames, records));
    showTable(grid, unit, kind, tallies);
}

namespace {

// The rows of a table as they are drawn: one per period, and for the months the totals row.
struct TableRows
{
    TallyView::TallyKind kind;
    std::shared_ptr<const PeriodTallies> tallies;
    bool totalsRow = false;
    PeriodTallies::Sum periodSum;
    std::vector<PeriodTallies::Sum> itemSums;

    QString text(int row, int col) const
    {
        const PeriodTallies& t = *tallies;
        const int p = row - 1;
        if (p < t.periodCount()) {
            if (col == 0)
                return QString::number(p + 1);
            if (col == 1)
                return t.label(p);
            if (col == 2)
                return cellText(kind, t.period(p).sets, t.period(p).total);
            const Tally& item = t.item(p, col - FixedCols);
            return shown(kind, item) ? cellText(kind, item.sets, item.total) : QString();
        }
        if (col == 0)
            return QString();
        if (col == 1)
            return QStringLiteral("合計");
        if (col == 2)
            return cellText(kind, periodSum.sets, periodSum.total);
        const PeriodTallies::Sum& item = itemSums[size_t(col - FixedCols)];
        return cellText(kind, item.sets, item.total);
    }

    // The period and subtotal of every row on white, the totals row in red.
    QColor back(int, int col) const { return col >= 1 && col < FixedCols ? White : QColor(); }
    QColor fore(int row, int col) const
    {
        return totalsRow && row == tallies->periodCount() + 1 && col >= 1 ? TotalsRed : QColor();
    }
};

} // namespace

void TallyView::showTable(Grid* grid, Unit unit, TallyKind kind,
                          std::shared_ptr<const PeriodTallies> tallies)
{
    const int cols = ItemCount + FixedCols;
    // Emptied and cut to the header row (the rows go first: there is less to empty).
    grid->setRows(1);
    grid->clearCells();
    grid->setCols(cols);

    const QString periodHeader =
        unit == Unit::Day ? QStringLiteral("年月日") : QStringLiteral("年月");
    const QString fixedHeaders[FixedCols] = {QStringLiteral("回"), periodHeader,
                                             QStringLiteral("小計")};
    const int fixedWidths[FixedCols] = {550, 950, 1070};
    for (int c = 0; c < FixedCols; ++c) {
        grid->setCellText(0, c, fixedHeaders[c]);
        grid->setColWidth(c, fixedWidths[c]);
        grid->setFixedAlignment(c, Grid::Align::Centre);
        grid->setColAlignment(c, Grid::Align::Centre);
    }
    for (int k = 0; k < ItemCount; ++k) {
        const int c = FixedCols + k;
        grid->setCellText(0, c, ItemNames[k].left(HeaderChars));
        // A longer name shows whole in the header's tool tip.
        if (ItemNames[k].size() > HeaderChars)
            grid->setHeaderFullText(c, ItemNames[k]);
        grid->setColWidth(c, 1060);
        grid->setFixedAlignment(c, Grid::Align::Left);
        grid->setColAlignment(c, Grid::Align::Right);
    }
    if (!tallies)
        return;

    // The cells are made as they are drawn; the totals are summed now.
    auto table = std::make_shared<TableRows>();
    table->kind = kind;
    table->tallies = tallies;
    table->totalsRow = unit == Unit::Month;
    if (table->totalsRow) {
        table->periodSum = tallies->periodSum();
        table->itemSums.reserve(size_t(ItemCount));
        for (int k = 0; k < ItemCount; ++k)
            table->itemSums.push_back(tallies->itemSum(k));
    }
    const int count = tallies->periodCount() + (table->totalsRow ? 1 : 0);
    grid->setRowSource(
        count, [table](int row, int col) { return table->text(row, col); },
        [table](int row, int col) { return table->back(row, col); },
        [table](int row, int col) { return table->fore(row, col); });

    // The current cell is the last one coloured: the totals row's last cell, or the subtotal
    // of the last period.
    if (table->totalsRow)
        grid->select(count, cols - 1);
    else if (count > 0)
        grid->select(count, FixedCols - 1);

    // A long table shows its newest periods.
    const int rowsInView = unit == Unit::Day ? DayRowsInView : MonthRowsInView;
    if (grid->rows() > rowsInView)
        grid->setTopRow(grid->rows() - 1);
}
