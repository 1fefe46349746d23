/*
 * Marks and clears rest days for the whole diary or one item, and shows those that hold. refresh()
 * takes the menu's items and the list as read, and showTarget() derives from them the listed spans
 * and the weekly check boxes for the chosen target. markSpan() and saveWeekly() write through the
 * document and give the outcome to tellWritten(). After a successful write they only set the note,
 * so the controls show the new rest days once refresh() is called with a new reading.
 */
#include "window/RestPage.h"

#include "document/Clock.h"
#include "document/Dialogs.h"
#include "document/DiaryContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The menu's first entry, and the name used in messages. In the stored data the whole diary is an
// empty item name, and item() translates between the two.
const QString WholeDiary = QStringLiteral("日記全体");
const QString DayNames = QStringLiteral("日月火水木金土");

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* box = new QDateEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    box->setCalendarPopup(true);
    // Every day a record can name.
    box->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    return box;
}

} // namespace

// The page starts with an empty menu and no rest days; refresh() fills both. Only the date boxes
// have a value from the start, today in each.
RestPage::RestPage(DiaryContext& diary, QWidget* parent) : QWidget(parent), m_diary(diary)
{
    setObjectName(QStringLiteral("pageRest"));
    cboRestItem = new QComboBox(this);
    cboRestItem->setObjectName(QStringLiteral("cboRestItem"));
    dtpRestFirst = dateBox(this, "dtpRestFirst");
    dtpRestLast = dateBox(this, "dtpRestLast");
    const QDate today = m_diary.clock().today();
    dtpRestFirst->setDate(today);
    dtpRestLast->setDate(today);
    cmdRestMark = new QPushButton(QStringLiteral("休みにする"), this);
    cmdRestMark->setObjectName(QStringLiteral("cmdRestMark"));
    cmdRestClear = new QPushButton(QStringLiteral("休みを取り消す"), this);
    cmdRestClear->setObjectName(QStringLiteral("cmdRestClear"));
    lstRestSpans = new QListWidget(this);
    lstRestSpans->setObjectName(QStringLiteral("lstRestSpans"));
    lstRestSpans->setFixedHeight(lstRestSpans->fontMetrics().height() * 5 + 8);
    auto* days = new QHBoxLayout;
    for (int d = 0; d < 7; ++d) {
        chkRestDay[d] = new QCheckBox(DayNames.at(d), this);
        chkRestDay[d]->setObjectName(QStringLiteral("chkRestDay(%1)").arg(d));
        days->addWidget(chkRestDay[d]);
        // The slot uses cmdRestWeekly, which is made just after this loop, so no box may be
        // checked before then.
        connect(chkRestDay[d], &QCheckBox::toggled, this, &RestPage::showWeeklyChanged);
    }
    cmdRestWeekly = new QPushButton(QStringLiteral("毎週の休みを保存"), this);
    cmdRestWeekly->setObjectName(QStringLiteral("cmdRestWeekly"));
    days->addWidget(cmdRestWeekly);
    days->addStretch();
    lblRestNote = new QLabel(this);
    lblRestNote->setObjectName(QStringLiteral("lblRestNote"));
    lblRestNote->setWordWrap(true);

    auto* span = new QHBoxLayout;
    span->addWidget(dtpRestFirst);
    span->addWidget(new QLabel(QStringLiteral("～"), this));
    span->addWidget(dtpRestLast);
    span->addWidget(cmdRestMark);
    span->addWidget(cmdRestClear);
    span->addStretch();
    auto* grid = new QGridLayout;
    auto* target = new QLabel(QStringLiteral("対象"), this);
    target->setBuddy(cboRestItem);
    grid->addWidget(target, 0, 0);
    auto* targetRow = new QHBoxLayout;
    targetRow->addWidget(cboRestItem);
    targetRow->addStretch();
    grid->addLayout(targetRow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("期間"), this), 1, 0);
    grid->addLayout(span, 1, 1);
    grid->addWidget(lstRestSpans, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("毎週"), this), 3, 0);
    grid->addLayout(days, 3, 1);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblRestNote);
    layout->addStretch();

    // Choosing another target clears the note, since its message was about the target before.
    connect(cboRestItem, &QComboBox::currentIndexChanged, this, [this] {
        lblRestNote->clear();
        showTarget();
    });
    connect(cmdRestMark, &QPushButton::clicked, this, [this] { markSpan(false); });
    connect(cmdRestClear, &QPushButton::clicked, this, [this] { markSpan(true); });
    connect(cmdRestWeekly, &QPushButton::clicked, this, &RestPage::saveWeekly);
    // The row is -1 when nothing is selected. Rows match m_listed by index, because showTarget()
    // fills both in the same order.
    connect(lstRestSpans, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row < 0 || row >= m_listed.size())
            return;
        dtpRestFirst->setDate(m_listed[row].first);
        dtpRestLast->setDate(m_listed[row].last);
    });
}

// Index 0 is the whole diary and -1 an empty menu; both give an empty name.
QString RestPage::item() const
{
    return cboRestItem->currentIndex() > 0 ? cboRestItem->currentText() : QString();
}

void RestPage::refresh(const QStringList& items, const ReadResult<RestList>& read)
{
    // Taken before the menu is cleared, to find the same item again by its text, as its index may
    // have moved.
    const QString shown = cboRestItem->currentText();
    {
        // Clearing and filling change the current index. Without the blocker each change would
        // clear the note and run showTarget() on the old m_rest.
        const QSignalBlocker quiet(cboRestItem);
        cboRestItem->clear();
        cboRestItem->addItem(WholeDiary);
        QStringList distinct;
        for (const QString& item : items)
            if (!item.isEmpty() && !distinct.contains(item))
                distinct.append(item);
        cboRestItem->addItems(distinct);
        // indexOf gives -1 for an item no longer there, which becomes 0, the whole diary. An item
        // at 2 in the list is at 3 in the menu, after the first entry.
        cboRestItem->setCurrentIndex(std::max(0, int(distinct.indexOf(shown)) + 1));
    }
    m_readable = read.status != ReadStatus::Unreadable;
    m_unreadable = m_readable ? QString() : read.error;
    m_rest = read.value;
    // cmdRestWeekly is not among these: showWeeklyChanged() sets it, with m_readable as one of its
    // conditions.
    for (QWidget* control : std::initializer_list<QWidget*>{
             cboRestItem, dtpRestFirst, dtpRestLast, cmdRestMark, cmdRestClear, lstRestSpans})
        control->setEnabled(m_readable);
    for (QCheckBox* day : chkRestDay)
        day->setEnabled(m_readable);
    if (!m_readable)
        lblRestNote->setText(m_unreadable + QStringLiteral("\n休みの日は表示も保存もできません。"));
    showTarget();
}

void RestPage::showTarget()
{
    const QString chosen = item();
    m_listed.clear();
    // For an item, its own spans and the whole diary's both hold. For the whole diary chosen is
    // empty, so the two tests are the same and items' spans stay out.
    for (const RestSpan& span : std::as_const(m_rest.spans))
        if (span.item == chosen || span.item.isEmpty())
            m_listed.append(span);
    // By first day, then by last: 5/1 to 5/3 comes before 5/1 to 5/7, and both before 5/2.
    std::sort(m_listed.begin(), m_listed.end(), [](const RestSpan& a, const RestSpan& b) {
        return a.first != b.first ? a.first < b.first : a.last < b.last;
    });
    {
        // Refilling the list must not move the date boxes, which follow its current row.
        const QSignalBlocker quiet(lstRestSpans);
        lstRestSpans->clear();
        for (const RestSpan& span : std::as_const(m_listed)) {
            QString text = RestFile::spanText(span.first, span.last);
            if (!chosen.isEmpty() && span.item.isEmpty())
                text += QStringLiteral("（日記全体）");
            lstRestSpans->addItem(text);
        }
    }
    m_weekly = m_readable ? m_rest.weeklyOf(chosen) : WeekdaySet{};
    for (int d = 0; d < 7; ++d) {
        // Blocked so that the boxes do not run showWeeklyChanged() while only some of them are
        // set. It is called once after the loop.
        const QSignalBlocker quiet(chkRestDay[d]);
        chkRestDay[d]->setChecked(m_weekly[d]);
    }
    showWeeklyChanged();
}

void RestPage::showWeeklyChanged()
{
    WeekdaySet days{};
    for (int d = 0; d < 7; ++d)
        days[d] = chkRestDay[d]->isChecked();
    // The button is on only while the boxes differ from the days as read, so checking a day and
    // unchecking it again turns it off.
    cmdRestWeekly->setEnabled(m_readable && days != m_weekly);
}

bool RestPage::markSpan(bool clear)
{
    if (!m_readable)
        return false;
    const QDate first = dtpRestFirst->date();
    const QDate last = dtpRestLast->date();
    // Equal dates pass and mean a single day.
    if (last < first) {
        m_diary.dialogs().warning(QStringLiteral("入力確認"),
                                  QStringLiteral("終わりの日が始まりの日より前です。"));
        dtpRestLast->setFocus();
        return false;
    }
    const QString chosen = item();
    const QString target = chosen.isEmpty() ? WholeDiary : chosen;
    bool changed = false;
    DiaryDocument& document = m_diary.document();
    // changed stays false when the write had nothing to do, which is no error: status tells
    // whether it worked, changed which message fits.
    const WriteStatus status = clear ? document.clearRest(first, last, chosen, &changed)
                                     : document.markRest(first, last, chosen, &changed);
    const QString span = RestFile::spanText(first, last);
    QString done;
    if (!clear)
        done = changed ? QStringLiteral("%1 を%2の休みにしました。").arg(span, target)
                       : QStringLiteral("%1 はもう%2の休みです。").arg(span, target);
    else if (changed)
        done = QStringLiteral("%1 の%2の休みを取り消しました。").arg(span, target);
    else if (!chosen.isEmpty() &&
             std::any_of(m_listed.cbegin(), m_listed.cend(), [&](const RestSpan& s) {
                 // Two spans share a day when each starts no later than the other ends. Clearing
                 // 5/5 to 5/10 meets a whole-diary span of 5/8 to 5/12, as 5/5 <= 5/12 and 5/8 <=
                 // 5/10, but not one of 5/11 to 5/12. The user is then told why the day still
                 // shows as rest and which target clears it.
                 return s.item.isEmpty() && s.first <= last && first <= s.last;
             }))
        done = QStringLiteral("%1 に%2だけの休みはありません。日記全体の休みは、対象を"
                              "「日記全体」にして取り消します。")
                   .arg(span, chosen);
    else
        done = QStringLiteral("%1 に%2の休みはありません。").arg(span, target);
    // The text was made before the result is looked at; tellWritten() shows it only when the write
    // went through.
    tellWritten(status, done);
    return status.ok();
}

bool RestPage::saveWeekly()
{
    if (!m_readable)
        return false;
    WeekdaySet days{};
    for (int d = 0; d < 7; ++d)
        days[d] = chkRestDay[d]->isChecked();
    const QString chosen = item();
    // The days as read go along with the new ones. m_weekly is not set here but in showTarget(),
    // from the list that refresh() was given.
    const WriteStatus status = m_diary.document().setWeeklyRest(chosen, m_weekly, days);
    const QString text = RestFile::weekdaysText(days);
    const QString target = chosen.isEmpty() ? WholeDiary : chosen;
    tellWritten(status, text.isEmpty()
                            ? QStringLiteral("%1の毎週の休みをなしにしました。").arg(target)
                            : QStringLiteral("%1の毎週の休みを %2 にしました。").arg(target, text));
    return status.ok();
}

// A conflict is handled before other failures because it also reads the file again and redraws the
// page, while a plain error leaves the controls as the user set them.
void RestPage::tellWritten(const WriteStatus& status, const QString& done)
{
    if (status.conflict) {
        m_diary.dialogs().warning(
            QStringLiteral("保存中止"),
            status.error + QStringLiteral("\r\n\r\n上書きせずに、いまのファイルの休みを表示し直し"
                                          "ます。"));
        // Collected before refresh() clears the menu, and from 1, since refresh() adds the whole
        // diary's entry itself.
        QStringList items;
        for (int i = 1; i < cboRestItem->count(); ++i)
            items.append(cboRestItem->itemText(i));
        refresh(items, m_diary.document().readRest());
        return;
    }
    if (!status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\n休みの日は保存されていません。"));
        return;
    }
    lblRestNote->setText(done);
}
