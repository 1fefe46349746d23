#pragma once

#include "document/View.h"
#include "store/DiaryRecord.h"
#include "store/FileStamp.h"
#include "store/RecordFile.h"

#include <QVector>
#include <memory>

class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ColourLabel;
class DiaryContext;
class GraphicalButton;
class Grid;

// The notes view: every record with its one-line diary note, a box to change the note of the
// picked record, and the free memo.
class NotesView : public View
{
    Q_OBJECT
public:
    NotesView(DiaryContext& diary, QFrame* frame);
    ~NotesView() override;

    void rebuild() override;
    QString helpText() const override;
    // The memo box shows the memo start-up read.
    void windowShown() override;

protected:
    // The records are read at each opening and let go when the view is left.
    void left() override;

private:
    void INIT_MEMOLIST();
    void DSP_MEMOLIST();
    void msgMemoList_Click();
    void cmdMemoHozon_Click();
    void txtMemo_KeyPress_Enter();
    void cmdKizukiHozon_Click();

    void buildControls();

    // Controls, named as in the layout.
    QFrame* fraMemo;
    ColourLabel* lblMemoInput = nullptr;
    QLineEdit* txtMemo = nullptr;        // the picked record's one-line diary note
    QPushButton* cmdMemoHozon = nullptr; // saves that note
    Grid* msgMemoList = nullptr;         // every record with its note
    ColourLabel* lblMemoTitle = nullptr;
    GraphicalButton* cmdKizukiHozon = nullptr; // saves the memo
    QPlainTextEdit* txtKizuki = nullptr;       // the memo

    DiaryContext& m_diary;
    // The records the grid shows, in file order (grid row n is m_records[n - 1]), and what
    // the read that loaded them saw of the file.
    QVector<DiaryRecord> m_records;
    QVector<BadLine> m_badLines;
    FileStamp m_stamp;
    // What the grid draws its rows from: m_records as last shown.
    std::shared_ptr<QVector<DiaryRecord>> m_shown;
};
