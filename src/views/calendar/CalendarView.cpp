#include "views/calendar/CalendarView.h"

#include "calc/ChartRows.h"
#include "calc/DayNumbers.h"
#include "calc/MonthPeriods.h"
#include "calc/SharedText.h"
#include "calc/WeekPeriods.h"
#include "calc/WeekdayTallies.h"
#include "calc/Weekdays.h"
#include "document/DiaryContext.h"
#include "ui/Chart.h"
#include "ui/ColourLabel.h"
#include "ui/Grid.h"
#include "ui/LayoutFont.h"
#include "ui/Twips.h"
#include "views/calendar/ActivityBands.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <algorithm>
#include <optional>

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);

// A month row holds the month and its 31 days; a week row the Sunday and its seven days.
constexpr int MonthCols = 32;
constexpr int WeekCols = 8;
// A freshly filled grid with more rows than this (the header row counted) is scrolled so
// that its last row is the top one shown.
constexpr int MonthRowsShown = 13;
constexpr int WeekRowsShown = 16;

// The colour of a day of the history with that many sets: none for a day without records,
// which shows the grid's background as the band's label shows white.
QColor dayColour(int sets)
{
    const int band = ActivityBands::of(sets);
    return band == 0 ? QColor() : ActivityBands::colour(band);
}

} // namespace

CalendarView::CalendarView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraCale(frame), m_diary(diary)
{
    buildControls();
}

CalendarView::~CalendarView() = default;

void CalendarView::buildControls()
{
    using Twips::place;

    static const int bandX[] = {150, 1725, 3300, 4950, 6600, 8250, 9900};
    for (int band = 0; band < ActivityBands::Count; ++band) {
        auto* label = new ColourLabel(fraCale);
        const QByteArray name = "lblHan(" + QByteArray::number(band) + ")";
        place(label, name.constData(), bandX[band], 225, band < 2 ? 1590 : 1665, 315);
        label->setSingleBorder(true);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(LayoutFont::proportional(11.25));
        label->setBack(ActivityBands::colour(band));
        label->setFore(Black);
        label->setText(ActivityBands::caption(band, 0));
        lblHan[band] = label;
    }

    // One fixed row, the header; the month and week labels are cells like the days.
    msgCale = new Grid(1, 0, fraCale);
    place(msgCale, "msgCale", 150, 525, 11435, 3015);
    msgCale->setCols(MonthCols);
    msgCale->setFixedForeColour(Black);
    // A day of a hundred sets or more still shows its whole number.
    msgCale->setFitText(true);

    msgCale_w = new Grid(1, 0, fraCale);
    place(msgCale_w, "msgCale_w", 150, 3675, 3865, 3675);
    msgCale_w->setCols(WeekCols);
    msgCale_w->setFixedForeColour(Black);
    msgCale_w->setFitText(true);

    mcrKensu = new Chart(fraCale);
    place(mcrKensu, "mcrKensu", 4095, 3675, 3690, 3690);
    mcrKingaku = new Chart(fraCale);
    place(mcrKingaku, "mcrKingaku", 7875, 3675, 3690, 3690);
    // Seven rows, one per weekday, as laid out.
    mcrKensu->setRowCount(7);
    mcrKingaku->setRowCount(7);

    // The charts' captions: white frames over their top right corners.
    struct Caption
    {
        int x, width, labelX, labelWidth;
        const char* text;
    };
    static const Caption captions[] = {{6300, 1290, 75, 1140, "週別セット数"},
                                       {10200, 1140, 150, 990, "週別回数"}};
    for (int i = 0; i < 2; ++i) {
        const Caption& c = captions[i];
        auto* box = new QFrame(fraCale);
        const QByteArray boxName = "Frame8(" + QByteArray::number(i) + ")";
        place(box, boxName.constData(), c.x, 3750, c.width, 315);
        box->setFrameShape(QFrame::NoFrame);
        QPalette palette = box->palette();
        palette.setColor(QPalette::Window, White);
        palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
        box->setPalette(palette);
        box->setAutoFillBackground(true);
        auto* label = new QLabel(box);
        const QByteArray labelName = "Label14(" + QByteArray::number(i) + ")";
        place(label, labelName.constData(), c.labelX, 75, c.labelWidth, 165);
        label->setAlignment(Qt::AlignCenter);
        label->setText(QString::fromUtf8(c.text));
        box->raise();
        Frame8[i] = box;
        Label14[i] = label;
    }
}

QString CalendarView::helpText() const
{
    const QString br2 = QStringLiteral("\r\n\r\n");
    return QStringLiteral("実施状況を色と数字で把握できるカレンダーです。") + br2 +
           QStringLiteral("月毎のデータリストと週毎のデータリストを持ちます。") + br2 +
           QStringLiteral("色が実施状況（セット数）、数字が合計回数を表します。") + br2 +
           QStringLiteral("週毎で件数と台数をグラフ表示できます。") + br2;
}

struct CalendarView::History
{
    qint64 first = 0;  // day number of StartDate
    QVector<int> sets; // of every day from StartDate to LastDate
    WeekdayTallies weekdays;
    std::optional<qint64> lastDay; // of the last record of the history in the file

    qint64 dayCount() const { return sets.size(); }
    bool contains(qint64 day) const { return day >= first && day - first < dayCount(); }
    // The sets of a day; none outside the history.
    int setsOf(qint64 day) const { return contains(day) ? sets[day - first] : 0; }
};

void CalendarView::rebuild()
{
    // One reading of the file serves both halves.
    const std::shared_ptr<const History> history = readHistory();
    showMonths(history);
    showWeeks(history);
}

void CalendarView::DSP_CALE()
{
    showMonths(readHistory());
}

void CalendarView::DSP_CALE_W()
{
    showWeeks(readHistory());
}

std::shared_ptr<const CalendarView::History> CalendarView::readHistory()
{
    auto history = std::make_shared<History>();
    const Session& s = m_diary.session();
    if (s.StartDate.isEmpty())
        return history;
    const std::optional<qint64> first = DayNumbers::of(s.StartDate);
    const std::optional<qint64> last = DayNumbers::of(s.LastDate);
    const RecordList read = m_diary.document().readRecords();
    if (!first || !last)
        return history;
    history->first = *first;
    history->sets.resize(std::max<qint64>(*last - *first + 1, 0));
    // Records of one day stand together and share the text of their date: each date is read
    // once.
    const QString* previousText = nullptr;
    int* sets = nullptr; // of the previous record's day; none outside the history
    int weekday = 0;
    std::optional<qint64> day;
    for (const DiaryRecord& r : std::as_const(read.records)) {
        if (!previousText || !sameText(r.date, *previousText)) {
            day = DayNumbers::of(r.date);
            // A record dated outside the history (a file out of date order, a date that names
            // no day) has no cell.
            sets =
                day && history->contains(*day) ? history->sets.data() + (*day - *first) : nullptr;
            if (sets)
                weekday = Weekdays::of(*day);
        }
        previousText = &r.date;
        if (sets) {
            ++*sets;
            history->weekdays.addOn(weekday, r.count);
            history->lastDay = *day;
        }
    }
    return history;
}

void CalendarView::showMonths(const std::shared_ptr<const History>& history)
{
    Grid* g = msgCale;
    g->setRows(1);
    g->clearCells();
    g->select(0, 0);
    g->setText(QStringLiteral("年月"));
    g->setColWidth(0, 1310);
    for (int d = 1; d < MonthCols; ++d) {
        g->select(0, d);
        g->setText(QString::number(d));
        g->setColWidth(d, 315);
    }
    g->setColAlignment(0, Grid::Align::Centre);
    g->setFixedAlignment(0, Grid::Align::Centre);

    const Session& s = m_diary.session();
    if (s.StartDate.isEmpty())
        return;
    const MonthPeriods months(s.StartDate, s.LastDate);
    const std::optional<qint64> first = DayNumbers::of(s.StartDate);
    const std::optional<qint64> last = DayNumbers::of(s.LastDate);
    // Ends that name no day, or a last day before the first, leave no history to count.
    if (months.count() == 0 || !first || !last || *last < *first) {
        for (int band = 0; band < ActivityBands::Count; ++band)
            lblHan[band]->setText(ActivityBands::caption(band, 0));
        return;
    }

    // One row per month: its name, then the sets of each of its days; a day of the history
    // with records takes its band's colour, the other cells keep the grid's background. The
    // cells are made as they are drawn.
    struct Month
    {
        qint64 firstDay;
        int length;
    };
    auto month = [months](int row) {
        const int p = row - 1;
        return Month{QDate(months.year(p), months.month(p), 1).toJulianDay(), months.daysIn(p)};
    };
    g->setRowSource(
        months.count(),
        [history, months, month](int row, int col) -> QString {
            if (col == 0)
                return QStringLiteral("%1年%2月")
                    .arg(months.year(row - 1), 4, 10, QLatin1Char('0'))
                    .arg(months.month(row - 1), 2, 10, QLatin1Char('0'));
            const Month m = month(row);
            const int n = col <= m.length ? history->setsOf(m.firstDay + col - 1) : 0;
            return n > 0 ? QString::number(n) : QString();
        },
        [history, month](int row, int col) -> QColor {
            if (col == 0)
                return QColor();
            const Month m = month(row);
            const qint64 day = m.firstDay + col - 1;
            if (col > m.length || !history->contains(day))
                return QColor();
            return dayColour(history->setsOf(day));
        });

    // The current cell is the day of the last record, as counting record by record leaves it.
    if (history->lastDay) {
        const qint64 day = *history->lastDay;
        if (const std::optional<int> p = months.index(DayNumbers::text(day)))
            g->select(*p + 1, QDate::fromJulianDay(day).day());
    }
    if (g->rows() > MonthRowsShown)
        g->setTopRow(g->rows() - 1);

    // The days of the history in each band, band 0 the days without records.
    std::array<qint64, ActivityBands::Count> bandDays{};
    for (int sets : std::as_const(history->sets))
        ++bandDays[ActivityBands::of(sets)];
    for (int band = 0; band < ActivityBands::Count; ++band)
        lblHan[band]->setText(ActivityBands::caption(band, bandDays[band]));
}

void CalendarView::showWeeks(const std::shared_ptr<const History>& history)
{
    Grid* g = msgCale_w;
    g->setRows(1);
    g->clearCells();
    g->setFontSize(9);
    g->select(0, 0);
    g->setText(QStringLiteral("年月日"));
    g->setColWidth(0, 1310);
    for (int w = 1; w < WeekCols; ++w) {
        g->select(0, w);
        g->setText(Weekdays::label(w));
        g->setColWidth(w, 320);
        g->setFixedAlignment(w, Grid::Align::Centre);
    }
    g->setColAlignment(0, Grid::Align::Centre);
    g->setFixedAlignment(0, Grid::Align::Centre);

    const WeekdayTallies none;
    mcrKensu->setRowsOf(ChartRows::ofWeekdaySets(none));
    mcrKingaku->setRowsOf(ChartRows::ofWeekdayTotals(none));

    const Session& s = m_diary.session();
    if (s.StartDate.isEmpty())
        return;
    const WeekPeriods weeks(s.StartDate, s.LastDate);
    const std::optional<qint64> first = DayNumbers::of(s.StartDate);
    const std::optional<qint64> last = DayNumbers::of(s.LastDate);
    if (weeks.count() == 0 || !first || !last)
        return;

    // One row per week: its Sunday, then the sets of each of its days, those with records
    // coloured by their bands within the history. The cells are made as they are drawn.
    g->setRowSource(
        weeks.count(),
        [history, weeks](int row, int col) -> QString {
            const qint64 sunday = weeks.sunday(row - 1);
            if (col == 0)
                return QDate::fromJulianDay(sunday).toString(QStringLiteral("yy年MM月dd日"));
            const int n = history->setsOf(sunday + col - 1);
            return n > 0 ? QString::number(n) : QString();
        },
        [history, weeks](int row, int col) -> QColor {
            const qint64 day = weeks.sunday(row - 1) + col - 1;
            if (col == 0 || !history->contains(day))
                return QColor();
            return dayColour(history->setsOf(day));
        });
    if (history->lastDay) {
        const qint64 day = *history->lastDay;
        g->select(*weeks.index(day) + 1, Weekdays::of(day));
    }

    mcrKensu->setRowsOf(ChartRows::ofWeekdaySets(history->weekdays));
    mcrKingaku->setRowsOf(ChartRows::ofWeekdayTotals(history->weekdays));
    if (g->rows() > WeekRowsShown)
        g->setTopRow(g->rows() - 1);
}
