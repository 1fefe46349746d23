#include "views/sorted/SortedView.h"

#include "shell/DiaryContext.h"
#include "store/Numbers.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/Twips.h"

#include <QFont>
#include <QFrame>
#include <QHash>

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

SortedView::SortedView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraBunseki(frame), m_diary(diary)
{
    buildControls();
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
    struct Column
    {
        const char* header;
        int width;
        Grid::Align align;
    };
    static const Column columns[] = {
        {"回", 680, Grid::Align::Right},     {"日付", 1400, Grid::Align::Centre},
        {"時間", 1100, Grid::Align::Centre}, {"項目", 2300, Grid::Align::Left},
        {"回数", 700, Grid::Align::Right},   {"一言日記", 4890, Grid::Align::Left},
    };
    Grid* grid = msgIchiran;
    grid->setFontSize(11);
    grid->setRows(1);
    grid->setCols(int(std::size(columns)));
    for (int c = 0; c < int(std::size(columns)); ++c) {
        grid->select(0, c);
        grid->setText(QString::fromUtf8(columns[c].header));
        grid->setColWidth(c, columns[c].width);
    }
    for (int c = 0; c < int(std::size(columns)); ++c)
        grid->setFixedAlignment(c, Grid::Align::Centre);
    for (int c = 0; c < int(std::size(columns)); ++c)
        grid->setColAlignment(c, columns[c].align);
}

void SortedView::DSP_ICHIRAN()
{
    const QVector<DiaryRecord> records = m_diary.readRecords().records;
    // A diary has few distinct counts: each is written once and its text shared.
    QHash<float, QString> countTexts;
    // One list of cells serves every row.
    QStringList cells(6);
    int n = 0;
    for (const DiaryRecord& r : records) {
        auto countText = countTexts.constFind(r.count);
        if (countText == countTexts.constEnd())
            countText = countTexts.insert(r.count, Numbers::formatCount(r.count));
        cells[0] = QString::number(++n);
        cells[1] = r.date;
        cells[2] = r.time;
        cells[3] = r.item;
        cells[4] = *countText;
        cells[5] = r.note;
        msgIchiran->appendRow(cells);
    }
}

void SortedView::sortBy(SortKey key)
{
    const SortColumn& column = SortColumns[size_t(key)];
    msgIchiran->select(msgIchiran->row(), column.col);
    bool& flag = SortFlags[size_t(key)];
    // Equal keys keep the order they stood in.
    msgIchiran->sortRows(!flag, column.kind);
    flag = !flag;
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
