#pragma once

#include "document/View.h"

#include <array>
#include <memory>

class QFrame;
class DiaryContext;
class GraphicalButton;
class Grid;

// The sorted list view: every record in one grid with its note, sorted by number, item,
// count or note, each button turning between ascending and descending.
class SortedView : public View
{
    Q_OBJECT
public:
    SortedView(DiaryContext& diary, QFrame* frame);
    ~SortedView() override;

    void rebuild() override;
    QString helpText() const override;

protected:
    void left() override;

private:
    // The columns the four buttons sort by.
    enum class SortKey
    {
        Number, // 回 （日付）
        Item,   // 項目
        Count,  // 回数
        Note,   // 一言日記
    };

    void INIT_ICHIRAN();
    void DSP_ICHIRAN();

    void cmdSort1_Click();
    void cmdSort2_Click();
    void cmdSort3_Click();
    void cmdSort4_Click();

    void buildControls();
    void sortBy(SortKey key);

    struct Rows;

    // Controls, named as in the layout.
    QFrame* fraBunseki;                  // the sorted list view's frame
    Grid* msgIchiran = nullptr;          // every record with its note
    GraphicalButton* cmdSort1 = nullptr; // sorts by number (the place in the file)
    GraphicalButton* cmdSort2 = nullptr; // by item
    GraphicalButton* cmdSort3 = nullptr; // by count
    GraphicalButton* cmdSort4 = nullptr; // by note

    DiaryContext& m_diary;
    // Whether the next press of a key's button sorts descending (the last one sorted
    // ascending). The directions last as long as the window.
    std::array<bool, 4> SortFlags{};
    // The records the grid shows and the order they stand in; the grid makes its texts
    // from them as its rows are drawn.
    std::shared_ptr<Rows> m_rows;
};
