#include "views/history/HistoryView.h"

#include "calc/ChartRows.h"
#include "calc/HourTotals.h"
#include "calc/RecordTexts.h"
#include "document/DiaryContext.h"
#include "store/Numbers.h"
#include "ui/Chart.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/Twips.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

namespace {

// The selected colour of the record, item and hour charts, and of the three day-trend charts.
const QColor RecordSideColour(255, 224, 192);
const QColor DayTrendColour(255, 255, 192);

// A caption that does not fit on its button's one line in the face the platform gives gets a
// smaller size (the layout was measured in a narrower face).
void fitCaption(GraphicalButton* button)
{
    QFont font = button->font();
    const int room = button->width() - 8;
    while (font.pointSizeF() > 7 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    button->setFont(font);
}

} // namespace

HistoryView::HistoryView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraRenTai(frame), m_diary(diary)
{
    buildControls();
}

void HistoryView::left()
{
    // The records are let go (the tallies and charts are small): the next opening reads them
    // anew.
    msgDayList2->setRows(1);
    m_records = {};
}

HistoryView::~HistoryView() = default;

void HistoryView::buildControls()
{
    using Twips::place;

    msgDayTotal2 = new Grid(1, 1, fraRenTai);
    place(msgDayTotal2, "msgDayTotal2", 150, 225, 5685, 2235);
    msgDayList2 = new Grid(1, 1, fraRenTai);
    place(msgDayList2, "msgDayList2", 5925, 225, 5625, 2235);
    msgDayList3 = new Grid(1, 1, fraRenTai);
    place(msgDayList3, "msgDayList3", 5925, 225, 5625, 2235);

    mcrMain2 = new Chart(fraRenTai);
    place(mcrMain2, "mcrMain2", 150, 2550, 11400, 4440);
    mcrMain3 = new Chart(fraRenTai);
    place(mcrMain3, "mcrMain3", 150, 2550, 11400, 4440);

    struct ButtonEntry
    {
        GraphicalButton* HistoryView::*member;
        const char* name;
        const char* caption;
        int x;
        void (HistoryView::*handler)();
    };
    static const ButtonEntry buttons[] = {
        {&HistoryView::cmdDay2, "cmdDay2", "時系列データ", 150, &HistoryView::cmdDay2_Click},
        {&HistoryView::cmdTotal2, "cmdTotal2", "項目別トータル回数", 2025,
         &HistoryView::cmdTotal2_Click},
        {&HistoryView::cmdJikan2, "cmdJikan2", "時間別トータル回数", 3900,
         &HistoryView::cmdJikan2_Click},
        {&HistoryView::cmdHigoto, "cmdHigoto", "日別推移 （セット数）", 5925,
         &HistoryView::cmdHigoto_Click},
        {&HistoryView::cmdHigoto2, "cmdHigoto2", "日別推移 （合計）", 7800,
         &HistoryView::cmdHigoto2_Click},
        {&HistoryView::cmdHigoto3, "cmdHigoto3", "日別推移 （平均）", 9675,
         &HistoryView::cmdHigoto3_Click},
    };
    for (const ButtonEntry& e : buttons) {
        auto* button = new GraphicalButton(fraRenTai);
        place(button, e.name, e.x, 7060, 1890, 375);
        button->setText(QString::fromUtf8(e.caption));
        fitCaption(button);
        connect(button, &QAbstractButton::clicked, this, e.handler);
        this->*(e.member) = button;
    }

    // When the window opens the record chart is the selected one, beside the record list.
    setChartMode(ChartMode::Records);
    showRecordSide(true);
    showDayTable(false);
}

QString HistoryView::helpText() const
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("日記を開始した日から現在までの実施推移を表示します。") + br + br +
           QStringLiteral(
               "実施の全データと各項目のトータル件数、回数、最大値、平均をリスト表示します。") +
           br + br + QStringLiteral("ボタンを押して６種類のグラフに表示切替できます。") + br + br;
}

void HistoryView::INIT_RENTAI()
{
    constexpr Grid::Align Right = Grid::Align::Right;
    layOutColumns(*msgDayList2, 10,
                  {{"", 600, Right},
                   {"日付", 1200, Grid::Align::Centre},
                   {"時間", 900, Grid::Align::Centre},
                   {"項目", 2000, Grid::Align::Left},
                   {"回", 570, Right}});
    layOutColumns(*msgDayList3, 11,
                  {{"", 680, Right},
                   {"日付", 1400, Grid::Align::Centre},
                   {"件", 720, Right},
                   {"合計", 820, Right},
                   {"最大", 800, Right},
                   {"平均", 850, Right}});
    layOutColumns(*msgDayTotal2, 10,
                  {{"", 400, Right},
                   {"項目", 2050, Grid::Align::Left},
                   {"件", 600, Right},
                   {"合計", 750, Right},
                   {"最大", 750, Right},
                   {"平均", 770, Right}});
    // The headers are written cell by cell through the current cell: the last one stays current.
    for (Grid* grid : {msgDayList2, msgDayList3, msgDayTotal2})
        grid->select(0, grid->cols() - 1);
}

void HistoryView::DSP_RENTAI()
{
    INIT_RENTAI();
    m_records.clear();
    m_items = ItemTallies();
    m_days = DayTallies();
    const Session& s = m_diary.session();
    // The daily rebuild found no records: the tables keep their headers and the charts what
    // they showed.
    if (s.NoRecords)
        return;

    mcrMain2->setSeriesCount(1);
    mcrMain2->setCurrentSeries(1);
    mcrMain2->setRowCount(1);
    mcrMain2->setCurrentRow(1);
    mcrMain2->setRowValue(0);
    mcrMain2->setRowLabel(QString());

    // The file may have been emptied since the daily view was rebuilt; then the tables stay
    // empty below.
    m_records = m_diary.document().readRecords().records;
    m_items = ItemTallies(s.menuItems);

    // One pass over the records for every table and the record chart (when it is the one
    // shown): a long diary's records are many.
    DayTallies::Builder days;
    std::optional<ChartRows::RecordRows> recordRows;
    if (m_chartMode == ChartMode::Records)
        recordRows.emplace(m_records.size());
    for (const DiaryRecord& r : std::as_const(m_records)) {
        m_items.add(r.item, r.count);
        days.add(r.date, r.count);
        if (recordRows)
            recordRows->add(r);
    }
    m_days = days.take();

    // Record list and item tallies. The list's texts are made as its rows are drawn, from the
    // records it holds; a diary has few distinct counts, each written once.
    auto texts = std::make_shared<RecordTexts>();
    msgDayList2->setRowSource(int(m_records.size()),
                              [records = m_records, texts](int row, int col) -> QString {
                                  const DiaryRecord& r = records.at(row - 1);
                                  if (col == 0)
                                      return QString::number(row);
                                  return texts->cell(r, col);
                              });
    if (msgDayList2->rows() > 9)
        msgDayList2->setTopRow(msgDayList2->rows() - 1);

    // Item table, in menu order, items with records only.
    int row = 0;
    for (qsizetype p = 0; p < m_items.size(); ++p) {
        const Tally& item = m_items.at(p);
        if (item.sets == 0)
            continue;
        msgDayTotal2->appendRow({QString::number(++row), m_items.name(p),
                                 QString::number(item.sets), QString::number(item.total),
                                 QString::number(item.maximum),
                                 Numbers::formatOneDecimal(item.average())});
    }

    // Day table: every calendar day from the earliest to the latest record. A date that names
    // no calendar day is in the record list only.
    msgDayList3->setRowSource(int(m_days.dayCount()), [days = m_days](int row, int col) -> QString {
        const Tally& day = days.at(row - 1);
        switch (col) {
        case 0:
            return QString::number(row);
        case 1:
            return days.dateText(row - 1);
        case 2:
            return QString::number(day.sets);
        case 3:
            return QString::number(day.total);
        case 4:
            return QString::number(day.maximum);
        case 5:
            return Numbers::formatOneDecimal(day.average());
        default:
            return QString();
        }
    });
    if (msgDayList3->rows() > 8)
        msgDayList3->setTopRow(msgDayList3->rows() - 1);

    // The selected chart of the record side is redrawn; a day-trend chart keeps its drawing
    // until its button is pressed again.
    switch (m_chartMode) {
    case ChartMode::Records:
        showRecordChart(*recordRows);
        break;
    case ChartMode::Items:
        cmdTotal2_Click();
        break;
    case ChartMode::Hours:
        cmdJikan2_Click();
        break;
    default:
        break;
    }
}

void HistoryView::setChartMode(ChartMode mode)
{
    m_chartMode = mode;
    const std::pair<GraphicalButton*, ChartMode> buttons[] = {
        {cmdDay2, ChartMode::Records},      {cmdTotal2, ChartMode::Items},
        {cmdJikan2, ChartMode::Hours},      {cmdHigoto, ChartMode::DaySets},
        {cmdHigoto2, ChartMode::DayTotals}, {cmdHigoto3, ChartMode::DayAverages}};
    const bool daySide = mode >= ChartMode::DaySets;
    for (const auto& [button, buttonMode] : buttons)
        button->setBackColour(buttonMode != mode ? QColor()
                              : daySide          ? DayTrendColour
                                                 : RecordSideColour);
}

void HistoryView::showRecordSide(bool recordChart)
{
    mcrMain3->setVisible(recordChart);
    mcrMain2->setVisible(!recordChart);
}

void HistoryView::showDayTable(bool dayTable)
{
    msgDayList3->setVisible(dayTable);
    msgDayList2->setVisible(!dayTable);
}

void HistoryView::fillDayTrend(DayValue value)
{
    QVector<double> values(m_days.dayCount());
    for (qsizetype k = 0; k < m_days.dayCount(); ++k) {
        const Tally& day = m_days.at(k);
        values[k] = value == DayValue::Sets     ? day.sets
                    : value == DayValue::Totals ? double(day.total)
                                                : double(day.average());
    }
    mcrMain3->setRowCount(0);
    mcrMain3->setCurrentSeries(1);
    // The averages are written as the day table writes them, with one decimal.
    mcrMain3->setRowsAt({}, {}, std::move(values),
                        value == DayValue::Averages
                            ? [](double v) { return Numbers::formatOneDecimal(float(v)); }
                            : Chart::shortestText);
}

void HistoryView::cmdDay2_Click()
{
    ChartRows::RecordRows rows(m_records.size());
    for (const DiaryRecord& r : std::as_const(m_records))
        rows.add(r);
    showRecordChart(rows);
}

void HistoryView::showRecordChart(ChartRows::RecordRows& rows)
{
    setChartMode(ChartMode::Records);
    showRecordSide(true);
    showDayTable(false);
    ChartRows::RecordRows::Many many = rows.take();
    mcrMain3->setRowsAt(std::move(many.labels), std::move(many.labelOf), std::move(many.values),
                        ChartRows::countText);
}

void HistoryView::cmdTotal2_Click()
{
    setChartMode(ChartMode::Items);
    showRecordSide(false);
    mcrMain2->setRowsOf(ChartRows::ofItems(m_items));
}

void HistoryView::cmdJikan2_Click()
{
    setChartMode(ChartMode::Hours);
    showRecordSide(false);
    mcrMain2->setRowsOf(ChartRows::ofHours(HourTotals::of(m_records)));
}

void HistoryView::cmdHigoto_Click()
{
    setChartMode(ChartMode::DaySets);
    showRecordSide(true);
    showDayTable(true);
    fillDayTrend(DayValue::Sets);
}

void HistoryView::cmdHigoto2_Click()
{
    setChartMode(ChartMode::DayTotals);
    showRecordSide(true);
    showDayTable(true);
    fillDayTrend(DayValue::Totals);
}

void HistoryView::cmdHigoto3_Click()
{
    setChartMode(ChartMode::DayAverages);
    showRecordSide(true);
    showDayTable(true);
    fillDayTrend(DayValue::Averages);
}
