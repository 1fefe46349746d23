/*
 * Shows streaks, this week's days and today's totals for each menu item and for the whole diary,
 * and lets the weekly and daily goals be typed into the table. refresh() reads everything through
 * the document, keeps the outcome in m_table and m_goals, and refills the table and the pages
 * below it. Bars and edits go by that snapshot, in which table row r stands for m_table.items[r -
 * 1]. An edit runs from editGoal() through eventFilter() to saveGoal(), which gives the document
 * both the goal that was shown and the new one and then refreshes.
 */
#include "window/StreaksWindow.h"

#include "calc/DayNumbers.h"
#include "calc/Weekdays.h"
#include "document/Clock.h"
#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/DiaryFiles.h"
#include "store/RestFile.h"
#include "ui/AccessibleNames.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/LayoutFont.h"
#include "ui/Twips.h"
#include "window/RestPage.h"
#include "window/YearPage.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Names the last row of the table. That row is not in m_table.items, so barAt() and editGoal()
// turn it down by its number, not by this text.
const QString WholeDiary = QStringLiteral("日記全体");
const QColor MetColour(96, 176, 96);
const QColor OpenColour(240, 160, 64);

// Draws the grid's own cell, then a small bar along its bottom edge.
class BarDelegate : public QStyledItemDelegate
{
public:
    // The grid is the delegate's parent and so deletes it. The window pointer is only borrowed, to
    // ask barAt() at each painting.
    BarDelegate(StreaksWindow* window, Grid* grid)
        : QStyledItemDelegate(grid), m_window(window), m_grid(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // This is the delegate for the whole view, not the one set for a column, so the call does
        // not come back here. It paints the text and selection as in the other columns.
        m_grid->itemDelegate()->paint(painter, option, index);
        // The header row is the grid's horizontal header: model row r is grid row r + 1.
        const StreaksWindow::Bar bar = m_window->barAt(index.row() + 1, index.column());
        // A negative fill means there is no goal to draw. A fill of 0 goes on and draws the frame
        // alone, so a goal not yet begun can still be seen.
        if (bar.fill < 0)
            return;
        // Behind the text, as far as the goal is reached: green once it is met.
        const QRect cell = option.rect.adjusted(2, 2, -2, -2);
        QColor colour = bar.met ? MetColour : OpenColour;
        // The cell has been painted already, so the bar lies over its text; a largely transparent
        // colour keeps the figures readable.
        colour.setAlpha(90);
        // The view uses the same painter for the cells that follow, so pen and brush must be put
        // back.
        painter->save();
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        // Adding 0.5 rounds to the nearest pixel: three days of four in a cell 50 wide give 37.5,
        // drawn as 38.
        painter->drawRect(
            QRect(cell.topLeft(), QSize(int(cell.width() * bar.fill + 0.5), cell.height())));
        painter->setPen(colour.darker(130));
        painter->setBrush(Qt::NoBrush);
        // An outline drawn with a pen one pixel wide reaches one pixel past the rectangle's size,
        // so the rectangle is made that much smaller to stay within the cell.
        painter->drawRect(cell.adjusted(0, 0, -1, -1));
        painter->restore();
    }

private:
    StreaksWindow* m_window;
    Grid* m_grid;
};

QString days(int n)
{
    return QStringLiteral("%1日").arg(n);
}

// Three days done with a goal of four read "3/4日"; with no goal, "3日". An empty goal text is what
// marks a missing goal.
QString goalText(const QString& done, const QString& goal, const QString& unit)
{
    return goal.isEmpty() ? done + unit : done + QLatin1Char('/') + goal + unit;
}

} // namespace

// Lays out the table, the goal editor and the tab pages but reads no file; the figures appear with
// the first refresh().
StreaksWindow::StreaksWindow(DiaryContext& diary, QWidget* parent)
    : QWidget(parent, Qt::Window), m_diary(diary)
{
    setObjectName(QStringLiteral("frmStreaks"));
    setWindowTitle(QStringLiteral("連続記録と目標"));
    setFont(LayoutFont::proportional(9));

    lblStreaksDay = new QLabel(this);
    lblStreaksDay->setObjectName(QStringLiteral("lblStreaksDay"));
    lblStreaksDay->setFont(LayoutFont::proportional(11.25));

    // Starts with the heading row alone, which the grid counts as row 0, so the data rows begin at
    // 1.
    msgStreaks = new Grid(1, 0, this);
    msgStreaks->setObjectName(QStringLiteral("msgStreaks"));
    // rowOf in refresh() gives its texts in exactly this order, and the column constants used for
    // bars and editing must agree with it. The widths are in twips.
    layOutColumns(*msgStreaks, 10.5,
                  {{"項目", 1950, Grid::Align::Left},
                   {"連続", 1050, Grid::Align::Right},
                   {"最長", 1050, Grid::Align::Right},
                   {"最長の期間", 2550, Grid::Align::Centre},
                   {"今週", 1200, Grid::Align::Right},
                   {"週の目標", 1050, Grid::Align::Right},
                   {"今日", 1350, Grid::Align::Right},
                   {"一日の目標", 1200, Grid::Align::Right}});
    // Only these two columns set a figure against a goal, so only they get the bars; the others
    // keep the grid's own delegate.
    for (const int col : {int(WeekCol), int(TodayCol)})
        msgStreaks->setItemDelegateForColumn(col, new BarDelegate(this, msgStreaks));

    // One editor serves all goal cells. As a child of the viewport it can take a cell's rectangle
    // as its geometry, and it is clipped where the cells are.
    txtGoal = new QLineEdit(msgStreaks->viewport());
    txtGoal->setObjectName(QStringLiteral("txtGoal"));
    txtGoal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtGoal->hide();
    // The window must see Enter and Escape before the editor does; see eventFilter().
    txtGoal->installEventFilter(this);

    lblGoalHint = new QLabel(
        QStringLiteral("週の目標（1～7日）と一日の目標（回数の合計）は、欄をクリックするか矢印"
                       "キーで選んで Enter か F2 を押して入力し、Enter で保存します（Esc で取り"
                       "消し）。空にすると目標なしです。"),
        this);
    lblGoalHint->setObjectName(QStringLiteral("lblGoalHint"));
    lblGoalHint->setWordWrap(true);
    cmdStreaksClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdStreaksClose->setObjectName(QStringLiteral("cmdStreaksClose"));
    connect(cmdStreaksClose, &QPushButton::clicked, this, &QWidget::close);

    m_yearPage = new YearPage(m_diary, this);
    // Read only: unlike msgStreaks it has no click handler or event filter. Goals are set in the
    // upper table, and fillGoalWeeks() fills this one.
    msgGoalWeeks = new Grid(1, 0, this);
    msgGoalWeeks->setObjectName(QStringLiteral("msgGoalWeeks"));
    layOutColumns(*msgGoalWeeks, 10.5,
                  {{"項目", 1950, Grid::Align::Left},
                   {"週の目標", 1050, Grid::Align::Right},
                   {"達成", 900, Grid::Align::Right},
                   {"未達", 900, Grid::Align::Right},
                   {"直近4週", 1500, Grid::Align::Right},
                   {"直近12週", 1500, Grid::Align::Right},
                   {"直近52週", 1500, Grid::Align::Right},
                   {"最長連続", 1200, Grid::Align::Right}});
    lblGoalWeeksNote = new QLabel(this);
    lblGoalWeeksNote->setObjectName(QStringLiteral("lblGoalWeeksNote"));
    lblGoalWeeksNote->setWordWrap(true);
    auto* weeksPage = new QWidget(this);
    weeksPage->setObjectName(QStringLiteral("pageGoalWeeks"));
    auto* weeksLayout = new QVBoxLayout(weeksPage);
    weeksLayout->addWidget(msgGoalWeeks);
    weeksLayout->addWidget(lblGoalWeeksNote);
    // The grid above has a fixed height, so the stretch takes what is left over and keeps the
    // table and its note at the top of the page.
    weeksLayout->addStretch();
    m_restPage = new RestPage(m_diary, this);
    tabStreaks = new QTabWidget(this);
    tabStreaks->setObjectName(QStringLiteral("tabStreaks"));
    tabStreaks->addTab(m_yearPage, QStringLiteral("一年の記録"));
    tabStreaks->addTab(weeksPage, QStringLiteral("週の目標の記録"));
    tabStreaks->addTab(m_restPage, QStringLiteral("休みの日"));

    // Made without a parent, because setWidget() below hands it to the scroll area, which then
    // owns it.
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("streaksContents"));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(cmdStreaksClose);
    auto* layout = new QVBoxLayout(m_contents);
    layout->addWidget(lblStreaksDay);
    layout->addWidget(msgStreaks);
    layout->addWidget(lblGoalHint);
    layout->addWidget(tabStreaks, 1);
    layout->addLayout(bottom);

    int width = 0;
    for (int c = 0; c < ColumnCount; ++c)
        width += Twips::toPixels(msgStreaks->colWidth(c));
    // On a window narrower than the table's columns together, the contents keep this width and the
    // scroll area scrolls, instead of the columns being cut off.
    m_contents->setMinimumWidth(width + 40);
    // Where the screen is too small for the window, its contents scroll.
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("streaksScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The keys go to the controls, the table first, not to the area around them.
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // Lets the contents grow with the window, so that the tabs get the extra height; without it
    // they would stay at their own size.
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_contents);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);
    AccessibleNames::apply(this);

    // The handler asks the grid for its current cell, the same source Enter and F2 use in
    // eventFilter(), so both ways open the same editor.
    connect(msgStreaks, &Grid::cellClicked, this,
            [this] { editGoal(msgStreaks->row(), msgStreaks->col()); });
    msgStreaks->installEventFilter(this);
    // The records, the menu and goals another program changed show here at once, and the rest
    // days whoever changed them; the goals this window saves it shows itself.
    connect(
        &m_diary.document(), &DiaryDocument::filesChanged, this,
        [this](const QStringList& files, DiaryDocument::Source source) {
            if (isVisible() &&
                (files.contains(DiaryFiles::Data) || files.contains(DiaryFiles::Menu) ||
                 files.contains(RestFile::FileName) ||
                 (source == DiaryDocument::Source::Outside && files.contains(GoalFile::FileName))))
                refresh();
        });
}

// Tells at most one trouble, the gravest first: a file that cannot be read, then lines that cannot
// be used, then a mere notice from the read.
void StreaksWindow::tellGoalTrouble(const ReadResult<GoalList>& read)
{
    QString text;
    if (read.status == ReadStatus::Unreadable) {
        text = read.error + QStringLiteral("\r\n\r\n目標は表示も保存もできません。");
    } else if (!read.value.badLines.isEmpty()) {
        QStringList lines;
        // Each line is cut to 100 characters so that one overlong line cannot swell the message.
        for (const GoalBadLine& bad : read.value.badLines)
            lines.append(QStringLiteral("%1行目: %2").arg(bad.lineNumber).arg(bad.text.left(100)));
        // The right side is worked out before lines is replaced, so size() is still the full
        // number: 12 bad lines give ten and "ほか 2 行".
        if (lines.size() > 10)
            lines = lines.mid(0, 10) << QStringLiteral("ほか %1 行").arg(lines.size() - 10);
        // The file name is put in before the bad lines are added, so a "%1" within those lines is
        // left as it is.
        text = QStringLiteral("「%1」に目標として読めない行があります。\r\n"
                              "これらの行は使われませんが、ファイルにはそのまま残ります。\r\n\r\n")
                   .arg(GoalFile::FileName) +
               lines.join(QStringLiteral("\r\n"));
    } else if (!read.notice.isEmpty()) {
        text = read.notice;
    }
    // Told once for the same trouble, not at every refresh.
    if (text.isEmpty() || text == m_toldGoalTrouble) {
        // A read without trouble forgets the last message; if the same trouble comes back later,
        // it is told again.
        if (text.isEmpty())
            m_toldGoalTrouble.clear();
        return;
    }
    // Remembered before it is told, so that a refresh happening while the message is up finds it
    // already told.
    m_toldGoalTrouble = text;
    m_diary.notifier().tell(true, QStringLiteral("目標の読み込み"), text);
}

// Follows the same order and limits as tellGoalTrouble(), but remembers its message separately, so
// goal trouble and rest day trouble do not silence or repeat each other.
void StreaksWindow::tellRestTrouble(const ReadResult<RestList>& read)
{
    QString text;
    if (read.status == ReadStatus::Unreadable) {
        text = read.error + QStringLiteral("\r\n\r\n休みの日は表示も保存もできません。連続記録は"
                                           "休みの日なしで数えます。");
    } else if (!read.value.badLines.isEmpty()) {
        QStringList lines;
        for (const RestBadLine& bad : read.value.badLines)
            lines.append(QStringLiteral("%1行目: %2").arg(bad.lineNumber).arg(bad.text.left(100)));
        if (lines.size() > 10)
            lines = lines.mid(0, 10) << QStringLiteral("ほか %1 行").arg(lines.size() - 10);
        text = QStringLiteral("「%1」に休みの日として読めない行があります。\r\n"
                              "これらの行は使われませんが、ファイルにはそのまま残ります。\r\n\r\n")
                   .arg(RestFile::FileName) +
               lines.join(QStringLiteral("\r\n"));
    } else if (!read.notice.isEmpty()) {
        text = read.notice;
    }
    // Told once for the same trouble, as the goals' are.
    if (text.isEmpty() || text == m_toldRestTrouble) {
        if (text.isEmpty())
            m_toldRestTrouble.clear();
        return;
    }
    m_toldRestTrouble = text;
    m_diary.notifier().tell(true, QStringLiteral("休みの日の読み込み"), text);
}

// The one place where the window's figures are renewed. Every part is filled from the same reading
// of menu, goals, rest days and records, so the table and the pages agree with each other.
void StreaksWindow::refresh()
{
    // The rows are about to be rebuilt and may stand for other items, so an open editor is closed
    // first and what was typed in it is dropped.
    cancelEdit();
    const QDate today = m_diary.clock().today();
    lblStreaksDay->setText(QStringLiteral("%1（%2）の連続記録と目標")
                               .arg(today.toString(QStringLiteral("yyyy/MM/dd")),
                                    Weekdays::label(Weekdays::of(today.toJulianDay()))));
    const QStringList items = m_diary.document().readMenu();
    const ReadResult<GoalList> read = m_diary.document().readGoals();
    const ReadResult<RestList> rest = m_diary.document().readRest();
    // The goals are passed as well, because the table also holds how each item's past weeks met
    // its weekly goal, which fillGoalWeeks() shows.
    m_table = Streaks::of(m_diary.document().readRecords().records, items, today.toJulianDay(),
                          rest.value, read.value);
    // editGoal() refuses to open while this is false, so a goal cannot be typed over a file whose
    // goals could not be read.
    m_goalsReadable = read.status != ReadStatus::Unreadable;
    m_goals = read.value;
    tellGoalTrouble(read);
    tellRestTrouble(rest);
    // Must come after m_table and m_goals are set, as it works from both.
    fillGoalWeeks();
    m_yearPage->refresh(items, rest.value);
    m_restPage->refresh(items, rest);

    // Scroll position and current cell are noted before the rows are dropped, since setRows(1)
    // leaves only the heading.
    const int top = msgStreaks->topRow();
    // The keyboard's place in the grid stays where it was.
    const int row = msgStreaks->row();
    const int col = msgStreaks->col();
    msgStreaks->setRows(1);
    auto rowOf = [](const QString& item, const StreakFigures& f, const Goal& goal) {
        // Without any run there is no first or last day to show, so the period stays blank.
        const bool run = f.longest.days > 0;
        const QString weekGoal = GoalFile::weekDaysText(goal);
        const QString dayGoal = GoalFile::dayTotalText(goal);
        return QStringList{item,
                           days(f.current.days),
                           days(f.longest.days),
                           run ? DayNumbers::text(f.longest.first) + QStringLiteral("～") +
                                     DayNumbers::text(f.longest.last)
                               : QString(),
                           goalText(QString::number(f.weekDays), weekGoal, QStringLiteral("日")),
                           weekGoal.isEmpty() ? QString() : weekGoal + QStringLiteral("日"),
                           goalText(QString::number(f.todayTotal), dayGoal, QString()),
                           dayGoal};
    };
    // One row for each entry and in the table's own order: barAt(), editGoal() and saveGoal() all
    // take row - 1 as the index into m_table.items.
    for (qsizetype i = 0; i < m_table.items.size(); ++i)
        msgStreaks->appendRow(
            rowOf(m_table.items[i], m_table.perItem[i], m_goals.of(m_table.items[i])));
    // An empty Goal leaves the goal columns blank, as goals belong to single items.
    msgStreaks->appendRow(rowOf(WholeDiary, m_table.whole, Goal()));
    // After items have left the menu the old position may lie past the end; it is then not
    // restored. The same holds for the current cell below.
    if (top > 0 && top < msgStreaks->rows())
        msgStreaks->setTopRow(top);
    if (row >= 1 && row < msgStreaks->rows())
        msgStreaks->select(row, col);
    // Room for every row up to twenty, then the grid scrolls.
    const int shown = std::min(msgStreaks->rows(), 21);
    // The count takes in the heading and the whole diary's row. Five items make 7 rows, all shown;
    // thirty make 32, of which 21 fit and the rest scroll.
    msgStreaks->setFixedHeight(shown * (msgStreaks->rowHeightPixels() + 1) + 6);
}

namespace {

// "3/4（75%）": of the weeks judged, those met; empty when none is.
QString shareText(const GoalWeeks::Share& share)
{
    // Also keeps the percentage below from dividing by zero.
    if (share.judged == 0)
        return QString();
    // Multiplying by 100.0 first makes the division a floating one: 2 weeks of 3 give 66.7, shown
    // as 67%.
    return QStringLiteral("%1/%2（%3%）")
        .arg(share.met)
        .arg(share.judged)
        .arg(qRound(100.0 * share.met / share.judged));
}

} // namespace

// Lists the items that have a weekly goal, from the figures refresh() has just worked out; it
// reads no file itself.
void StreaksWindow::fillGoalWeeks()
{
    msgGoalWeeks->setRows(1);
    QStringList told;
    for (qsizetype i = 0; i < m_table.items.size(); ++i) {
        const QString& item = m_table.items[i];
        const Goal goal = m_goals.of(item);
        // An item standing twice in the menu is shown once here, since goals are looked up by name
        // and both would have the same one. The upper table keeps both rows.
        if (goal.weekDays == 0 || told.contains(item))
            continue;
        told.append(item);
        const GoalWeeks& w = m_table.perItem[i].weeks;
        msgGoalWeeks->appendRow(
            {item, QStringLiteral("%1日").arg(goal.weekDays), QStringLiteral("%1週").arg(w.met),
             QStringLiteral("%1週").arg(w.missed), shareText(w.last4), shareText(w.last12),
             shareText(w.last52), QStringLiteral("%1週").arg(w.longestRun)});
    }
    // One row means only the heading is there, so the note says where to set a goal instead of
    // explaining the figures.
    lblGoalWeeksNote->setText(
        msgGoalWeeks->rows() == 1
            ? QStringLiteral("週の目標がある項目はありません。週の目標は上の表で決めます。")
            : QStringLiteral("週の目標がある項目の、最初の記録の週から先週までです（週は日曜から"
                             "土曜）。「3/4」は数えた 4 週のうち 3 週達成です。休みだけの週は"
                             "数えません。"));
    // Heading and up to ten items are shown in full; beyond that the grid scrolls.
    const int shown = std::min(msgGoalWeeks->rows(), 11);
    msgGoalWeeks->setFixedHeight(shown * (msgGoalWeeks->rowHeightPixels() + 1) + 6);
}

QSize StreaksWindow::sizeHint() const
{
    // The contents whole where the screen has room (the scroll area's own hint is capped).
    const QMargins m = layout()->contentsMargins();
    return m_contents->sizeHint().expandedTo(m_contents->minimumSizeHint()) +
           QSize(m.left() + m.right(), m.top() + m.bottom());
}

// Tells the delegate how far a cell's goal is reached. The row is the grid's, with the heading as
// 0. Cells without a goal, and the whole diary's row, get a default Bar.
StreaksWindow::Bar StreaksWindow::barAt(int row, int col) const
{
    const qsizetype i = row - 1;
    if (i < 0 || i >= m_table.items.size() || (col != WeekCol && col != TodayCol))
        return {};
    const Goal goal = m_goals.of(m_table.items[i]);
    const StreakFigures& f = m_table.perItem[i];
    double done = 0;
    double target = 0;
    // Asking for a goal above 0 here keeps the division at the end from having a zero weekly
    // target.
    if (col == WeekCol && goal.weekDays > 0) {
        done = f.weekDays;
        target = goal.weekDays;
    } else if (col == TodayCol && goal.dayTotal) {
        done = double(f.todayTotal);
        target = *goal.dayTotal;
    } else {
        return {};
    }
    // Three days of four give a fill of 0.75, not met. Five of four would give 1.25, which is held
    // to 1 so the bar stays in its cell, and it counts as met.
    return {std::clamp(done / target, 0.0, 1.0), done >= target};
}

// Returns whether an editor was opened; eventFilter() passes this on, so a key pressed on another
// cell still reaches the grid.
bool StreaksWindow::editGoal(int row, int col)
{
    // Comes before the checks, so a click on any other cell closes an open editor without saving.
    cancelEdit();
    if (row < 1 || row > m_table.items.size() || (col != WeekGoalCol && col != DayGoalCol) ||
        !m_goalsReadable)
        return false;
    // saveGoal() goes by this remembered cell, not by the grid's current one, which could have
    // moved in the meantime.
    m_editRow = row;
    m_editCol = col;
    const Goal goal = m_goals.of(m_table.items[row - 1]);
    txtGoal->setText(col == WeekGoalCol ? GoalFile::weekDaysText(goal)
                                        : GoalFile::dayTotalText(goal));
    // Placed once, when it opens: the editor covers the cell where it lies at that moment.
    txtGoal->setGeometry(msgStreaks->cellRect(row, col));
    txtGoal->show();
    txtGoal->selectAll();
    txtGoal->setFocus();
    return true;
}

void StreaksWindow::cancelEdit()
{
    // Row 0 is the heading and is never edited, so it serves as the mark for no edit; saveGoal()
    // then returns at once.
    m_editRow = 0;
    if (txtGoal)
        txtGoal->hide();
}

void StreaksWindow::saveGoal()
{
    if (m_editRow < 1 || m_editRow > m_table.items.size())
        return;
    const QString item = m_table.items[m_editRow - 1];
    // The goal as last read and displayed. It supplies the field that is not being edited and
    // tells setGoal() what the user was looking at.
    const Goal shown = m_goals.of(item);
    // Full-width digits typed through an input method read as the plain ones.
    const QString plain = txtGoal->text().normalized(QString::NormalizationForm_KC);
    Goal goal;
    // Both fields are parsed together, the typed one and the other as shown. Typing 3 as the
    // weekly goal beside a daily goal of 20 therefore saves 3 and 20, and the untouched goal is
    // not lost.
    const QString reason = m_editCol == WeekGoalCol
                               ? GoalFile::parseFields(plain, GoalFile::dayTotalText(shown), goal)
                               : GoalFile::parseFields(GoalFile::weekDaysText(shown), plain, goal);
    // An empty reason means the text was accepted. Otherwise nothing is written, and the editor
    // stays open with its text selected, ready to be typed over.
    if (!reason.isEmpty()) {
        m_diary.dialogs().warning(QStringLiteral("入力確認"), reason + QStringLiteral("。"));
        txtGoal->setFocus();
        txtGoal->selectAll();
        return;
    }
    const WriteStatus status = m_diary.document().setGoal(item, shown, goal);
    // A conflict goes on to refresh() below, which closes the editor and shows the goals now in
    // the file. Any other failure returns early and leaves the typed text in the editor, so it can
    // be tried again.
    if (status.conflict) {
        m_diary.dialogs().warning(
            QStringLiteral("保存中止"),
            status.error + QStringLiteral("\r\n\r\n上書きせずに、いまのファイルの目標を表示し直し"
                                          "ます。"));
    } else if (!status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\n目標は保存されていません。"));
        txtGoal->setFocus();
        return;
    }
    // Needed here because the filesChanged handler passes over goals unless the change came from
    // outside.
    refresh();
    // The editor that had the focus is now hidden; giving it to the table lets the arrow keys go
    // on from the same cell.
    msgStreaks->setFocus();
}

// Sees the keys of both the goal editor and the table, the two widgets it is installed on. Other
// events, and keys not dealt with here, go on as usual.
bool StreaksWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on the number pad carries the keypad modifier, which is masked out so that it counts
    // as a plain Enter. With Ctrl, Shift or Alt held, the keys are left to the grid.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    // The editor's Enter and Escape end there: passed on, they would reach the grid below.
    if (watched == txtGoal && key->key() == Qt::Key_Escape) {
        cancelEdit();
        msgStreaks->setFocus();
        return true;
    }
    if (watched == txtGoal && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        // The key is used up even when the goal is refused or cannot be written; the editor then
        // keeps the focus.
        saveGoal();
        return true;
    }
    // Enter or F2 on a goal cell opens its editor, as a click does; on another cell they do
    // nothing here.
    if (watched == msgStreaks && plain &&
        (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_F2))
        return editGoal(msgStreaks->row(), msgStreaks->col());
    return QWidget::eventFilter(watched, event);
}
