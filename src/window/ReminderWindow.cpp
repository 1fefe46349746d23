#include "window/ReminderWindow.h"

#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "ui/AccessibleNames.h"
#include "ui/LayoutFont.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The timer checks every ten minutes: the times offered are its steps.
constexpr int StepMinutes = 10;

QString dayName(int d)
{
    return QString(QStringLiteral("日月火水木金土")[d]);
}

} // namespace

ReminderWindow::ReminderWindow(DiaryContext& diary, QWidget* parent)
    : QWidget(parent, Qt::Window), m_diary(diary)
{
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(QStringLiteral("リマインダー"));
    setFont(LayoutFont::proportional(10.5));

    chkRemindOn = new QCheckBox(QStringLiteral("毎日のリマインダーを使う"), this);
    chkRemindOn->setObjectName(QStringLiteral("chkRemindOn"));
    cboRemindTime = new QComboBox(this);
    cboRemindTime->setObjectName(QStringLiteral("cboRemindTime"));
    for (int m = 0; m < 24 * 60; m += StepMinutes)
        cboRemindTime->addItem(QTime(m / 60, m % 60).toString(QStringLiteral("HH:mm")));
    auto* days = new QHBoxLayout;
    for (int d = 0; d < 7; ++d) {
        chkRemindDay[d] = new QCheckBox(dayName(d), this);
        chkRemindDay[d]->setObjectName(QStringLiteral("chkRemindDay(%1)").arg(d));
        days->addWidget(chkRemindDay[d]);
    }
    optRemindRule[0] = new QRadioButton(QStringLiteral("今日まだ何も保存していないときだけ"), this);
    optRemindRule[1] = new QRadioButton(QStringLiteral("今日の目標が残っているときだけ"), this);
    for (int i = 0; i < 2; ++i)
        optRemindRule[i]->setObjectName(QStringLiteral("optRemindRule(%1)").arg(i));
    lblRemindNote = new QLabel(
        QStringLiteral("設定した曜日の時刻を過ぎると、条件に当てはまる日に一度だけデスクトップに"
                       "お知らせします。お知らせをクリックすると「連続記録と目標」を開きます。"
                       "ポラリノを閉じていても、10 分ごとの確認で届きます。"),
        this);
    lblRemindNote->setObjectName(QStringLiteral("lblRemindNote"));
    lblRemindNote->setWordWrap(true);
    cmdRemindSave = new QPushButton(QStringLiteral("保存"), this);
    cmdRemindSave->setObjectName(QStringLiteral("cmdRemindSave"));
    cmdRemindClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdRemindClose->setObjectName(QStringLiteral("cmdRemindClose"));

    auto* form = new QFormLayout;
    form->addRow(chkRemindOn);
    form->addRow(QStringLiteral("時刻"), cboRemindTime);
    form->addRow(QStringLiteral("曜日"), days);
    form->addRow(QStringLiteral("条件"), optRemindRule[0]);
    form->addRow(QString(), optRemindRule[1]);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRemindSave);
    buttons->addWidget(cmdRemindClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblRemindNote);
    layout->addLayout(buttons);
    setMinimumWidth(460);
    AccessibleNames::apply(this);

    connect(chkRemindOn, &QCheckBox::toggled, this, &ReminderWindow::showEnabled);
    connect(cmdRemindSave, &QPushButton::clicked, this, &ReminderWindow::save);
    connect(cmdRemindClose, &QPushButton::clicked, this, &QWidget::close);
}

void ReminderWindow::load()
{
    const ReadResult<ReminderSettings> read = m_diary.document().readReminder();
    if (read.status == ReadStatus::Unreadable)
        m_diary.notifier().tell(true, QStringLiteral("読み込みエラー"), read.error);
    const ReminderSettings& s = read.value;
    chkRemindOn->setChecked(s.on);
    // A time between the steps shows as the step before it.
    const int minutes = s.time.hour() * 60 + s.time.minute();
    cboRemindTime->setCurrentIndex(minutes / StepMinutes);
    for (int d = 0; d < 7; ++d)
        chkRemindDay[d]->setChecked(s.weekdays[d]);
    optRemindRule[s.rule == ReminderSettings::Rule::GoalNotMet ? 1 : 0]->setChecked(true);
    showEnabled();
}

void ReminderWindow::showEnabled()
{
    const bool on = chkRemindOn->isChecked();
    cboRemindTime->setEnabled(on);
    for (QCheckBox* day : chkRemindDay)
        day->setEnabled(on);
    for (QRadioButton* rule : optRemindRule)
        rule->setEnabled(on);
}

void ReminderWindow::save()
{
    ReminderSettings s;
    s.on = chkRemindOn->isChecked();
    s.time = QTime::fromString(cboRemindTime->currentText(), QStringLiteral("HH:mm"));
    for (int d = 0; d < 7; ++d)
        s.weekdays[d] = chkRemindDay[d]->isChecked();
    s.rule = optRemindRule[1]->isChecked() ? ReminderSettings::Rule::GoalNotMet
                                           : ReminderSettings::Rule::NothingSaved;
    if (s.on && std::none_of(s.weekdays.begin(), s.weekdays.end(), [](bool on) { return on; })) {
        m_diary.dialogs().warning(QStringLiteral("入力確認"),
                                  QStringLiteral("お知らせする曜日を一つ以上選んでください。"));
        return;
    }
    const WriteStatus status = m_diary.document().writeReminder(s);
    if (!status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"), status.error);
        return;
    }
    m_diary.dialogs().information(
        QStringLiteral("リマインダー"),
        s.on ? QStringLiteral("リマインダーをオンにしました（%1、%2曜日）。")
                   .arg(cboRemindTime->currentText(), ReminderFile::weekdaysText(s.weekdays))
             : QStringLiteral("リマインダーをオフにしました。"));
}
