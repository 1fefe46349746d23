#include "views/notes/NotesView.h"

#include "calc/RecordTexts.h"
#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/Cp932.h"
#include "store/FieldLine.h"
#include "store/Numbers.h"
#include "ui/ColourLabel.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/KeyPaths.h"
#include "ui/LayoutFont.h"
#include "ui/Twips.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <utility>

namespace {

// The grid is scrolled to its newest record once it has more rows than this (the header
// included).
constexpr int RowsInView = 16;
const QColor BoxBack(255, 255, 240);

} // namespace

NotesView::NotesView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraMemo(frame), m_diary(diary)
{
    buildControls();
}

NotesView::~NotesView() = default;

void NotesView::left()
{
    m_records = {};
    m_badLines = {};
    m_stamp = {};
    msgMemoList->setRows(1);
    m_shown.reset();
    cmdMemoHozon->setEnabled(false);
}

void NotesView::buildControls()
{
    using Twips::place;
    const QFont pGothic = LayoutFont::proportional(11.25);

    lblMemoInput = new ColourLabel(fraMemo);
    place(lblMemoInput, "lblMemoInput", 150, 225, 1815, 330);
    lblMemoInput->setText(QStringLiteral("一言入力欄 →"));
    lblMemoInput->setFore(QColor(255, 255, 255));
    lblMemoInput->setBack(QColor(192, 0, 0));
    lblMemoInput->setSingleBorder(true);
    lblMemoInput->setAlignment(Qt::AlignCenter);
    lblMemoInput->setFont(pGothic);

    txtMemo = new QLineEdit(fraMemo);
    place(txtMemo, "txtMemo", 1950, 225, 7740, 330);
    txtMemo->setFont(pGothic);
    QPalette palette = txtMemo->palette();
    palette.setColor(QPalette::Base, BoxBack);
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    txtMemo->setPalette(palette);

    cmdMemoHozon = new QPushButton(fraMemo);
    place(cmdMemoHozon, "cmdMemoHozon", 9825, 225, 1740, 315);
    cmdMemoHozon->setText(QStringLiteral("一言日記保存"));
    cmdMemoHozon->setFont(pGothic);
    cmdMemoHozon->setEnabled(false);

    msgMemoList = new Grid(1, 1, fraMemo);
    place(msgMemoList, "msgMemoList", 150, 600, 11415, 3690);

    lblMemoTitle = new ColourLabel(fraMemo);
    place(lblMemoTitle, "lblMemoTitle", 150, 4350, 1815, 330);
    lblMemoTitle->setText(QStringLiteral("メモ"));
    lblMemoTitle->setFore(QColor(255, 255, 255));
    lblMemoTitle->setBack(QColor(0, 0, 192));
    lblMemoTitle->setSingleBorder(true);
    lblMemoTitle->setAlignment(Qt::AlignCenter);
    lblMemoTitle->setFont(LayoutFont::proportional(12));

    cmdKizukiHozon = new GraphicalButton(fraMemo);
    place(cmdKizukiHozon, "cmdKizukiHozon", 9750, 4350, 1815, 315);
    cmdKizukiHozon->setText(QStringLiteral("メモ保存"));
    // The button is one line high: the face the platform gives for the layout's font is
    // taller than the layout measured, so the caption gets the size that fits.
    QFont caption = pGothic;
    while (caption.pointSizeF() > 7 &&
           QFontMetrics(caption).height() > cmdKizukiHozon->height() - 6)
        caption.setPointSizeF(caption.pointSizeF() - 0.5);
    cmdKizukiHozon->setFont(caption);

    txtKizuki = new QPlainTextEdit(fraMemo);
    place(txtKizuki, "txtKizuki", 150, 4725, 11415, 2715);
    txtKizuki->setFont(LayoutFont::of(LayoutFont::Fixed, 11.25));
    txtKizuki->setPalette(palette);
    txtKizuki->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    connect(msgMemoList, &Grid::cellClicked, this, &NotesView::msgMemoList_Click);
    KeyPaths::pickOnEnter(msgMemoList, [this] { msgMemoList_Click(); });
    KeyPaths::tabLeaves(txtKizuki);
    connect(cmdMemoHozon, &QAbstractButton::clicked, this, &NotesView::cmdMemoHozon_Click);
    connect(txtMemo, &QLineEdit::returnPressed, this, &NotesView::txtMemo_KeyPress_Enter);
    connect(cmdKizukiHozon, &QAbstractButton::clicked, this, &NotesView::cmdKizukiHozon_Click);
}

void NotesView::windowShown()
{
    txtKizuki->setPlainText(m_diary.session().MemoText);
}

QString NotesView::helpText() const
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("一回一回の記録ごとにちょっとしたコメントを残すことができます。") + br +
           QStringLiteral("簡単な一言日記的な使い方でご利用ください") + br + br +
           QStringLiteral("メモはよりフリーにいろんなことが書き込めます。") + br +
           QStringLiteral("設定したそれぞれの項目についての効果や意味合いなどを残しておくのも良い"
                          "と思います。") +
           br + br;
}

void NotesView::rebuild()
{
    // Another program may have changed the memo since the last opening.
    txtKizuki->setPlainText(m_diary.document().rereadMemo());
    INIT_MEMOLIST();
    DSP_MEMOLIST();
    cmdMemoHozon->setEnabled(false);
}

void NotesView::INIT_MEMOLIST()
{
    layOutColumns(*msgMemoList, 9,
                  {
                      {"回数", 570, Grid::Align::Right},
                      {"日付", 1100, Grid::Align::Centre},
                      {"時間", 830, Grid::Align::Centre},
                      {"項目", 1900, Grid::Align::Left},
                      {"回数", 580, Grid::Align::Right},
                      {"一言日記", 6080, Grid::Align::Left},
                  });
    // The headers are written cell by cell through the current cell: the last one stays current.
    msgMemoList->select(0, msgMemoList->cols() - 1);
}

void NotesView::DSP_MEMOLIST()
{
    RecordList read = m_diary.document().readRecords(m_stamp);
    m_records = std::move(read.records);
    m_badLines = std::move(read.badLines);
    // The texts are made as the rows are drawn; a diary has few distinct counts, each
    // written once.
    m_shown = std::make_shared<QVector<DiaryRecord>>(m_records);
    auto texts = std::make_shared<RecordTexts>();
    msgMemoList->setRowSource(int(m_records.size()),
                              [records = m_shown, texts](int row, int col) -> QString {
                                  const DiaryRecord& r = records->at(row - 1);
                                  if (col == 0)
                                      return QString::number(row);
                                  return texts->cell(r, col);
                              });
    // The fill writes each row through the current cell, note last: the newest record's note
    // stays current, so that the arrow keys go on from the newest record.
    if (msgMemoList->rows() > 1)
        msgMemoList->select(msgMemoList->rows() - 1, msgMemoList->cols() - 1);
    if (msgMemoList->rows() > RowsInView)
        msgMemoList->setTopRow(msgMemoList->rows() - 1);
}

void NotesView::msgMemoList_Click()
{
    const int row = msgMemoList->row();
    if (msgMemoList->rows() <= 1 || row < 1)
        return;
    msgMemoList->select(row, 5);
    txtMemo->setText(msgMemoList->text());
    m_diary.session().setChosenRow(row);
    cmdMemoHozon->setEnabled(true);
    txtMemo->setFocus();
}

void NotesView::txtMemo_KeyPress_Enter()
{
    if (cmdMemoHozon->isEnabled())
        cmdMemoHozon_Click();
}

void NotesView::cmdMemoHozon_Click()
{
    const int row = m_diary.session().ChosenRow;
    if (row < 1 || row > m_records.size())
        return;
    // What the file will hold: the look-alikes typed on this platform in their CP932 forms.
    const QString note = Cp932::normalizeLookAlikes(txtMemo->text());
    if (const QString reason = FieldLine::storableRefusal(note); !reason.isEmpty()) {
        m_diary.dialogs().warning(QStringLiteral("一言日記確認"),
                                  QStringLiteral("一言日記に") + reason +
                                      QStringLiteral("。\r\n\r\n一言日記は保存されていません。"));
        return;
    }

    // The record goes back as the grid holds it (the count in its number form, the spare
    // field empty); every other line of the file keeps its bytes.
    DiaryRecord changed = m_records.at(row - 1);
    changed.note = note;
    bool changedOnDisk = false;
    if (!m_diary.document().rewriteRecords(m_records, RecordEdit{row - 1, changed}, m_badLines,
                                           m_stamp, changedOnDisk,
                                           QStringLiteral("一言日記の保存"))) {
        if (changedOnDisk)
            rebuild();
        return;
    }
    if (!m_shown ||
        !m_diary.document().readBack(m_records.size(), m_records, *m_shown, m_badLines, m_stamp)) {
        rebuild();
        return;
    }
    if (msgMemoList->isSourceRow(row))
        msgMemoList->sourceCellChanged(row, 5);
    else
        msgMemoList->setCellText(row, 5, note);
}

void NotesView::cmdKizukiHozon_Click()
{
    const QString text = txtKizuki->toPlainText();
    const WriteStatus status = m_diary.document().writeMemo(text);
    if (!status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\nメモは保存されていません。"));
        return;
    }
    m_diary.session().setMemoText(text);
}
