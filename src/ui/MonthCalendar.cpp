#include "MonthCalendar.h"
#include "ui/LayoutFont.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

MonthCalendar::MonthCalendar(QWidget* parent) : QCalendarWidget(parent)
{
    const QFont f = LayoutFont::proportional(9);
    setFont(f);
    setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    setFirstDayOfWeek(Qt::Sunday);
    setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setGridVisible(true);

    QTextCharFormat sunday;
    sunday.setForeground(QColor(200, 0, 0));
    setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(QColor(0, 0, 200));
    setWeekdayTextFormat(Qt::Saturday, saturday);

    // Our own title "2008年3月" between the month arrows, in place of Qt's month menu and
    // year box, which put the month before the year.
    setNavigationBarVisible(false);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("calendarTitleBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* previous = new QToolButton(bar);
    previous->setObjectName(QStringLiteral("calendarPreviousMonth"));
    previous->setArrowType(Qt::LeftArrow);
    previous->setAutoRaise(true);
    previous->setFocusPolicy(Qt::NoFocus);
    auto* next = new QToolButton(bar);
    next->setObjectName(QStringLiteral("calendarNextMonth"));
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    next->setFocusPolicy(Qt::NoFocus);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("calendarTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    QFont bold = f;
    bold.setBold(true);
    m_title->setFont(bold);
    row->addWidget(previous);
    row->addWidget(m_title, 1);
    row->addWidget(next);
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, bar);

    connect(previous, &QToolButton::clicked, this, &QCalendarWidget::showPreviousMonth);
    connect(next, &QToolButton::clicked, this, &QCalendarWidget::showNextMonth);
    connect(this, &QCalendarWidget::currentPageChanged, this, &MonthCalendar::updateTitle);
    // Only a click by the user is a date click; selecting from code is silent.
    connect(this, &QCalendarWidget::clicked, this, [this](QDate date) {
        if (date == selectedDate())
            emit dateClicked(date);
    });
    updateTitle(yearShown(), monthShown());

    // The layout's calendar is small: let the day cells shrink to fit it rather than scroll.
    if (QTableView* view = dayView()) {
        view->horizontalHeader()->setMinimumSectionSize(1);
        view->verticalHeader()->setMinimumSectionSize(1);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
}

void MonthCalendar::updateTitle(int year, int month)
{
    m_title->setText(QStringLiteral("%1年%2月").arg(year).arg(month));
}

QString MonthCalendar::titleText() const
{
    return m_title->text();
}

void MonthCalendar::setSelected(const QDate& date)
{
    if (!date.isValid())
        return;
    setSelectedDate(date);
    setCurrentPage(date.year(), date.month());
}

QTableView* MonthCalendar::dayView() const
{
    return findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
}

QWidget* MonthCalendar::dayCellWidget()
{
    QTableView* view = dayView();
    return view ? view->viewport() : nullptr;
}

QPoint MonthCalendar::dayCellCentre(const QDate& date)
{
    QTableView* view = dayView();
    if (!view || !date.isValid())
        return QPoint();
    setCurrentPage(date.year(), date.month());
    const QAbstractItemModel* model = view->model();
    // Row 0 holds the day names; six weeks follow, the first one starting on or before the
    // 1st (a week earlier when the 1st falls on the first column). Of the cells one week
    // apart that could hold the date, the right one shows its day number.
    const QDate first(date.year(), date.month(), 1);
    const int offset = (first.dayOfWeek() - int(firstDayOfWeek()) + 7) % 7;
    const int firstRow = horizontalHeaderFormat() == NoHorizontalHeader ? 0 : 1;
    const int firstCol = verticalHeaderFormat() == NoVerticalHeader ? 0 : 1;
    for (int cell = offset + date.day() - 1; cell <= offset + date.day() + 6; cell += 7) {
        if (cell < 0 || cell >= 42)
            continue;
        const QModelIndex index = model->index(firstRow + cell / 7, firstCol + cell % 7);
        if (model->data(index, Qt::DisplayRole).toInt() == date.day())
            return view->visualRect(index).center();
    }
    return QPoint();
}
