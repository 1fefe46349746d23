#include "views/history/HistoryView.h"

#include "shell/ChartRows.h"
#include "shell/Dialogs.h"
#include "shell/FrmMain.h"
#include "shell/Twips.h"
#include "shell/surfaces/Chart.h"
#include "shell/surfaces/Grid.h"
#include "shell/widgets/GraphicalButton.h"
#include "store/Numbers.h"
#include "store/RecordFile.h"

#include <QDate>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <optional>

namespace {

// The selected colour of the record, item and hour charts, and of the three day-trend charts.
const QColor RecordSideColour(255, 224, 192);
const QColor DayTrendColour(255, 255, 192);

// Day number (Julian day) of a date text "yyyy/mm/dd" (month and day also with one digit),
// or nullopt when the text names no calendar date.
std::optional<qint64> dayNumberOf(QStringView text)
{
    std::array<int, 3> parts{};
    std::array<int, 3> digits{};
    int part = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('/')) {
            if (++part > 2)
                return std::nullopt;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9') || ++digits[part] > 4)
            return std::nullopt;
        parts[part] = parts[part] * 10 + (c.unicode() - '0');
    }
    if (part != 2 || digits[0] != 4 || digits[1] == 0 || digits[1] > 2 || digits[2] == 0 ||
        digits[2] > 2)
        return std::nullopt;
    const QDate date(parts[0], parts[1], parts[2]);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

QString dateText(qint64 dayNumber)
{
    return QDate::fromJulianDay(dayNumber).toString(QStringLiteral("yyyy/MM/dd"));
}

// total / sets in single precision, 0 without sets.
float averageOf(qint64 total, int sets)
{
    return sets > 0 ? float(total) / float(sets) : 0.0f;
}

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

HistoryView::HistoryView(FrmMain& host, QFrame* frame)
    : QObject(frame), fraRenTai(frame), m_host(host)
{
    buildControls();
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
    cmdDay2->setBackColour(RecordSideColour);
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
    struct Column
    {
        const char* header;
        int width;
        Grid::Align align;
    };
    auto layOut = [](Grid* grid, double points, std::initializer_list<Column> columns) {
        const int count = int(columns.size());
        grid->setFontSize(points);
        grid->setRows(1);
        grid->setCols(count);
        grid->select(0, 0);
        grid->setText(QString());
        int c = 0;
        for (const Column& column : columns) {
            if (c > 0) {
                grid->select(0, c);
                grid->setText(QString::fromUtf8(column.header));
            }
            grid->setColWidth(c, column.width);
            ++c;
        }
        for (c = 0; c < count; ++c)
            grid->setFixedAlignment(c, Grid::Align::Centre);
        for (c = 0; c < count; ++c)
            grid->setColAlignment(c, Grid::Align::Right);
        c = 0;
        for (const Column& column : columns) {
            if (column.align != Grid::Align::Right)
                grid->setColAlignment(c, column.align);
            ++c;
        }
    };
    constexpr Grid::Align Right = Grid::Align::Right;
    layOut(msgDayList2, 10,
           {{"", 600, Right},
            {"日付", 1200, Grid::Align::Centre},
            {"時間", 900, Grid::Align::Centre},
            {"項目", 2000, Grid::Align::Left},
            {"回", 570, Right}});
    layOut(msgDayList3, 11,
           {{"", 680, Right},
            {"日付", 1400, Grid::Align::Centre},
            {"件", 720, Right},
            {"合計", 820, Right},
            {"最大", 800, Right},
            {"平均", 850, Right}});
    layOut(msgDayTotal2, 10,
           {{"", 400, Right},
            {"項目", 2050, Grid::Align::Left},
            {"件", 600, Right},
            {"合計", 750, Right},
            {"最大", 750, Right},
            {"平均", 770, Right}});
}

void HistoryView::DSP_RENTAI()
{
    INIT_RENTAI();
    const Session& s = m_host.session();
    // The daily rebuild found no records: the tables keep their headers and the charts what
    // they showed.
    if (s.NoRecords)
        return;

    mcrMain2->setSeriesCount(1);
    mcrMain2->setCurrentSeries(1);
    mcrMain2->setRowCount(1);
    mcrMain2->setCurrentRow(1);
    mcrMain2->setRowValue(QStringLiteral("0"));
    mcrMain2->setRowLabel(QString());

    ItemNames = s.menuItems;
    const int itemCount = int(ItemNames.size());
    ItemSets.fill(0, itemCount);
    ItemTotals.fill(0, itemCount);
    ItemMaxima.fill(0, itemCount);
    ItemAverages.fill(0.0f, itemCount);

    // The file may have been emptied since the daily view was rebuilt; then the tables stay
    // empty below.
    const ReadResult<RecordList> read =
        RecordFile(DiaryFolder(m_host.context().diaryFolder)).readAll();
    if (read.status == ReadStatus::Unreadable)
        m_host.context().dialogs->warning(QStringLiteral("読み込みエラー"), read.error);
    m_host.reportBadLines(read.value.badLines);
    const QVector<DiaryRecord>& records = read.value.records;

    // Record list and item tallies. A diary has few distinct counts: each is written once and
    // its text shared.
    QHash<float, QString> countTexts;
    int n = 0;
    for (const DiaryRecord& r : records) {
        ++n;
        auto countText = countTexts.constFind(r.count);
        if (countText == countTexts.constEnd())
            countText = countTexts.insert(r.count, Numbers::formatCount(r.count));
        msgDayList2->appendRow({QString::number(n), r.date, r.time, r.item, *countText});
        // Every menu position with the record's item text counts, also when a text stands
        // twice.
        for (int p = 0; p < itemCount; ++p) {
            if (ItemNames[p] != r.item)
                continue;
            ++ItemSets[p];
            ItemTotals[p] = Numbers::addRounded(ItemTotals[p], r.count);
            if (double(ItemMaxima[p]) < double(r.count))
                ItemMaxima[p] = Numbers::roundHalfEven(r.count);
        }
    }
    if (msgDayList2->rows() > 9)
        msgDayList2->setTopRow(msgDayList2->rows() - 1);

    // Item table, in menu order, items with records only.
    int row = 0;
    for (int p = 0; p < itemCount; ++p) {
        if (ItemSets[p] == 0)
            continue;
        ItemAverages[p] = averageOf(ItemTotals[p], ItemSets[p]);
        msgDayTotal2->appendRow({QString::number(++row), ItemNames[p], QString::number(ItemSets[p]),
                                 QString::number(ItemTotals[p]), QString::number(ItemMaxima[p]),
                                 Numbers::formatOneDecimal(ItemAverages[p])});
    }

    // Day table: every calendar day from the earliest to the latest record. Each record is
    // added to the day its date names, so a file that is out of date order still shows every
    // record on its own day (in date order this is the first and the last record's day). A
    // date that names no calendar day is in the record list only.
    QVector<qint64> dayOfRecord(records.size());
    qint64 firstDay = std::numeric_limits<qint64>::max();
    qint64 lastDay = std::numeric_limits<qint64>::min();
    {
        const QString* previousText = nullptr;
        std::optional<qint64> previousDay;
        for (qsizetype i = 0; i < records.size(); ++i) {
            // Records of one day stand together: the date is parsed once per day.
            if (!previousText || records[i].date != *previousText)
                previousDay = dayNumberOf(records[i].date);
            previousText = &records[i].date;
            dayOfRecord[i] = previousDay.value_or(std::numeric_limits<qint64>::min());
            if (previousDay) {
                firstDay = std::min(firstDay, *previousDay);
                lastDay = std::max(lastDay, *previousDay);
            }
        }
    }
    const qint64 dayCount = firstDay <= lastDay ? lastDay - firstDay + 1 : 0;
    QVector<int> daySets(dayCount, 0);
    QVector<qint64> dayTotals(dayCount, 0);
    QVector<qint64> dayMaxima(dayCount, 0);
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (dayOfRecord[i] == std::numeric_limits<qint64>::min())
            continue;
        const qsizetype k = dayOfRecord[i] - firstDay;
        const float count = records[i].count;
        ++daySets[k];
        dayTotals[k] = Numbers::addRounded(dayTotals[k], count);
        if (double(count) > double(dayMaxima[k]))
            dayMaxima[k] = Numbers::roundHalfEven(count);
    }
    for (qsizetype k = 0; k < dayCount; ++k)
        msgDayList3->appendRow({QString::number(k + 1), dateText(firstDay + k),
                                QString::number(daySets[k]), QString::number(dayTotals[k]),
                                QString::number(dayMaxima[k]),
                                Numbers::formatOneDecimal(averageOf(dayTotals[k], daySets[k]))});
    if (msgDayList3->rows() > 8)
        msgDayList3->setTopRow(msgDayList3->rows() - 1);

    // The selected chart of the record side is redrawn; a day-trend chart keeps its drawing
    // until its button is pressed again.
    if (cmdDay2->backColour() == RecordSideColour)
        cmdDay2_Click();
    if (cmdTotal2->backColour() == RecordSideColour)
        cmdTotal2_Click();
    if (cmdJikan2->backColour() == RecordSideColour)
        cmdJikan2_Click();
}

void HistoryView::pressChartButton(GraphicalButton* pressed, const QColor& colour)
{
    for (GraphicalButton* b : {cmdDay2, cmdTotal2, cmdJikan2, cmdHigoto, cmdHigoto2, cmdHigoto3})
        b->setBackColour(b == pressed ? colour : QColor());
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

void HistoryView::fillDayTrend(int valueColumn)
{
    mcrMain3->setRowCount(0);
    mcrMain3->setCurrentSeries(1);
    QVector<Chart::Row> rows;
    rows.reserve(std::max(msgDayList3->rows() - 1, 0));
    for (int i = 1; i < msgDayList3->rows(); ++i)
        rows.append({std::nullopt, msgDayList3->cellText(i, valueColumn)});
    mcrMain3->setRowsAt(std::move(rows));
}

void HistoryView::cmdDay2_Click()
{
    pressChartButton(cmdDay2, RecordSideColour);
    showRecordSide(true);
    showDayTable(false);
    mcrMain3->setRowsAt(ChartRows::fromGrid(*msgDayList2, 3, 4));
}

void HistoryView::cmdTotal2_Click()
{
    pressChartButton(cmdTotal2, RecordSideColour);
    showRecordSide(false);
    mcrMain2->setRowsAt(ChartRows::fromGrid(*msgDayTotal2, 1, 3));
}

void HistoryView::cmdJikan2_Click()
{
    pressChartButton(cmdJikan2, RecordSideColour);
    showRecordSide(false);
    mcrMain2->setRowsAt(ChartRows::hourTotals(*msgDayList2, 2, 4));
}

void HistoryView::cmdHigoto_Click()
{
    pressChartButton(cmdHigoto, DayTrendColour);
    showRecordSide(true);
    showDayTable(true);
    fillDayTrend(2);
}

void HistoryView::cmdHigoto2_Click()
{
    pressChartButton(cmdHigoto2, DayTrendColour);
    showRecordSide(true);
    showDayTable(true);
    fillDayTrend(3);
}

void HistoryView::cmdHigoto3_Click()
{
    pressChartButton(cmdHigoto3, DayTrendColour);
    showRecordSide(true);
    showDayTable(true);
    fillDayTrend(5);
}
