#include "MonthCalendar.h"
#include "ui/CalendarFit.h"
#include "ui/FocusMark.h"
#include "ui/LayoutFont.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QSpinBox>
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

    colourWeekends();

    // Our own title "2008年3月" between the month arrows, in place of Qt's, which puts the
    // month before the year: the year is a button that becomes a number box, the month a
    // button with a menu of the twelve.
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
    previous->setToolTip(QStringLiteral("前の月"));
    auto* next = new QToolButton(bar);
    next->setObjectName(QStringLiteral("calendarNextMonth"));
    next->setArrowType(Qt::RightArrow);
    next->setAutoRaise(true);
    next->setFocusPolicy(Qt::NoFocus);
    next->setToolTip(QStringLiteral("次の月"));
    QFont bold = f;
    bold.setBold(true);
    m_year = new QToolButton(bar);
    m_year->setObjectName(QStringLiteral("calendarYear"));
    m_year->setAutoRaise(true);
    m_year->setFocusPolicy(Qt::NoFocus);
    m_year->setFont(bold);
    m_year->setToolTip(QStringLiteral("年を選びます"));
    m_yearBox = new QSpinBox(bar);
    m_yearBox->setObjectName(QStringLiteral("calendarYearBox"));
    m_yearBox->setRange(minimumDate().year(), maximumDate().year());
    m_yearBox->setSuffix(QStringLiteral("年"));
    m_yearBox->setFont(f);
    m_yearBox->hide();
    m_month = new QToolButton(bar);
    m_month->setObjectName(QStringLiteral("calendarMonth"));
    m_month->setAutoRaise(true);
    m_month->setFocusPolicy(Qt::NoFocus);
    m_month->setFont(bold);
    m_month->setPopupMode(QToolButton::InstantPopup);
    m_month->setToolTip(QStringLiteral("月を選びます"));
    // No menu arrow: the title stays as narrow as the layout's calendar.
    m_month->setStyleSheet(
        QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    auto* months = new QMenu(m_month);
    months->setObjectName(QStringLiteral("calendarMonthMenu"));
    for (int m = 1; m <= 12; ++m)
        months->addAction(QStringLiteral("%1月").arg(m), this,
                          [this, m] { setCurrentPage(yearShown(), m); });
    m_month->setMenu(months);
    row->addWidget(previous);
    row->addStretch(1);
    row->addWidget(m_year);
    row->addWidget(m_yearBox);
    row->addWidget(m_month);
    row->addStretch(1);
    row->addWidget(next);
    connect(m_year, &QToolButton::clicked, this, &MonthCalendar::editYear);
    connect(m_yearBox, &QSpinBox::editingFinished, this, &MonthCalendar::yearEdited);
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
        view->installEventFilter(this);
    }
    CalendarFit::keepDaysWhole(this);
}

void MonthCalendar::colourWeekends()
{
    // Red Sundays and blue Saturdays, lighter on a dark desktop's days so that they still
    // stand out.
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    QTextCharFormat sunday;
    sunday.setForeground(dark ? QColor(255, 128, 128) : QColor(200, 0, 0));
    setWeekdayTextFormat(Qt::Sunday, sunday);
    QTextCharFormat saturday;
    saturday.setForeground(dark ? QColor(128, 176, 255) : QColor(0, 0, 200));
    setWeekdayTextFormat(Qt::Saturday, saturday);
}

void MonthCalendar::changeEvent(QEvent* event)
{
    QCalendarWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        colourWeekends();
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == dayView() && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        if (mods == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
            case Qt::Key_Select:
                emit dateClicked(selectedDate());
                return true;
            case Qt::Key_Home:
                if (m_today) {
                    setSelected(m_today());
                    return true;
                }
                break;
            default:
                break;
            }
        }
    }
    return QCalendarWidget::eventFilter(watched, event);
}

void MonthCalendar::paintCell(QPainter* painter, const QRect& rect, QDate date) const
{
    QCalendarWidget::paintCell(painter, rect, date);
    const QTableView* view = dayView();
    if (date == selectedDate() && view && view->hasFocus())
        FocusMark::paint(painter, rect, view->palette());
}

void MonthCalendar::setToday(std::function<QDate()> today)
{
    m_today = std::move(today);
}

void MonthCalendar::updateTitle(int year, int month)
{
    m_year->setText(QStringLiteral("%1年").arg(year));
    m_month->setText(QStringLiteral("%1月").arg(month));
}

QString MonthCalendar::titleText() const
{
    return m_year->text() + m_month->text();
}

void MonthCalendar::editYear()
{
    m_yearBox->setValue(yearShown());
    m_year->hide();
    m_yearBox->show();
    m_yearBox->setFocus(Qt::OtherFocusReason);
    m_yearBox->selectAll();
}

void MonthCalendar::yearEdited()
{
    if (!m_yearBox->isVisible())
        return;
    m_yearBox->hide();
    m_year->show();
    setCurrentPage(m_yearBox->value(), monthShown());
    if (QTableView* view = dayView())
        view->setFocus(Qt::OtherFocusReason);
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
