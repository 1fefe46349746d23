#include "views/daily/DailyView.h"

#include "calc/ChartRows.h"
#include "calc/HourTotals.h"
#include "calc/SharedText.h"
#include "calc/Streaks.h"
#include "document/Clock.h"
#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/DiaryFiles.h"
#include "store/Numbers.h"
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
#include "ui/MonthCalendar.h"
#include "ui/Picture.h"
#include "ui/Shape.h"
#include "ui/SvgIcon.h"
#include "ui/Twips.h"

#include <QEvent>
#include <QFrame>
#include <QHelpEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <tuple>

namespace {

const QColor PressedColour(255, 192, 192);
const QColor White(255, 255, 255);
const std::array<QColor, 7> LedColours = {
    QColor(255, 192, 192), QColor(255, 224, 192), QColor(255, 255, 192), QColor(192, 255, 192),
    QColor(192, 255, 255), QColor(192, 192, 255), QColor(255, 192, 255)};

// Full-width digits, signs and the full-width full stop typed through an input method are
// read as the plain ones.
QString plainNumberText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

// The light boxes of the record entry, with black text also where the desktop's is light.
void setBoxColours(QWidget* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, QColor(255, 255, 240));
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    box->setPalette(palette);
}

// An item's streaks and weekly goal as its tool tip, worked out when it is asked for.
class ItemFiguresTip : public QObject
{
public:
    ItemFiguresTip(DiaryContext& diary, QListWidget* list)
        : QObject(list), m_diary(diary), m_list(list)
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        const auto* help = static_cast<QHelpEvent*>(event);
        const QListWidgetItem* entry = m_list->itemAt(help->pos());
        if (!entry) {
            QToolTip::hideText();
            return true;
        }
        const StreakFigures figures = Streaks::ofItem(
            m_diary.document().readRecords().records, entry->text(),
            m_diary.clock().today().toJulianDay(), m_diary.document().readRest().value);
        const Goal goal = m_diary.document().readGoals().value.of(entry->text());
        QString tip = Streaks::summary(figures, goal.weekDays, GoalFile::dayTotalText(goal));
        // A name the list shows cut comes whole above its figures.
        if (m_list->fontMetrics().horizontalAdvance(entry->text()) + 8 >
            m_list->viewport()->width())
            tip = entry->text() + QLatin1Char('\n') + tip;
        QToolTip::showText(help->globalPos(), tip, m_list->viewport(),
                           m_list->visualItemRect(entry));
        return true;
    }

private:
    DiaryContext& m_diary;
    QListWidget* m_list;
};

} // namespace

DailyView::DailyView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraMain(frame), m_diary(diary)
{
    // eventFilter looks at the controls: the frame's events reach it once they exist (making
    // them sends the frame events of its own).
    frame->removeEventFilter(this);
    buildControls();
    frame->installEventFilter(this);
    connect(&m_diary.session(), &Session::menuChanged, this, &DailyView::fillMenu);
    connect(&m_diary.session(), &Session::displayDateSet, this, &DailyView::showDisplayDate);
    connect(&m_diary.document(), &DiaryDocument::filesChanged, this,
            [this](const QStringList& files) {
                if (files.contains(DiaryFiles::Data))
                    m_recordsChanged = true;
            });
}

DailyView::~DailyView() = default;

void DailyView::buildControls()
{
    using Twips::place;

    imgNashi = new Picture(fraMain);
    imgkana = new Picture(fraMain);
    imgniko = new Picture(fraMain);
    imgwara = new Picture(fraMain);
    const std::pair<Picture*, const char*> faces[] = {
        {imgNashi, "imgNashi"}, {imgkana, "imgkana"}, {imgniko, "imgniko"}, {imgwara, "imgwara"}};
    const char* faceFiles[] = {"nashi", "kana", "niko", "wara"};
    for (int i = 0; i < 4; ++i) {
        place(faces[i].first, faces[i].second, 150, 180, 480, 480);
        faces[i].first->setPicture(
            QStringLiteral(":/icons/%1.svg").arg(QLatin1String(faceFiles[i])));
        faces[i].first->hide();
    }

    lblMHyouka = new ColourLabel(fraMain);
    place(lblMHyouka, "lblMHyouka", 750, 225, 3180, 315);
    lblMHyouka->setSingleBorder(true);
    lblMHyouka->setAlignment(Qt::AlignCenter);
    lblMHyouka->setFont(LayoutFont::proportional(11.25));
    lblMHyouka->setBack(White);

    for (int i = 0; i < 7; ++i) {
        shpLed[i] = new Shape(fraMain);
        const QByteArray name = QByteArray("shpLed(") + QByteArray::number(i + 1) + ")";
        place(shpLed[i], name.constData(), 750 + 450 * i, 600, 480, 105);
        shpLed[i]->setFill(White);
    }

    msgDayTotal = new Grid(1, 1, fraMain);
    place(msgDayTotal, "msgDayTotal", 150, 825, 3790, 1760);
    msgDayList = new Grid(1, 1, fraMain);
    place(msgDayList, "msgDayList", 4020, 225, 5115, 2775);

    cmdDay = new GraphicalButton(fraMain);
    place(cmdDay, "cmdDay", 150, 2670, 1365, 360);
    cmdDay->setText(QStringLiteral("時系列データ"));
    cmdTotal = new GraphicalButton(fraMain);
    place(cmdTotal, "cmdTotal", 1500, 2670, 1215, 360);
    cmdTotal->setText(QStringLiteral("項目別合計"));
    cmdJikan = new GraphicalButton(fraMain);
    place(cmdJikan, "cmdJikan", 2700, 2670, 1215, 360);
    cmdJikan->setText(QStringLiteral("時間別合計"));
    // When the window opens the record chart is the pressed one.
    setChartMode(ChartMode::Records);

    mcrMain = new Chart(fraMain);
    place(mcrMain, "mcrMain", 150, 3075, 9000, 4290);

    mtvmain = new MonthCalendar(fraMain);
    place(mtvmain, "mtvmain", 9225, 225, 2385, 2220);
    mtvmain->setToday([this] { return m_diary.clock().today(); });

    lblMenu = new ColourLabel(fraMain);
    place(lblMenu, "lblMenu", 9225, 2550, 2385, 390);
    lblMenu->setText(QStringLiteral("メニュー"));
    lblMenu->setBack(QColor(255, 255, 192));
    lblMenu->setSingleBorder(true);
    lblMenu->setAlignment(Qt::AlignCenter);
    lblMenu->setFont(LayoutFont::proportional(14.25));

    lstAct = new QListWidget(fraMain);
    place(lstAct, "lstAct", 9225, 3000, 2385, 3900);
    lstAct->setFont(LayoutFont::proportional(12));
    setBoxColours(lstAct);
    ListTips::showCutEntries(lstAct);
    FocusMark::onList(lstAct);

    lblKaisuu = new ColourLabel(fraMain);
    place(lblKaisuu, "lblKaisuu", 9225, 6975, 750, 375);
    lblKaisuu->setText(QStringLiteral("回数"));
    lblKaisuu->setBack(QColor(255, 224, 192));
    lblKaisuu->setFore(QColor(0, 0, 0));
    lblKaisuu->setSingleBorder(true);
    lblKaisuu->setAlignment(Qt::AlignCenter);
    lblKaisuu->setFont(LayoutFont::proportional(14.25));

    txtTaiInp = new QLineEdit(fraMain);
    place(txtTaiInp, "txtTaiInp", 9900, 6975, 615, 375);
    txtTaiInp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtTaiInp->setFont(LayoutFont::proportional(14.25));
    setBoxColours(txtTaiInp);
    txtTaiInp->setTextMargins(0, 0, 0, 0);
    BoxFit::keepTextWhole(txtTaiInp);
    txtTaiInp->installEventFilter(this);

    cmdDn = new GraphicalButton(fraMain);
    place(cmdDn, "cmdDn", 10575, 6975, 330, 375);
    cmdDn->setText(QStringLiteral("↓"));
    cmdDn->setToolTip(QStringLiteral("回数を1減らす"));
    cmdUp = new GraphicalButton(fraMain);
    place(cmdUp, "cmdUp", 10890, 6975, 330, 375);
    cmdUp->setText(QStringLiteral("↑"));
    cmdUp->setToolTip(QStringLiteral("回数を1増やす"));
    cmdTaiHozon = new GraphicalButton(fraMain);
    place(cmdTaiHozon, "cmdTaiHozon", 11250, 6975, 390, 375);
    cmdTaiHozon->setIcon(SvgIcon::fromFile(QStringLiteral(":/icons/save.svg")));
    cmdTaiHozon->setIconSize(Twips::size(300, 300));
    cmdTaiHozon->setToolButtonStyle(Qt::ToolButtonIconOnly);
    cmdTaiHozon->setToolTip(QStringLiteral("保存"));

    connect(cmdDay, &QAbstractButton::clicked, this, &DailyView::cmdDay_Click);
    connect(cmdTotal, &QAbstractButton::clicked, this, &DailyView::cmdTotal_Click);
    connect(cmdJikan, &QAbstractButton::clicked, this, &DailyView::cmdJikan_Click);
    connect(mtvmain, &MonthCalendar::dateClicked, this, &DailyView::mtvmain_DateClick);
    // A pick by the mouse, or by Enter or Space on the entry the arrow keys highlighted.
    connect(lstAct, &QListWidget::itemClicked, this, [this] { lstAct_Click(); });
    KeyPaths::pickOnEnter(lstAct, [this] { lstAct_Click(); });
    // The list taking the focus marks nothing that is not picked (see eventFilter).
    lstAct->installEventFilter(this);
    lstAct->viewport()->installEventFilter(new ItemFiguresTip(m_diary, lstAct));
    connect(cmdUp, &QAbstractButton::clicked, this, &DailyView::cmdUp_Click);
    connect(cmdDn, &QAbstractButton::clicked, this, &DailyView::cmdDn_Click);
    connect(cmdTaiHozon, &QAbstractButton::clicked, this, &DailyView::cmdTaiHozon_Click);
    connect(txtTaiInp, &QLineEdit::returnPressed, this, &DailyView::txtTaiInp_KeyPress_Enter);
}

bool DailyView::eventFilter(QObject* watched, QEvent* event)
{
    // txtTaiInp_GotFocus: the whole text is selected so that typing replaces it. Queued so a
    // mouse click that gave the focus does not undo the selection.
    if (watched == txtTaiInp && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtTaiInp, [box = txtTaiInp] { box->selectAll(); });
    // Taking the focus, the list makes its first entry current when none is: while no item is
    // picked none stays current, so that what the list marks is what is picked.
    if (watched == lstAct && event->type() == QEvent::FocusIn) {
        static_cast<QObject*>(lstAct)->event(event);
        if (m_selectedItem.isEmpty() && lstAct->selectedItems().isEmpty())
            lstAct->setCurrentItem(nullptr);
        return true;
    }
    return View::eventFilter(watched, event);
}

void DailyView::startUp()
{
    mtvmain->setSelected(m_diary.session().DisplayDate);
    INIT_DAYGRID();
    DSP_MAIN();
}

void DailyView::windowShown()
{
    disableCountButtons();
}

void DailyView::rebuild()
{
    if (m_recordsChanged)
        DSP_MAIN();
}

void DailyView::readyEntry()
{
    Session& s = m_diary.session();
    const QDate today = m_diary.clock().today();
    if (s.DisplayDate != today)
        s.setDisplayDate(today);
    if (lstAct->count() == 0) {
        lstAct->setFocus();
        return;
    }
    QListWidgetItem* entry = lstAct->item(0);
    const QSet<QString> menu(s.menuItems.cbegin(), s.menuItems.cend());
    const QVector<DiaryRecord> records = m_diary.document().readRecords().records;
    const auto latest = std::find_if(records.crbegin(), records.crend(),
                                     [&](const DiaryRecord& r) { return menu.contains(r.item); });
    if (latest != records.crend())
        entry = lstAct->findItems(latest->item, Qt::MatchExactly).value(0, entry);
    lstAct->setCurrentItem(entry);
    lstAct_Click();
}

void DailyView::fillMenu()
{
    const QSignalBlocker quiet(lstAct);
    lstAct->clear();
    lstAct->addItems(m_diary.session().menuItems);
    // The picked item stays marked while the list holds it.
    const QList<QListWidgetItem*> picked = lstAct->findItems(m_selectedItem, Qt::MatchExactly);
    if (!m_selectedItem.isEmpty() && !picked.isEmpty())
        lstAct->setCurrentItem(picked.first());
}

void DailyView::showDisplayDate()
{
    mtvmain->setSelected(m_diary.session().DisplayDate);
    DSP_MAIN();
}

void DailyView::disableCountButtons()
{
    cmdDn->setEnabled(false);
    cmdUp->setEnabled(false);
}

QString DailyView::displayDateText() const
{
    return m_diary.session().DisplayDate.toString(QStringLiteral("yyyy/MM/dd"));
}

void DailyView::INIT_DAYGRID()
{
    layOutColumns(*msgDayList, 11,
                  {{"", 600, Grid::Align::Right},
                   {"時間", 1050, Grid::Align::Centre},
                   {"項目", 2400, Grid::Align::Left},
                   {"回", 700, Grid::Align::Right}});
    layOutColumns(*msgDayTotal, 10,
                  {{"", 350, Grid::Align::Right},
                   {"項目", 2000, Grid::Align::Left},
                   {"件", 500, Grid::Align::Right},
                   {"合計", 600, Grid::Align::Right}});
}

void DailyView::DSP_MAIN()
{
    const Session& s = m_diary.session();
    m_recordsChanged = false;
    INIT_DAYGRID();

    mcrMain->setSeriesCount(1);
    mcrMain->setCurrentSeries(1);
    mcrMain->setRowCount(1);
    mcrMain->setCurrentRow(1);
    mcrMain->setRowValue(0);
    mcrMain->setRowLabel(QString());

    m_dayRecords.clear();
    m_dayItems = ItemTallies(s.menuItems);
    const RecordList read = m_diary.document().readRecords();
    const QVector<DiaryRecord>& records = read.records;

    if (records.isEmpty()) {
        m_diary.session().setRecordSpan(true, QString(), QString());
        m_dayMaxCount = 0.0f;
        m_kinds = 0;
        showRating(0);
        return;
    }

    m_diary.session().setRecordSpan(false, records.first().date, records.last().date);
    m_dayMaxCount = 0.0f;
    const QString day = displayDateText();
    // In date order the day's records stand together, found by their date; otherwise every
    // record is looked at.
    auto first = records.cbegin();
    auto last = records.cend();
    if (read.datesInOrder) {
        struct ByDate
        {
            bool operator()(const DiaryRecord& r, const QString& date) const
            {
                return r.date < date;
            }
            bool operator()(const QString& date, const DiaryRecord& r) const
            {
                return date < r.date;
            }
        };
        std::tie(first, last) = std::equal_range(first, last, day, ByDate());
    }
    // The records of a day share one date string: a string met before is known by its
    // address; another one is compared as text.
    const QString* dayDate = nullptr;
    const QString* otherDate = nullptr;
    // (A plain loop: clang 14 cannot take Qt's list iterators as a std::ranges::subrange.)
    for (auto it = first; it != last; ++it) {
        const DiaryRecord& r = *it;
        if (otherDate && sharesText(r.date, *otherDate))
            continue;
        if (!dayDate || !sharesText(r.date, *dayDate)) {
            if (r.date != day) {
                otherDate = &r.date;
                continue;
            }
            dayDate = &r.date;
        }
        m_dayRecords.append(r);
        msgDayList->appendRow(
            {QString::number(m_dayRecords.size()), r.time, r.item, Numbers::formatCount(r.count)});
        if (r.count > m_dayMaxCount)
            m_dayMaxCount = r.count;
        m_dayItems.add(r.item, r.count);
    }
    const float dayLastCount = m_dayRecords.isEmpty() ? 0.0f : m_dayRecords.last().count;

    if (msgDayList->rows() > 10)
        msgDayList->setTopRow(msgDayList->rows() - 1);
    mcrMain->setFixedAxis(0, m_dayMaxCount);
    m_diary.session().setLastCount(dayLastCount != 0.0f ? dayLastCount : records.last().count);

    int r = 1;
    for (qsizetype i = 0; i < m_dayItems.size(); ++i) {
        const Tally& item = m_dayItems.at(i);
        if (item.sets == 0)
            continue;
        msgDayTotal->appendRow({QString::number(r), m_dayItems.name(i), QString::number(item.sets),
                                QString::number(item.total)});
        ++r;
    }

    switch (m_chartMode) {
    case ChartMode::Records:
        cmdDay_Click();
        break;
    case ChartMode::Items:
        cmdTotal_Click();
        break;
    case ChartMode::Hours:
        cmdJikan_Click();
        break;
    }

    m_kinds = msgDayTotal->rows() - 1;
    showRating(m_kinds);

    m_selectedItem.clear();
    // What the list highlights is what is picked.
    lstAct->setCurrentItem(nullptr);
    lstAct->clearSelection();
    txtTaiInp->clear();
}

void DailyView::showRating(int kinds)
{
    for (Shape* led : shpLed)
        led->setFill(White);
    for (Picture* face : {imgNashi, imgkana, imgniko, imgwara})
        face->hide();
    Picture* face = kinds == 0 ? imgNashi : kinds == 1 ? imgkana : kinds == 2 ? imgniko : imgwara;
    face->show();
    const int lit = std::min(kinds, 7);
    for (int i = 0; i < lit; ++i)
        shpLed[i]->setFill(LedColours[i]);
    if (lit == 0) {
        lblMHyouka->setBack(White);
        lblMHyouka->setText(m_diary.session().ZeroComment);
    } else {
        lblMHyouka->setBack(LedColours[lit - 1]);
        lblMHyouka->setText(QString::number(kinds) + QStringLiteral(" 種類のメニュー実施"));
    }
}

void DailyView::mtvmain_DateClick(const QDate& date)
{
    m_diary.session().setDisplayDateQuietly(date);
    DSP_MAIN();
    m_diary.notifier().requestHomeFocus();
}

void DailyView::setChartMode(ChartMode mode)
{
    m_chartMode = mode;
    cmdDay->setBackColour(mode == ChartMode::Records ? PressedColour : QColor());
    cmdTotal->setBackColour(mode == ChartMode::Items ? PressedColour : QColor());
    cmdJikan->setBackColour(mode == ChartMode::Hours ? PressedColour : QColor());
}

void DailyView::cmdDay_Click()
{
    setChartMode(ChartMode::Records);
    mcrMain->setRowsOf(ChartRows::ofRecords(m_dayRecords));
}

void DailyView::cmdTotal_Click()
{
    setChartMode(ChartMode::Items);
    mcrMain->setRowsOf(ChartRows::ofItems(m_dayItems));
}

void DailyView::cmdJikan_Click()
{
    setChartMode(ChartMode::Hours);
    mcrMain->setRowsOf(ChartRows::ofHours(HourTotals::of(m_dayRecords)));
}

void DailyView::lstAct_Click()
{
    QListWidgetItem* item = lstAct->currentItem();
    if (!item)
        return;
    m_selectedItem = item->text();
    txtTaiInp->setText(Numbers::formatCount(m_diary.session().LastCount));
    txtTaiInp->setFocus();
    cmdDn->setEnabled(true);
    cmdUp->setEnabled(true);
}

void DailyView::stepCount(double delta)
{
    const double value = Numbers::leadingNumber(plainNumberText(txtTaiInp->text())) + delta;
    txtTaiInp->setText(Numbers::formatCount(static_cast<float>(value)));
}

void DailyView::cmdUp_Click()
{
    stepCount(1);
}

void DailyView::cmdDn_Click()
{
    stepCount(-1);
}

void DailyView::txtTaiInp_KeyPress_Enter()
{
    cmdTaiHozon_Click();
    lstAct->setFocus();
}

void DailyView::cmdTaiHozon_Click()
{
    Dialogs& dialogs = m_diary.dialogs();
    const QString countText = plainNumberText(txtTaiInp->text());
    float count = 0.0f;
    if (m_selectedItem.isEmpty()) {
        dialogs.warning(QStringLiteral("項目未入力"), QStringLiteral("項目が指定されていません"));
        return;
    }
    if (txtTaiInp->text().isEmpty()) {
        dialogs.warning(QStringLiteral("体重未入力"), QStringLiteral("項目が入力されていません"));
        return;
    }
    if (!Numbers::parseCount(countText, count)) {
        dialogs.warning(QStringLiteral("数値以外入力"), QStringLiteral("数値を入力してください"));
        return;
    }
    if (count <= 0.0f) {
        dialogs.warning(QStringLiteral("異常入力"), QStringLiteral("０以下が入力されています"));
        return;
    }

    const Session& s = m_diary.session();
    DiaryRecord record;
    record.date = displayDateText();
    record.time = m_diary.clock().now().toString(QStringLiteral("HH:mm:ss"));
    record.item = m_selectedItem;
    record.count = count;

    // Appended, or inserted after the records of its day: decided by the store from the file as
    // it is now, so a line another program added since the last rebuild keeps the order.
    const WriteStatus status = m_diary.document().addRecord(record);
    if (!status.ok()) {
        dialogs.warning(QStringLiteral("保存エラー"),
                        status.error + QStringLiteral("\r\n\r\n記録は保存されていません。"));
        return;
    }

    DSP_MAIN();
    disableCountButtons();
    if (s.SampleMode)
        dialogs.information(
            QStringLiteral("サンプルで確認中"),
            QStringLiteral("ご自分のデータでスタートするときは「編集」画面を開いてください"));
}
