#include "views/sorted/SortedView.h"

#include "calc/RecordTexts.h"
#include "calc/TextMemo.h"
#include "document/DiaryContext.h"
#include "store/Numbers.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/LayoutFont.h"
#include "ui/Twips.h"

#include <QFont>
#include <QFrame>
#include <QHash>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

struct SortColumn
{
    int col;
    Grid::SortKind kind;
};

// Number, item, count and note, in the order of the sort keys.
constexpr SortColumn SortColumns[] = {
    {0, Grid::SortKind::Number},
    {3, Grid::SortKind::Text},
    {4, Grid::SortKind::Number},
    {5, Grid::SortKind::Text},
};

} // namespace

struct SortedView::Rows
{
    QVector<DiaryRecord> records;
    // The record shown in each row after the header, by its place in records.
    std::vector<int> order;
    // A diary has few distinct counts: each is written once and its text shared.
    RecordTexts recordTexts;

    QString text(int row, int col)
    {
        const int index = order[size_t(row - 1)];
        // Read only: the records are shared with the read that gave them.
        const DiaryRecord& r = records.at(index);
        if (col == 0)
            return QString::number(index + 1);
        return recordTexts.cell(r, col);
    }

    // The rank of every record's key (0 to count - 1): equal keys share a rank, and ranks
    // follow the order of the keys.
    struct Ranks
    {
        std::vector<int> of;
        int count = 0;
    };

    // Ranks of the texts of one field.
    Ranks textRanks(QString DiaryRecord::*field) const
    {
        QHash<QString, int> distinct;
        TextMemo<int> seen;
        Ranks ranks;
        ranks.of.resize(size_t(records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString& text = records.at(i).*field;
            int id = -1;
            if (const int* known = seen.find(text)) {
                id = *known;
            } else {
                auto found = distinct.constFind(text);
                if (found == distinct.constEnd())
                    found = distinct.insert(text, int(distinct.size()));
                id = *found;
                seen.put(text, id);
            }
            ranks.of[size_t(i)] = id;
        }
        std::vector<QString> texts(size_t(distinct.size()));
        for (auto it = distinct.cbegin(); it != distinct.cend(); ++it)
            texts[size_t(it.value())] = it.key();
        std::vector<int> byText(texts.size());
        std::iota(byText.begin(), byText.end(), 0);
        std::sort(byText.begin(), byText.end(),
                  [&](int a, int b) { return QString::compare(texts[a], texts[b]) < 0; });
        std::vector<int> rankOf(texts.size());
        for (size_t i = 0; i < byText.size(); ++i)
            rankOf[size_t(byText[i])] = int(i);
        for (int& rank : ranks.of)
            rank = rankOf[size_t(rank)];
        ranks.count = int(texts.size());
        return ranks;
    }

    // Ranks of the counts by their values (0 and -0 are one value and share a rank).
    Ranks countRanks() const
    {
        QHash<float, int> distinct;
        std::vector<float> counts;
        Ranks ranks;
        ranks.of.resize(size_t(records.size()));
        float previous = 0.0f;
        int previousId = -1;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const float count = records.at(i).count;
            // Compared by their bits: 0 and -0 are told apart here and ranked together below.
            if (previousId < 0 || std::memcmp(&count, &previous, sizeof count) != 0) {
                auto known = distinct.constFind(count);
                if (known == distinct.constEnd()) {
                    known = distinct.insert(count, int(counts.size()));
                    counts.push_back(count);
                }
                previous = count;
                previousId = *known;
            }
            ranks.of[size_t(i)] = previousId;
        }
        std::vector<int> byValue(counts.size());
        std::iota(byValue.begin(), byValue.end(), 0);
        std::sort(byValue.begin(), byValue.end(),
                  [&](int a, int b) { return counts[size_t(a)] < counts[size_t(b)]; });
        std::vector<int> rankOf(counts.size());
        for (size_t k = 0; k < byValue.size(); ++k) {
            const bool same =
                k > 0 && !(counts[size_t(byValue[k - 1])] < counts[size_t(byValue[k])]);
            rankOf[size_t(byValue[k])] = same ? ranks.count - 1 : ranks.count++;
        }
        for (int& rank : ranks.of)
            rank = rankOf[size_t(rank)];
        return ranks;
    }

    // Puts the rows in the order of their records' ranks, ascending or descending; rows of
    // equal rank keep the order they stood in. One counting pass: ranks are few or dense.
    void sortByRanks(const Ranks& ranks, bool ascending)
    {
        auto rankOf = [&](int index) {
            const int rank = ranks.of[size_t(index)];
            return ascending ? rank : ranks.count - 1 - rank;
        };
        std::vector<int> start(size_t(ranks.count) + 1, 0);
        for (int index : order)
            ++start[size_t(rankOf(index)) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        std::vector<int> sorted(order.size());
        for (int index : order)
            sorted[size_t(start[size_t(rankOf(index))]++)] = index;
        order = std::move(sorted);
    }
};

SortedView::SortedView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraBunseki(frame), m_diary(diary)
{
    buildControls();
}

void SortedView::left()
{
    // The records are let go: the next opening reads them anew.
    msgIchiran->setRows(1);
    m_rows.reset();
}

SortedView::~SortedView() = default;

void SortedView::buildControls()
{
    msgIchiran = new Grid(1, 1, fraBunseki);
    Twips::place(msgIchiran, "msgIchiran", 150, 225, 11415, 6570);

    struct ButtonEntry
    {
        GraphicalButton* SortedView::*member;
        const char* name;
        const char* caption;
        int x;
        QColor colour;
        void (SortedView::*handler)();
    };
    const ButtonEntry buttons[] = {
        {&SortedView::cmdSort1, "cmdSort1", "回 （日付）", 150, QColor(255, 192, 192),
         &SortedView::cmdSort1_Click},
        {&SortedView::cmdSort2, "cmdSort2", "項目", 3050, QColor(255, 224, 192),
         &SortedView::cmdSort2_Click},
        {&SortedView::cmdSort3, "cmdSort3", "回数", 5950, QColor(255, 255, 192),
         &SortedView::cmdSort3_Click},
        {&SortedView::cmdSort4, "cmdSort4", "一言日記", 8850, QColor(192, 255, 192),
         &SortedView::cmdSort4_Click},
    };
    const QFont font = LayoutFont::proportional(11.25);
    for (const ButtonEntry& e : buttons) {
        auto* button = new GraphicalButton(fraBunseki);
        Twips::place(button, e.name, e.x, 6975, 2715, 390);
        button->setText(QString::fromUtf8(e.caption));
        button->setFont(font);
        // The colours name the buttons; they do not mark a choice.
        button->setBackColour(e.colour);
        connect(button, &QAbstractButton::clicked, this, e.handler);
        this->*(e.member) = button;
    }
}

QString SortedView::helpText() const
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("入力したデータを一覧表示しています。") + br + br +
           QStringLiteral(
               "各種データ毎、ボタンを押すたびに「昇順」「降順」で並び替えができます。") +
           br +
           QStringLiteral("項目毎に並び替えたり、回数が多い順に並び替えたり…など表示をかえることが"
                          "できます。") +
           br + br;
}

void SortedView::rebuild()
{
    INIT_ICHIRAN();
    DSP_ICHIRAN();
}

void SortedView::INIT_ICHIRAN()
{
    layOutColumns(*msgIchiran, 11,
                  {
                      {"回", 680, Grid::Align::Right},
                      {"日付", 1400, Grid::Align::Centre},
                      {"時間", 1100, Grid::Align::Centre},
                      {"項目", 2300, Grid::Align::Left},
                      {"回数", 700, Grid::Align::Right},
                      {"一言日記", 4890, Grid::Align::Left},
                  });
    // The headers are written cell by cell through the current cell: the last one stays current.
    msgIchiran->select(0, msgIchiran->cols() - 1);
}

void SortedView::DSP_ICHIRAN()
{
    auto rows = std::make_shared<Rows>();
    rows->records = m_diary.document().readRecords().records;
    rows->order.resize(size_t(rows->records.size()));
    std::iota(rows->order.begin(), rows->order.end(), 0);
    m_rows = rows;
    msgIchiran->setRowSource(int(rows->order.size()),
                             [rows](int row, int col) { return rows->text(row, col); });
}

void SortedView::sortBy(SortKey key)
{
    const SortColumn& column = SortColumns[size_t(key)];
    msgIchiran->select(msgIchiran->row(), column.col);
    bool& flag = SortFlags[size_t(key)];
    const bool ascending = !flag;
    flag = !flag;
    // The rows are sorted by their records' fields (the count by its value, a text by its
    // characters); equal keys keep the order they stood in.
    Rows* rows = m_rows.get();
    if (!rows || msgIchiran->rows() != int(rows->order.size()) + 1) {
        msgIchiran->sortRows(ascending, column.kind);
        return;
    }
    if (rows->order.size() < 2)
        return;
    switch (key) {
    case SortKey::Number:
        // The number of a row is its record's place in the file, one per record: the file's
        // order or its reverse.
        std::iota(rows->order.begin(), rows->order.end(), 0);
        if (!ascending)
            std::reverse(rows->order.begin(), rows->order.end());
        break;
    case SortKey::Count:
        rows->sortByRanks(rows->countRanks(), ascending);
        break;
    case SortKey::Item:
        rows->sortByRanks(rows->textRanks(&DiaryRecord::item), ascending);
        break;
    case SortKey::Note:
        rows->sortByRanks(rows->textRanks(&DiaryRecord::note), ascending);
        break;
    }
    msgIchiran->setRowSource(int(rows->order.size()),
                             [keep = m_rows](int row, int col) { return keep->text(row, col); });
}

void SortedView::cmdSort1_Click()
{
    sortBy(SortKey::Number);
}

void SortedView::cmdSort2_Click()
{
    sortBy(SortKey::Item);
}

void SortedView::cmdSort3_Click()
{
    sortBy(SortKey::Count);
}

void SortedView::cmdSort4_Click()
{
    sortBy(SortKey::Note);
}
