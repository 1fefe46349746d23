#pragma once

#include "store/RestFile.h"

#include <QStringList>
#include <QWidget>
#include <array>

class DiaryContext;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPushButton;

// 休みの日, a page of the streaks window: the rest days of the whole diary or of one item. A
// span picked with two date boxes (a calendar drops down from each) is marked or cleared, the
// weekly rest days are check boxes 日 to 土 saved together, and the spans that hold are listed
// (for an item the whole diary's too); a span picked in the list fills the date boxes. Each
// change is one step of the diary's undo history (DiaryDocument::markRest, clearRest,
// setWeeklyRest). A 休み.txt that cannot be read leaves every control off, its reason shown.
class RestPage : public QWidget
{
    Q_OBJECT
public:
    RestPage(DiaryContext& diary, QWidget* parent);

    // The menu's items and the rest days as read now (the item chosen stays while on the menu).
    void refresh(const QStringList& items, const ReadResult<RestList>& read);

    // The span of the date boxes marked (or cleared) for the chosen item; false when refused
    // or the write failed (told).
    bool markSpan(bool clear);
    bool saveWeekly();

private:
    QString item() const;
    void showTarget();
    void showWeeklyChanged();
    void tellWritten(const WriteStatus& status, const QString& done);

    DiaryContext& m_diary;
    QComboBox* cboRestItem = nullptr;
    QDateEdit* dtpRestFirst = nullptr;
    QDateEdit* dtpRestLast = nullptr;
    QPushButton* cmdRestMark = nullptr;
    QPushButton* cmdRestClear = nullptr;
    QListWidget* lstRestSpans = nullptr;
    std::array<QCheckBox*, 7> chkRestDay{};
    QPushButton* cmdRestWeekly = nullptr;
    QLabel* lblRestNote = nullptr;

    RestList m_rest;
    bool m_readable = true;
    QString m_unreadable;
    // The weekly rest days of the chosen item as read, which a save changes.
    WeekdaySet m_weekly{};
    QVector<RestSpan> m_listed;
};
