/*
 * Shows one year of the diary as day squares, for the whole diary or one item, and keeps the
 * heading, the legend's counts and the line about the current day in step with them. Choosing an
 * item, turning the year and refreshing all end in fill, which works m_days out anew from the
 * records; the day line reads m_days, while a tool tip goes through the records again for its
 * details. The year shown lives in m_days.year, where 0 means that none has been shown yet, so
 * refresh has to come before the rest is of use.
 */
#include "window/YearPage.h"

#include "calc/DayBands.h"
#include "calc/DayNumbers.h"
#include "calc/SharedText.h"
#include "calc/Weekdays.h"
#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "store/Numbers.h"
#include "ui/ColourLabel.h"
#include "ui/Colours.h"
#include "ui/YearSquares.h"
#include "views/calendar/ActivityBands.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The box's entry at index 0; item() tells it by that index, not by its text.
const QString WholeDiary = QStringLiteral("日記全体");
// A tool tip lists this many records of a day, then how many more there are.
constexpr int TipRecords = 15;

QString dayHeading(qint64 day)
{
    return DayNumbers::text(day) + QStringLiteral("（") + Weekdays::label(Weekdays::of(day)) +
           QStringLiteral("）");
}

} // namespace

YearPage::YearPage(DiaryContext& diary, QWidget* parent) : QWidget(parent), m_diary(diary)
{
    setObjectName(QStringLiteral("pageYear"));
    cboYearItem = new QComboBox(this);
    cboYearItem->setObjectName(QStringLiteral("cboYearItem"));
    cmdYearPrev = new QPushButton(QStringLiteral("◀"), this);
    cmdYearPrev->setObjectName(QStringLiteral("cmdYearPrev"));
    cmdYearPrev->setToolTip(QStringLiteral("前の年（PageUp）"));
    lblYear = new QLabel(this);
    lblYear->setObjectName(QStringLiteral("lblYear"));
    lblYear->setAlignment(Qt::AlignCenter);
    cmdYearNext = new QPushButton(QStringLiteral("▶"), this);
    cmdYearNext->setObjectName(QStringLiteral("cmdYearNext"));
    cmdYearNext->setToolTip(QStringLiteral("次の年（PageDown）"));
    // Both buttons get a width measured from the same sign, so they match whatever the font.
    for (QPushButton* button : {cmdYearPrev, cmdYearNext})
        button->setFixedWidth(button->fontMetrics().horizontalAdvance(QStringLiteral("◀")) + 24);
    // Room for a four-digit year, so the buttons beside it stay put while the years turn.
    lblYear->setMinimumWidth(lblYear->fontMetrics().horizontalAdvance(QStringLiteral("9999年")) +
                             12);

    picYear = new YearSquares(this);
    picYear->setObjectName(QStringLiteral("picYear"));
    QVector<QColor> colours;
    for (int band = 0; band < DayBands::Count; ++band)
        colours.append(ActivityBands::colour(band));
    picYear->setBandColours(colours);
    // Tips are made when asked for, so they tell the records as they are at that moment.
    picYear->setTipSource([this](int index) { return tipOf(index); });
    lblYearDay = new QLabel(this);
    lblYearDay->setObjectName(QStringLiteral("lblYearDay"));

    auto* top = new QHBoxLayout;
    top->addWidget(cboYearItem);
    top->addStretch();
    top->addWidget(cmdYearPrev);
    top->addWidget(lblYear);
    top->addWidget(cmdYearNext);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(2);
    for (int band = 0; band < DayBands::Count; ++band) {
        auto* label = new ColourLabel(this);
        label->setObjectName(QStringLiteral("lblYearBand(%1)").arg(band));
        label->setBack(band == 0 ? palette().color(QPalette::Base) : colours[band]);
        label->setFore(Colours::readableOn(label->back()));
        label->setSingleBorder(true);
        label->setAlignment(Qt::AlignCenter);
        label->setContentsMargins(4, 0, 4, 0);
        lblYearBand[band] = label;
        legend->addWidget(label);
    }
    lblYearMarks = new QLabel(QStringLiteral("斜線: 休みの日　枠: 今日"), this);
    lblYearMarks->setObjectName(QStringLiteral("lblYearMarks"));
    legend->addSpacing(8);
    legend->addWidget(lblYearMarks);
    legend->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(picYear, 0, Qt::AlignLeft);
    layout->addWidget(lblYearDay);
    layout->addLayout(legend);
    layout->addStretch();

    connect(cmdYearPrev, &QPushButton::clicked, this, [this] { turn(-1); });
    connect(cmdYearNext, &QPushButton::clicked, this, [this] { turn(1); });
    connect(picYear, &YearSquares::yearTurned, this, &YearPage::turn);
    connect(picYear, &YearSquares::dayOutside, this, &YearPage::showDay);
    connect(picYear, &YearSquares::currentChanged, this, &YearPage::showCurrent);
    // A new choice goes straight to fill, which leaves the year and the current square alone.
    connect(cboYearItem, &QComboBox::currentIndexChanged, this, &YearPage::fill);
}

void YearPage::changeEvent(QEvent* event)
{
    // The band of no record is the palette's base, as the squares paint it.
    if (event->type() == QEvent::PaletteChange && lblYearBand[0]) {
        // The text colour is worked out from the back, so the back is set first. The pointer is
        // null until the constructor has made the label, hence the test above.
        lblYearBand[0]->setBack(palette().color(QPalette::Base));
        lblYearBand[0]->setFore(Colours::readableOn(lblYearBand[0]->back()));
    }
    QWidget::changeEvent(event);
}

QString YearPage::item() const
{
    // Empty stands for the whole diary: index 0, and also -1 while the box has no entries.
    return cboYearItem->currentIndex() > 0 ? cboYearItem->currentText() : QString();
}

void YearPage::refresh(const QStringList& items, const RestList& rest)
{
    // Taken before clear(), which would lose it.
    const QString shown = cboYearItem->currentText();
    // Without this, emptying and filling the box would run fill on a half-made list and the old
    // rest days. It holds to the end of the method, so fill is reached by a call below instead.
    const QSignalBlocker quiet(cboYearItem);
    cboYearItem->clear();
    cboYearItem->addItem(WholeDiary);
    QStringList distinct;
    for (const QString& item : items)
        if (!item.isEmpty() && !distinct.contains(item))
            distinct.append(item);
    cboYearItem->addItems(distinct);
    // The whole diary comes first, so an item at 1 in distinct is at 2 in the box; an item no
    // longer there gives -1 + 1 = 0, the whole diary.
    cboYearItem->setCurrentIndex(std::max(0, int(distinct.indexOf(shown)) + 1));
    m_rest = rest;
    const qint64 today = m_diary.clock().today().toJulianDay();
    // The first showing, and a day that turned, bring today's year.
    if (m_days.year == 0 || (today != m_today && m_days.indexOf(m_today) >= 0)) {
        // The condition above needed the old day: the page moves on only if the squares held it,
        // and another year being looked at stays. The new day has to be set before showDay, as
        // fill marks today by it.
        m_today = today;
        showDay(QDate::fromJulianDay(today));
        return;
    }
    m_today = today;
    fill();
}

void YearPage::showDay(const QDate& day)
{
    // The same limits as in turn. An invalid date has year 0 and is dropped here too.
    if (day.year() < 1 || day.year() > 9999)
        return;
    showYear(YearDays::yearShowing(day.toJulianDay()), day);
}

void YearPage::turn(int step)
{
    // Read before the squares are given their new first day, which would change the date at this
    // index.
    const QDate current = picYear->dateAt(picYear->current());
    const int year = m_days.year + step;
    if (year < 1 || year > 9999)
        return;
    // The same day of the other year, where the keyboard goes on.
    QDate day = current.addYears(step);
    // From 29 February 2024 a step of 1 gives 28 February 2025. With no valid day, or one that
    // belongs to another year's squares, 1 January is taken.
    if (!day.isValid() || YearDays::yearShowing(day.toJulianDay()) != year)
        day = QDate(year, 1, 1);
    showYear(year, day);
}

void YearPage::showYear(int year, const QDate& current)
{
    // fill takes the year from here, and the index below is right only after fill has set the new
    // first day.
    m_days.year = year;
    fill();
    const int index = m_days.indexOf(current.toJulianDay());
    picYear->setCurrent(index >= 0 ? index : m_days.indexOf(QDate(year, 1, 1).toJulianDay()));
    // fill told the line for the square that was current before, so it is told again.
    showCurrent();
}

void YearPage::fill()
{
    // Copied out because m_days is replaced as a whole below.
    const int year = m_days.year;
    const QString chosen = item();
    m_days = YearDays::of(m_diary.document().readRecords().records, year, chosen,
                          RestDays::of(m_rest, chosen));
    YearSquares::Squares squares;
    std::array<int, DayBands::Count> bandDays{};
    for (int i = 0; i < YearDays::Count; ++i) {
        const qint64 day = m_days.first + i;
        YearSquares::Square& s = squares[i];
        s.band = quint8(DayBands::of(m_days.sets[i]));
        // The squares can reach into the neighbouring years. Such days are drawn and flagged, but
        // the legend counts only days of the year itself.
        const bool outside = QDate::fromJulianDay(day).year() != year;
        s.flags = (outside ? YearSquares::Outside : 0) | (m_days.rest[i] ? YearSquares::Rest : 0) |
                  (day == m_today ? YearSquares::Today : 0);
        if (!outside)
            ++bandDays[s.band];
    }
    picYear->setSquares(QDate::fromJulianDay(m_days.first), squares);
    for (int band = 0; band < DayBands::Count; ++band)
        lblYearBand[band]->setText(ActivityBands::caption(band, bandDays[band]));
    lblYear->setText(QStringLiteral("%1年").arg(year));
    cmdYearPrev->setEnabled(year > 1);
    cmdYearNext->setEnabled(year < 9999);
    // The current square may be the same while its figures are not, so the line is always renewed.
    showCurrent();
}

void YearPage::showCurrent()
{
    const QString line = dayLine(picYear->current());
    lblYearDay->setText(line);
    picYear->setAccessibleDescription(line);
}

QString YearPage::dayLine(int index) const
{
    // No current square, or an index past the squares, gives an empty line.
    if (index < 0 || index >= YearDays::Count)
        return QString();
    const qint64 day = m_days.first + index;
    QString line = dayHeading(day);
    if (day == m_today)
        line += QStringLiteral(" 今日");
    if (m_days.rest[index])
        line += QStringLiteral(" 休み");
    const int sets = m_days.sets[index];
    if (sets == 0)
        return line + QStringLiteral("　記録なし");
    line += QStringLiteral("　%1件").arg(sets);
    // A total is told only for a single item; for the whole diary tipOf gives one per item
    // instead.
    if (!item().isEmpty())
        line += QStringLiteral("・合計 %1").arg(m_days.totals[index]);
    return line;
}

QString YearPage::tipOf(int index) const
{
    if (index < 0 || index >= YearDays::Count)
        return QString();
    const qint64 day = m_days.first + index;
    const QString chosen = item();
    QStringList lines{dayLine(index)};
    // The day's records in file order, and each item's total for the whole diary.
    QStringList records;
    // Records past the limit are only counted: 18 on a day give 15 lines and ほか 3件. The totals
    // below still take in all 18.
    int more = 0;
    QMap<QString, qint64> totals;
    // The map sorts by name; this keeps the items in the order they first appear on the day.
    QStringList order;
    QString lastDate;
    bool onDay = false;
    bool known = false;
    for (const DiaryRecord& r : m_diary.document().readRecords().records) {
        // The date is worked out again only when its text is not shared with the record before, so
        // onDay holds for a whole run of records. known makes sure the first record is worked out.
        if (!known || !sharesText(r.date, lastDate)) {
            lastDate = r.date;
            known = true;
            onDay = DayNumbers::of(r.date) == day;
        }
        if (!onDay || (!chosen.isEmpty() && r.item != chosen))
            continue;
        if (records.size() < TipRecords) {
            QString text = r.time + QStringLiteral("　");
            if (chosen.isEmpty())
                text += r.item + QStringLiteral("　");
            text += Numbers::formatCount(r.count);
            if (!r.note.isEmpty())
                text += QStringLiteral("　") + r.note;
            records.append(text);
        } else {
            ++more;
        }
        if (!totals.contains(r.item))
            order.append(r.item);
        // Rounded at each addition, so the order of the records can matter to the total.
        totals[r.item] = Numbers::addRounded(totals.value(r.item), r.count);
    }
    lines += records;
    if (more > 0)
        lines.append(QStringLiteral("ほか %1件").arg(more));
    // With one item chosen, the first line already has its total.
    if (chosen.isEmpty() && !order.isEmpty()) {
        QStringList parts;
        for (const QString& name : order)
            parts.append(name + QLatin1Char(' ') + QString::number(totals.value(name)));
        lines.append(QStringLiteral("合計: ") + parts.join(QStringLiteral("・")));
    }
    return lines.join(QLatin1Char('\n'));
}
