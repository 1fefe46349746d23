#include "views/sorted/SortedView.h"

#include "shell/DiaryContext.h"
#include "store/Numbers.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/Twips.h"
#include "views/common/RecordTexts.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QHash>
#include <algorithm>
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

    // Ranks of the texts of one field: equal texts share a rank, and ranks follow the order of
    // the texts.
    std::vector<int> textRanks(QString DiaryRecord::*field) const
    {
        QHash<QString, int> distinct;
        std::vector<int> ranks(size_t(records.size()));
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString& text = records.at(i).*field;
            auto known = distinct.constFind(text);
            if (known == distinct.constEnd())
                known = distinct.insert(text, int(distinct.size()));
            ranks[size_t(i)] = *known;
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
        for (int& rank : ranks)
            rank = rankOf[size_t(rank)];
        return ranks;
    }
};

SortedView::SortedView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraBunseki(frame), m_diary(diary)
{
    buildControls();
    fraBunseki->installEventFilter(this);
}

bool SortedView::eventFilter(QObject* watched, QEvent* event)
{
    // Left for another view, the records are let go: the next opening reads them anew. A
    // minimised window hides its frames too, but spontaneously, and keeps what they show.
    if (watched == fraBunseki && event->type() == QEvent::Hide && !event->spontaneous()) {
        msgIchiran->setRows(1);
        m_rows.reset();
    }
    return View::eventFilter(watched, event);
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
    QFont font(QStringLiteral("ＭＳ Ｐゴシック"));
    font.setPointSizeF(11.25);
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
    rows->records = m_diary.readRecords().records;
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
    // The rows are sorted as their texts would sort (numbers by value, text by its
    // characters); equal keys keep the order they stood in.
    Rows* rows = m_rows.get();
    if (!rows || msgIchiran->rows() != int(rows->order.size()) + 1) {
        msgIchiran->sortRows(ascending, column.kind);
        return;
    }
    if (rows->order.size() < 2)
        return;
    std::vector<int>& order = rows->order;
    auto sortByKeys = [&](const auto& keys) {
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return ascending ? keys[size_t(a)] < keys[size_t(b)]
                             : keys[size_t(b)] < keys[size_t(a)];
        });
    };
    switch (key) {
    case SortKey::Number: {
        std::vector<int> keys(order.size());
        std::iota(keys.begin(), keys.end(), 1);
        sortByKeys(keys);
        break;
    }
    case SortKey::Count: {
        // The value the shown text reads as.
        QHash<float, double> values;
        std::vector<double> keys(order.size());
        for (qsizetype i = 0; i < rows->records.size(); ++i) {
            const float count = rows->records.at(i).count;
            auto value = values.constFind(count);
            if (value == values.constEnd())
                value = values.insert(count, rows->recordTexts.count(count).toDouble());
            keys[size_t(i)] = *value;
        }
        sortByKeys(keys);
        break;
    }
    case SortKey::Item:
        sortByKeys(rows->textRanks(&DiaryRecord::item));
        break;
    case SortKey::Note:
        sortByKeys(rows->textRanks(&DiaryRecord::note));
        break;
    }
    msgIchiran->setRowSource(int(order.size()),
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
