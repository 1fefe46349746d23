/*
 * Shows and saves one diary's daily reminder, and tells whether anything will run its check while
 * the program is closed. load() fills the controls from the file and asks the timer; the answer
 * arrives later through known() and redraws the timer's text and the autostart button. save()
 * checks the input, writes the settings file and then updates the list of diaries to check, in
 * that order, so the list changes only after the settings are stored. The constructor leaves the
 * settings empty, so load() has to run before the window shows what the file holds.
 */
#include "window/ReminderWindow.h"

#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/ReminderDiaries.h"
#include "ui/AccessibleNames.h"
#include "ui/LayoutFont.h"
#include "window/ReminderAutostart.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// d runs from 0 for 日 to 6 for 土, and dayName(3) gives 水. The check boxes and the weekdays array
// of the settings use the same index.
QString dayName(int d)
{
    return QString(QStringLiteral("日月火水木金土")[d]);
}

// A whole sentence with its own 。, which timerText puts in after ため、. Whatever follows it in those
// texts therefore starts a new sentence.
const QString NotDelivered = QStringLiteral("ポラリノを閉じている間のお知らせは届きません。");

// What the timer's state means for the user, with the commands that help.
QString timerText(ReminderTimer::State state, bool fromBuildFolder)
{
    using State = ReminderTimer::State;
    const QString unit = ReminderTimer::Unit;
    switch (state) {
    case State::Asking:
        return QStringLiteral("確認のタイマー %1 を調べています...").arg(unit);
    case State::Enabled:
        return QStringLiteral("確認のタイマー %1 は有効です。ポラリノを閉じていても、10 分ごとの"
                              "確認で届きます。")
            .arg(unit);
    case State::Disabled:
        // arg() replaces every place where a marker stands, so the single unit name fills both the
        // sentence and the command. The two values go in by one call, so a % inside one of them
        // would not be taken for a marker.
        return QStringLiteral("確認のタイマー %1 が無効になっているため、%2有効にするには端末で:\n"
                              "    systemctl --user enable --now %1")
            .arg(unit, NotDelivered);
    case State::Masked:
        return QStringLiteral("確認のタイマー %1 が止められている（マスクされている）ため、%2"
                              "使うには端末で:\n"
                              "    systemctl --user unmask %1\n"
                              "    systemctl --user enable --now %1")
            .arg(unit, NotDelivered);
    case State::NotInstalled:
        // A program run from the build folder has no timer to enable, so the text tells how to
        // install one instead of only saying that it is missing.
        if (fromBuildFolder)
            return QStringLiteral("ビルドフォルダから動いているポラリノには確認のタイマー %1 が"
                                  "ないため、%2（パッケージか cmake --install で入れると、"
                                  "タイマーも入ります。）")
                .arg(unit, NotDelivered);
        return QStringLiteral("確認のタイマー %1 が入っていないため、%2").arg(unit, NotDelivered);
    case State::NoSystemd:
        if (fromBuildFolder)
            return QStringLiteral("ビルドフォルダから動いているポラリノには確認のタイマーがなく、"
                                  "このデスクトップでは systemd のユーザータイマーも動いていない"
                                  "ため、%1")
                .arg(NotDelivered);
        return QStringLiteral("このデスクトップでは systemd のユーザータイマーが動いていないため、"
                              "%1")
            .arg(NotDelivered);
    // Leaves the switch for the text at the end, which is thus also what the function returns for
    // a value outside the enum.
    case State::Unknown:
        break;
    }
    return QStringLiteral("確認のタイマー %1 の状態が分かりませんでした（systemctl --user "
                          "is-enabled %1 が答えません）。")
        .arg(unit);
}

} // namespace

// Builds the controls, lays them out and connects them last, so nothing set up here runs a slot.
// The timer object is a child of the window and is deleted with it; it asks nothing until load().
ReminderWindow::ReminderWindow(DiaryContext& diary, const ReminderPlaces& places, QWidget* parent)
    : QWidget(parent, Qt::Window), m_diary(diary), m_places(places),
      m_timer(new ReminderTimer(places.systemctl, this))
{
    setObjectName(QStringLiteral("frmReminder"));
    setWindowTitle(QStringLiteral("リマインダー"));
    setFont(LayoutFont::proportional(10.5));

    lblRemindFolder = new QLabel(QDir::toNativeSeparators(m_diary.document().folderPath()), this);
    lblRemindFolder->setObjectName(QStringLiteral("lblRemindFolder"));
    lblRemindFolder->setWordWrap(true);
    lblRemindFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    chkRemindOn = new QCheckBox(QStringLiteral("毎日のリマインダーを使う"), this);
    chkRemindOn->setObjectName(QStringLiteral("chkRemindOn"));
    // Hours and minutes typed, or stepped by the arrow keys in the field the cursor is in.
    tmeRemindTime = new QTimeEdit(this);
    tmeRemindTime->setObjectName(QStringLiteral("tmeRemindTime"));
    tmeRemindTime->setDisplayFormat(QStringLiteral("HH:mm"));
    // Stepping up from 23 hours comes round to 00 instead of stopping at the end of the range.
    tmeRemindTime->setWrapping(true);
    auto* days = new QHBoxLayout;
    for (int d = 0; d < 7; ++d) {
        chkRemindDay[d] = new QCheckBox(dayName(d), this);
        chkRemindDay[d]->setObjectName(QStringLiteral("chkRemindDay(%1)").arg(d));
        days->addWidget(chkRemindDay[d]);
    }
    // The three indexes are fixed: 0 is nothingSaved, 1 is goalNotMet and 2 is runEnding. load()
    // and save() match them by hand, so a change of order here has to be made in both.
    chkRemindWhen[0] = new QCheckBox(QStringLiteral("今日まだ何も保存していないとき"), this);
    chkRemindWhen[1] = new QCheckBox(QStringLiteral("今日の目標が残っているとき"), this);
    chkRemindWhen[2] = new QCheckBox(
        QStringLiteral("連続記録が今日で途切れそうなとき（今日記録すると続く）"), this);
    for (int i = 0; i < 3; ++i)
        chkRemindWhen[i]->setObjectName(QStringLiteral("chkRemindWhen(%1)").arg(i));
    lblRemindNote = new QLabel(
        QStringLiteral("設定した曜日の時刻を過ぎると、選んだ条件のどれかに当てはまる日に一度だけ"
                       "デスクトップにお知らせします（確認は 10 分ごとです）。休みの日には"
                       "お知らせしません。お知らせをクリックすると「連続記録と目標」を開きます。"),
        this);
    lblRemindNote->setObjectName(QStringLiteral("lblRemindNote"));
    lblRemindNote->setWordWrap(true);
    lblRemindTimer = new QLabel(this);
    lblRemindTimer->setObjectName(QStringLiteral("lblRemindTimer"));
    lblRemindTimer->setWordWrap(true);
    // The commands it shows are to be copied into a terminal.
    lblRemindTimer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdRemindAutostart = new QPushButton(QStringLiteral("ログインしたら確認を始める..."), this);
    cmdRemindAutostart->setObjectName(QStringLiteral("cmdRemindAutostart"));
    // Stays hidden until showTimer() finds that an entry can be made and is not there yet.
    cmdRemindAutostart->hide();
    cmdRemindSave = new QPushButton(QStringLiteral("保存"), this);
    cmdRemindSave->setObjectName(QStringLiteral("cmdRemindSave"));
    cmdRemindClose = new QPushButton(QStringLiteral("閉じる"), this);
    cmdRemindClose->setObjectName(QStringLiteral("cmdRemindClose"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("日記"), lblRemindFolder);
    form->addRow(chkRemindOn);
    auto* time = new QHBoxLayout;
    time->addWidget(tmeRemindTime);
    time->addStretch();
    form->addRow(QStringLiteral("時刻"), time);
    form->addRow(QStringLiteral("曜日"), days);
    form->addRow(QStringLiteral("条件"), chkRemindWhen[0]);
    form->addRow(QString(), chkRemindWhen[1]);
    form->addRow(QString(), chkRemindWhen[2]);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRemindSave);
    buttons->addWidget(cmdRemindClose);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lblRemindNote);
    layout->addWidget(lblRemindTimer);
    auto* autostart = new QHBoxLayout;
    autostart->addWidget(cmdRemindAutostart);
    autostart->addStretch();
    layout->addLayout(autostart);
    layout->addLayout(buttons);
    setMinimumWidth(460);
    AccessibleNames::apply(this);

    // The check box greys the other settings at once, but nothing is written before 保存 is pressed.
    // Closing the window drops the changes without asking.
    connect(chkRemindOn, &QCheckBox::toggled, this, &ReminderWindow::showEnabled);
    connect(cmdRemindSave, &QPushButton::clicked, this, &ReminderWindow::save);
    connect(cmdRemindClose, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdRemindAutostart, &QPushButton::clicked, this, &ReminderWindow::makeAutostart);
    connect(m_timer, &ReminderTimer::known, this, &ReminderWindow::showTimer);
}

void ReminderWindow::load()
{
    // An unreadable file is told to the user, and the controls are then filled from the value that
    // came with the result, so they do not keep what an earlier load() showed.
    const ReadResult<ReminderSettings> read = m_diary.document().readReminder();
    if (read.status == ReadStatus::Unreadable)
        m_diary.notifier().tell(true, QStringLiteral("読み込みエラー"), read.error);
    const ReminderSettings& s = read.value;
    chkRemindOn->setChecked(s.on);
    tmeRemindTime->setTime(s.time);
    for (int d = 0; d < 7; ++d)
        chkRemindDay[d]->setChecked(s.weekdays[d]);
    chkRemindWhen[0]->setChecked(s.when.nothingSaved);
    chkRemindWhen[1]->setChecked(s.when.goalNotMet);
    chkRemindWhen[2]->setChecked(s.when.runEnding);
    // toggled comes only when the check mark changes. A box that was off and stays off would send
    // nothing, so the other controls are set here directly.
    showEnabled();
    // The order matters: ask() first puts the state to Asking, or settles at once when there is no
    // systemctl, and showTimer() then shows that state rather than the last answer. The real
    // answer redraws the text through known().
    m_timer->ask();
    showTimer();
}

bool ReminderWindow::offersAutostart() const
{
    // Offered only where no timer can do the work. A disabled or masked timer is installed, and
    // timerText() gives the commands that bring it back, so a second way of checking is not
    // proposed. An Asking or Unknown state offers nothing either, since a timer may be running
    // after all.
    const ReminderTimer::State state = m_timer->state();
    return !m_places.autostart.isEmpty() && !m_places.fromBuildFolder &&
           (state == ReminderTimer::State::NoSystemd ||
            state == ReminderTimer::State::NotInstalled);
}

// Draws the timer's text and the button from the present state and from whether the entry's file
// exists. It keeps nothing of its own, so it can be called again after either has changed, as
// load(), makeAutostart() and the known() signal do.
void ReminderWindow::showTimer()
{
    QString text = timerText(m_timer->state(), m_places.fromBuildFolder);
    const ReminderAutostart entry(m_places.autostart, QCoreApplication::applicationFilePath());
    // An existing entry counts only where one would be offered. With the timer enabled, a leftover
    // entry is not mentioned and the timer's own text stands. A made entry replaces the text,
    // because the warning that nothing arrives would no longer fit, while an offer is added after
    // it.
    const bool made = offersAutostart() && entry.exists();
    if (made)
        text = QStringLiteral("ログインしたときに始まる自動起動の項目（%1）が 10 分ごとに"
                              "確かめます。")
                   .arg(QDir::toNativeSeparators(entry.path()));
    else if (offersAutostart())
        text += QStringLiteral("代わりに、ログインしたときから 10 分ごとに確かめる自動起動の"
                               "項目を作れます。");
    lblRemindTimer->setText(text);
    cmdRemindAutostart->setVisible(offersAutostart() && !made);
}

void ReminderWindow::makeAutostart()
{
    // The entry names the program by the path it runs from now, so it has to be written again if
    // the program is moved. It is built just as in showTimer(), and both therefore look at the
    // same file.
    const ReminderAutostart entry(m_places.autostart, QCoreApplication::applicationFilePath());
    const WriteStatus status = entry.write();
    if (!status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"), status.error);
        return;
    }
    // Redrawn before the message, so that the window behind it already shows the entry and no
    // longer the button.
    showTimer();
    m_diary.dialogs().information(
        QStringLiteral("リマインダー"),
        QStringLiteral("自動起動の項目「%1」を作りました。次にログインしたときから、10 分ごとに"
                       "リマインダーを確かめます。")
            .arg(QDir::toNativeSeparators(entry.path())));
}

// Static, so that a reminder can be switched without this window being open. It shows nothing
// itself: the caller gets the text and decides when to tell it.
QString ReminderWindow::keepTrack(DiaryContext& diary, const ReminderPlaces& places, bool on)
{
    // With no list to keep there is nothing that could fail, so this counts as done.
    if (places.diaries.isEmpty())
        return QString();
    const ReminderDiaries diaries(places.diaries);
    const QString folder = diary.document().folderPath();
    const WriteStatus status = on ? diaries.add(folder) : diaries.remove({folder});
    if (status.ok())
        return QString();
    // The two failures mean different things to the user. A diary that could not be added gets no
    // notice while the program is closed; one that could not be removed stays on the list, but its
    // reminder is off, so no notice comes.
    return on ? QStringLiteral(
                    "リマインダーの確認する日記にこの日記を加えられなかったため、"
                    "ポラリノを閉じている間はこの日記のお知らせが届きません（%1）。\n\n%2")
                    .arg(QDir::toNativeSeparators(places.diaries), status.error)
              : QStringLiteral("リマインダーの確認する日記からこの日記を外せませんでした（%1）。"
                               "リマインダーはオフなので、お知らせは届きません。\n\n%2")
                    .arg(QDir::toNativeSeparators(places.diaries), status.error);
}

// Only greys the controls. Their values stay, and save() reads them even when the reminder is off,
// so switching it on again brings back the same time and days.
void ReminderWindow::showEnabled()
{
    const bool on = chkRemindOn->isChecked();
    tmeRemindTime->setEnabled(on);
    for (QCheckBox* day : chkRemindDay)
        day->setEnabled(on);
    for (QCheckBox* when : chkRemindWhen)
        when->setEnabled(on);
}

void ReminderWindow::save()
{
    ReminderSettings s;
    s.on = chkRemindOn->isChecked();
    const QTime typed = tmeRemindTime->time();
    // Built from the hour and minute alone, since the box shows no more: a time of 21:30:45 is
    // saved as 21:30:00.
    s.time = QTime(typed.hour(), typed.minute());
    for (int d = 0; d < 7; ++d)
        s.weekdays[d] = chkRemindDay[d]->isChecked();
    s.when = {chkRemindWhen[0]->isChecked(), chkRemindWhen[1]->isChecked(),
              chkRemindWhen[2]->isChecked()};
    // A reminder that is on needs at least one day and one condition, or it could never come due.
    // When it is off, neither is asked for, and a week with no day checked is saved as it stands.
    if (s.on && std::none_of(s.weekdays.begin(), s.weekdays.end(), [](bool on) { return on; })) {
        m_diary.dialogs().warning(QStringLiteral("入力確認"),
                                  QStringLiteral("お知らせする曜日を一つ以上選んでください。"));
        return;
    }
    if (s.on && !s.when.any()) {
        m_diary.dialogs().warning(QStringLiteral("入力確認"),
                                  QStringLiteral("お知らせする条件を一つ以上選んでください。"));
        return;
    }
    // Off, the conditions left empty keep what the file says of them.
    if (!s.when.any())
        s.when = m_diary.document().readReminder().value.when;
    // A failed write ends here, before the list of diaries is touched, and the window keeps what
    // was typed for another try.
    const WriteStatus status = m_diary.document().writeReminder(s);
    if (!status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"), status.error);
        return;
    }
    // The settings are stored by now, so a failure with the list does not undo them. The success
    // message comes first and the list's trouble follows as a separate warning.
    const QString kept = keepTrack(m_diary, m_places, s.on);
    m_diary.dialogs().information(
        QStringLiteral("リマインダー"),
        s.on ? QStringLiteral("リマインダーをオンにしました（%1、%2曜日）。")
                   .arg(s.time.toString(QStringLiteral("HH:mm")),
                        ReminderFile::weekdaysText(s.weekdays))
             : QStringLiteral("リマインダーをオフにしました。"));
    if (!kept.isEmpty())
        m_diary.dialogs().warning(QStringLiteral("保存エラー"), kept);
}
