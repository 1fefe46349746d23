#pragma once

#include "document/View.h"
#include "store/DiaryRecord.h"
#include "store/FileStamp.h"
#include "store/RecordFile.h"
#include "views/editing/GroupFrame.h"
#include "views/editing/KoumokuList.h"

#include <QVector>
#include <memory>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class DiaryContext;
class GraphicalButton;
class Grid;

// The editing view: a record's time and count changed or the record deleted; the menu list
// added to, reordered by dragging (or Alt+Up and Alt+Down), deleted from, cleared and renamed
// through every record;
// the private data saved; and a new start that empties the diary.
class EditingView : public View
{
    Q_OBJECT
public:
    EditingView(DiaryContext& diary, QFrame* frame);
    ~EditingView() override;

    void rebuild() override;
    QString helpText() const override;

protected:
    // The records are read at each opening and let go when the view is left.
    void left() override;

private:
    // Records.
    void INIT_HENLIST();
    void DSP_HENLIST();
    void msgHenList_Click();
    void cmdHenkou_Click();
    void cmdRowDel_Click();

    // Menu list.
    void lstKoumoku_Click();
    void lstKoumoku_MouseDown();
    void lstKoumoku_MouseUp();
    // Alt+Up or Alt+Down: the chosen entry one place up or down, as a drag moves it.
    void lstKoumoku_MoveKey(int step);
    // The entry at from taken out and put in at place, chosen, the order marked unsaved.
    void moveEntry(int from, int place);
    void cmdNew2_Click();
    void cmdSort_Click();
    void cmdDel_Click();
    void cmdDel2_Click();
    void cmdChg_Click();

    // Private data and new start.
    void cmdPHozon1_Click();
    void cmdNew1_Click();

    void buildRecordGroup();
    void buildMenuGroup();
    void buildPrivateGroup();
    void setRecordButtons(bool enabled);
    // The menu list's chosen entry (current and selected), or -1.
    int chosenEntry() const;
    // The list of records anew from the file, nothing picked.
    void reloadRecords();
    // After a rewrite: the records from the file as written, `expected` of them; false when
    // the file held another number and the list was shown anew.
    bool readBack(qsizetype expected);
    // lstKoumoku from the diary's menu items (READ_MENU's part for this view).
    void fillMenu();
    QStringList menuEntries() const;
    // The daily and filter lists (and the menu items the views tally by) from lstKoumoku.
    void publishMenu();
    void READ_MENU();
    // False, after a warning naming the character, when the text cannot be stored.
    bool storable(const QString& text, const QString& what, const QString& title);

    // Controls, named as in the layout.
    QFrame* fraSettei;

    GroupFrame* Frame1 = nullptr; // the group "時間と回数の編集": a record's time and count
    Grid* msgHenList = nullptr;
    QLabel* lblHizuke = nullptr; // the picked record's date
    QLineEdit* txtJikan = nullptr;
    QLineEdit* txtKaisu = nullptr;
    QPushButton* cmdHenkou = nullptr;
    QPushButton* cmdRowDel = nullptr;

    GroupFrame* Frame12 = nullptr; // the group "メニューリスト編集": the menu list
    KoumokuList* lstKoumoku = nullptr;
    QLabel* lblChgArrow = nullptr;
    QLineEdit* txtChg = nullptr;        // the new name of the picked item
    GraphicalButton* cmdChg = nullptr;  // renames the item, in every record too
    GraphicalButton* cmdNew2 = nullptr; // adds an item
    GraphicalButton* cmdSort = nullptr; // saves the order dragged into the list
    GraphicalButton* cmdDel = nullptr;  // deletes the picked item
    GraphicalButton* cmdDel2 = nullptr; // deletes every item

    GroupFrame* Frame9 = nullptr;       // the group "プライベートデータ": the private data
    QLineEdit* txtPriData = nullptr;    // the user's name
    QLineEdit* txtSincyou = nullptr;    // the theme title
    QLineEdit* txtMokuTai = nullptr;    // the comment for a day without records
    GraphicalButton* cmdNew1 = nullptr; // the new start
    GraphicalButton* cmdPHozon1 = nullptr; // saves the private data

    DiaryContext& m_diary;
    // The records the grid shows, in its row order (grid row n is m_records[n - 1]), and
    // what the read that loaded them saw of the file.
    QVector<DiaryRecord> m_records;
    QVector<BadLine> m_badLines;
    FileStamp m_stamp;
    // What the grid draws its rows from: m_records as last shown, and the number each row
    // was given when the list was filled (a deleted record's number is not given again).
    struct ShownRows
    {
        QVector<DiaryRecord> records;
        std::vector<int> numbers;
    };
    std::shared_ptr<ShownRows> m_shown;

    int DragFromIndex = -1;
    QString DragText;
    // While this view changes the menu items itself, lstKoumoku is already as it should be.
    bool m_publishing = false;
};
