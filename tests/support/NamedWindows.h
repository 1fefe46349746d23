#pragma once

// The views and windows whose controls the accessible-name tests walk, each opened as a user
// opens it, on a diary of two items and one record.

#include "support/DiaryFixture.h"

#include "window/MergeWindow.h"
#include "window/StreaksWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <memory>

namespace NamedWindows {

// The row names: a toolbar button (its view), the calendar's year as a number box, a tool
// window, the streaks window with a goal's editor open, the merge of a conflict copy.
inline QStringList all()
{
    return {
        QStringLiteral("cmdMain"),    QStringLiteral("cmdRentai"),  QStringLiteral("cmdTaijyu"),
        QStringLiteral("cmdSyuukei"), QStringLiteral("cmdBunseki"), QStringLiteral("cmdCale"),
        QStringLiteral("cmdMemo"),    QStringLiteral("cmdSettei"),  QStringLiteral("calendarYear"),
        QStringLiteral("frmStreaks"), QStringLiteral("txtGoal"),    QStringLiteral("frmReminder"),
        QStringLiteral("frmRestore"), QStringLiteral("frmMerge")};
}

inline FrmMain& start(DiaryFixture& d)
{
    d.writeDiary({QStringLiteral("腹筋"), QStringLiteral("背筋")},
                 {DiaryFixture::record("2008/02/29", "07:00:00", "腹筋", "10")});
    return d.start();
}

// Opens the view or window of that row on the started window and gives the window to walk,
// or nullptr. The merge window, which the program shows only as a dialog of its own, is made
// here and kept by merge.
inline QWidget* open(DiaryFixture& d, const QString& row, std::unique_ptr<MergeWindow>& merge)
{
    FrmMain& w = *d.window;
    if (row.startsWith(QLatin1String("cmd"))) {
        if (row != QLatin1String("cmdMain"))
            ctl<QAbstractButton>(w, "cmdRentai")->click();
        w.findChild<QAbstractButton*>(row)->click();
        return &w;
    }
    if (row == QLatin1String("calendarYear")) {
        w.findChild<QAbstractButton*>(row)->click();
        return &w;
    }
    if (row == QLatin1String("frmStreaks") || row == QLatin1String("txtGoal")) {
        w.openStreaks();
        auto* streaks = d.find<StreaksWindow>(QStringLiteral("frmStreaks"));
        if (streaks && row == QLatin1String("txtGoal") &&
            !streaks->editGoal(1, StreaksWindow::WeekGoalCol))
            return nullptr;
        return streaks;
    }
    if (row == QLatin1String("frmReminder")) {
        w.openReminder();
        return d.find<QWidget>(row);
    }
    if (row == QLatin1String("frmRestore")) {
        w.openRestore();
        return d.find<QWidget>(row);
    }
    if (row == QLatin1String("frmMerge")) {
        merge = std::make_unique<MergeWindow>(QStringLiteral("競合コピーの取り込み"),
                                              QStringLiteral("取り込む記録を選んでください。"),
                                              QStringList{QStringLiteral("2008/02/28 腹筋 5")},
                                              QVector<bool>{true}, &w);
        merge->show();
        return merge.get();
    }
    return nullptr;
}

} // namespace NamedWindows
