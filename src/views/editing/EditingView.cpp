#include "views/editing/EditingView.h"

#include "calc/RecordTexts.h"
#include "document/Clock.h"
#include "document/Dialogs.h"
#include "document/DiaryContext.h"
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "store/FieldLine.h"
#include "store/Numbers.h"
#include "store/PrivateData.h"
#include "ui/BoxFit.h"
#include "ui/FocusMark.h"
#include "ui/FocusReturn.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/GridColumns.h"
#include "ui/KeyPaths.h"
#include "ui/LayoutFont.h"
#include "ui/ListTips.h"
#include "ui/SvgIcon.h"
#include "ui/Twips.h"
#include "views/editing/TimeInput.h"

#include <QDir>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <numeric>
#include <utility>

namespace {

// The grid is scrolled to its newest record once it has more rows than this (the header
// included).
constexpr int RowsInView = 16;
const QColor BoxBack(255, 255, 240);
// cmdSort's colour while lstKoumoku holds an order that is not saved yet.
const QColor UnsavedOrder(255, 224, 192);
const QString ConfirmTitle = QStringLiteral("クリア確認");

void paintBox(QWidget* box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, BoxBack);
    palette.setColor(QPalette::Text, QColor(0, 0, 0));
    box->setPalette(palette);
}

GroupFrame* group(QWidget* parent, const char* name, const QString& caption, int x, int y, int w,
                  int h)
{
    auto* box = new GroupFrame(caption, parent);
    Twips::place(box, name, x, y, w, h);
    box->setFont(LayoutFont::proportional(11.25));
    return box;
}

// A button picture drawn from one sign in a round badge of the given colour.
QIcon signPicture(const QString& sign, const QColor& colour)
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(4, 4, 56, 56));
    QFont font = painter.font();
    font.setPixelSize(38);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, 64, 62), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

GraphicalButton* pictureButton(QWidget* parent, const char* name, const QString& caption,
                               const QIcon& picture, int x, int y, int w, int h, int iconSize)
{
    auto* button = new GraphicalButton(parent);
    Twips::place(button, name, x, y, w, h);
    button->setText(caption);
    button->setIcon(picture);
    button->setIconSize(QSize(iconSize, iconSize));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFont(LayoutFont::proportional(11.25));
    return button;
}

// Full-width digits, signs and the full-width full stop typed through an input method read as
// the plain ones.
QString plainNumberText(const QString& text)
{
    return text.normalized(QString::NormalizationForm_KC).trimmed();
}

} // namespace

EditingView::EditingView(DiaryContext& diary, QFrame* frame)
    : View(frame), fraSettei(frame), m_diary(diary)
{
    buildRecordGroup();
    buildMenuGroup();
    buildPrivateGroup();
    connect(&m_diary.session(), &Session::menuChanged, this, &EditingView::fillMenu);
}

void EditingView::left()
{
    m_records = {};
    m_badLines = {};
    m_stamp = {};
    msgHenList->setRows(1);
    m_shown.reset();
    setRecordButtons(false);
}

EditingView::~EditingView() = default;

void EditingView::buildRecordGroup()
{
    using Twips::place;
    Frame1 = group(fraSettei, "Frame1", QStringLiteral("時間と回数の編集"), 225, 225, 6690, 7170);

    msgHenList = new Grid(1, 1, Frame1);
    place(msgHenList, "msgHenList", 150, 375, 6390, 6165);

    lblHizuke = new QLabel(Frame1);
    place(lblHizuke, "lblHizuke", 300, 6750, 1365, 315);
    lblHizuke->setFont(LayoutFont::proportional(12));

    txtJikan = new QLineEdit(Frame1);
    place(txtJikan, "txtJikan", 1725, 6675, 1365, 360);
    txtKaisu = new QLineEdit(Frame1);
    place(txtKaisu, "txtKaisu", 3225, 6675, 915, 360);
    for (QLineEdit* box : {txtJikan, txtKaisu}) {
        box->setAlignment(Qt::AlignCenter);
        box->setFont(LayoutFont::proportional(14.25));
        paintBox(box);
        BoxFit::keepTextWhole(box);
    }

    cmdHenkou = new QPushButton(QStringLiteral("変更"), Frame1);
    place(cmdHenkou, "cmdHenkou", 4425, 6600, 1065, 465);
    cmdRowDel = new QPushButton(QStringLiteral("削除"), Frame1);
    place(cmdRowDel, "cmdRowDel", 5475, 6600, 1065, 465);
    for (QPushButton* button : {cmdHenkou, cmdRowDel}) {
        button->setFont(LayoutFont::proportional(11.25));
        button->setEnabled(false);
    }
    FocusReturn::markDeleting(cmdRowDel);

    connect(msgHenList, &Grid::cellClicked, this, &EditingView::msgHenList_Click);
    KeyPaths::pickOnEnter(msgHenList, [this] { msgHenList_Click(); });
    connect(cmdHenkou, &QAbstractButton::clicked, this, &EditingView::cmdHenkou_Click);
    connect(cmdRowDel, &QAbstractButton::clicked, this, &EditingView::cmdRowDel_Click);
}

void EditingView::buildMenuGroup()
{
    using Twips::place;
    Frame12 =
        group(fraSettei, "Frame12", QStringLiteral("メニューリスト編集"), 7050, 225, 4515, 4185);

    lstKoumoku = new KoumokuList(Frame12);
    place(lstKoumoku, "lstKoumoku", 225, 375, 2790, 2460);
    lstKoumoku->setFont(LayoutFont::proportional(12));
    lstKoumoku->setToolTip(QStringLiteral("クリックすると選択されます"));
    ListTips::showCutEntries(lstKoumoku);
    FocusMark::onList(lstKoumoku);
    paintBox(lstKoumoku);

    lblChgArrow = new QLabel(QStringLiteral("↓"), Frame12);
    place(lblChgArrow, "lblChgArrow", 1575, 2850, 315, 315);
    lblChgArrow->setFont(LayoutFont::proportional(14.25, true));
    lblChgArrow->setAlignment(Qt::AlignCenter);

    txtChg = new QLineEdit(Frame12);
    place(txtChg, "txtChg", 225, 3150, 2790, 390);
    txtChg->setFont(LayoutFont::proportional(12));
    paintBox(txtChg);

    cmdChg = new GraphicalButton(Frame12);
    place(cmdChg, "cmdChg", 225, 3600, 2790, 390);
    cmdChg->setText(QStringLiteral("状況コメントを入れ替える"));
    cmdChg->setToolTip(QStringLiteral("変更したいコメントを入力"));
    cmdChg->setFont(LayoutFont::proportional(11.25));

    cmdNew2 = pictureButton(Frame12, "cmdNew2", QStringLiteral("追加"),
                            signPicture(QStringLiteral("+"), QColor(0, 128, 64)), 3150, 375, 1140,
                            915, 30);
    cmdSort = pictureButton(Frame12, "cmdSort", QStringLiteral("並び替え"),
                            signPicture(QStringLiteral("⇅"), QColor(0, 96, 192)), 3150, 1275, 1140,
                            915, 30);
    cmdDel = pictureButton(Frame12, "cmdDel", QStringLiteral("削除"),
                           signPicture(QStringLiteral("−"), QColor(192, 96, 0)), 3150, 2175, 1140,
                           915, 30);
    cmdDel2 = pictureButton(Frame12, "cmdDel2", QStringLiteral("全削除"),
                            signPicture(QStringLiteral("×"), QColor(192, 0, 0)), 3150, 3075, 1140,
                            915, 30);
    for (GraphicalButton* button : {cmdSort, cmdDel, cmdChg})
        button->setEnabled(false);
    for (GraphicalButton* button : {cmdDel, cmdDel2})
        FocusReturn::markDeleting(button);

    // The three commands on the chosen entry follow the choice, made by a click or the keys,
    // and lost by a delete, a rename or the opening of the view.
    connect(lstKoumoku, &QListWidget::itemSelectionChanged, this, [this] { lstKoumoku_Click(); });
    connect(lstKoumoku, &QListWidget::currentRowChanged, this, [this] { lstKoumoku_Click(); });
    // Enter or Space chooses the entry the keys are on, as a click chooses the one under it.
    KeyPaths::pickOnEnter(lstKoumoku, [this] {
        lstKoumoku->currentItem()->setSelected(true);
        lstKoumoku_Click();
    });
    connect(lstKoumoku, &KoumokuList::mouseDown, this, &EditingView::lstKoumoku_MouseDown);
    connect(lstKoumoku, &KoumokuList::mouseUp, this, &EditingView::lstKoumoku_MouseUp);
    connect(lstKoumoku, &KoumokuList::moveAsked, this, &EditingView::lstKoumoku_MoveKey);
    connect(cmdNew2, &QAbstractButton::clicked, this, &EditingView::cmdNew2_Click);
    connect(cmdSort, &QAbstractButton::clicked, this, &EditingView::cmdSort_Click);
    connect(cmdDel, &QAbstractButton::clicked, this, &EditingView::cmdDel_Click);
    connect(cmdDel2, &QAbstractButton::clicked, this, &EditingView::cmdDel2_Click);
    connect(cmdChg, &QAbstractButton::clicked, this, &EditingView::cmdChg_Click);
}

void EditingView::buildPrivateGroup()
{
    using Twips::place;
    Frame9 =
        group(fraSettei, "Frame9", QStringLiteral("プライベートデータ"), 7050, 4575, 4515, 2820);
    Frame9->setToolTip(QStringLiteral("プライベートデータ編集枠です"));

    auto* note = new QLabel(QStringLiteral("※空欄可"), Frame9);
    place(note, "Label17(15)", 3075, 225, 870, 240);
    struct Row
    {
        const char* labelName;
        const char* caption;
        int labelTop;
        int labelWidth;
        const char* boxName;
        int boxTop;
        QLineEdit* EditingView::*box;
    };
    static const Row rows[] = {
        {"Label17(11)", "名前", 525, 945, "txtPriData", 450, &EditingView::txtPriData},
        {"Label17(12)", "テーマ", 900, 720, "txtSincyou", 825, &EditingView::txtSincyou},
        {"Label17(9)", "０回時", 1275, 1245, "txtMokuTai", 1200, &EditingView::txtMokuTai},
    };
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.caption), Frame9);
        place(label, row.labelName, 150, row.labelTop, row.labelWidth, 240);
        label->setFont(LayoutFont::proportional(11.25));
        auto* box = new QLineEdit(Frame9);
        place(box, row.boxName, 825, row.boxTop, 3465, 315);
        box->setFont(LayoutFont::proportional(11.25));
        paintBox(box);
        this->*(row.box) = box;
    }

    cmdNew1 = pictureButton(Frame9, "cmdNew1", QStringLiteral("新規スタート"),
                            SvgIcon::fromFile(QStringLiteral(":/icons/app.svg")), 825, 1650, 1590,
                            990, 36);
    cmdPHozon1 = pictureButton(Frame9, "cmdPHozon1", QStringLiteral("データ変更"),
                               SvgIcon::fromFile(QStringLiteral(":/icons/save.svg")), 2700, 1650,
                               1590, 990, 36);
    // The new start empties the diary.
    FocusReturn::markDeleting(cmdNew1);
    connect(cmdNew1, &QAbstractButton::clicked, this, &EditingView::cmdNew1_Click);
    connect(cmdPHozon1, &QAbstractButton::clicked, this, &EditingView::cmdPHozon1_Click);
}

QString EditingView::helpText() const
{
    const QString br = QStringLiteral("\r\n");
    return QStringLiteral("これまでのデータを削除して新規に日記をスタートさせたり、各種データの編集"
                          "を行います。") +
           br + br +
           QStringLiteral(
               "体重と共に登録する状況項目を追加したり、順番の並び替え、削除ができます。") +
           br + br;
}

void EditingView::rebuild()
{
    // Another program may have changed them since the last opening.
    m_diary.document().rereadMenu();
    m_diary.document().rereadPrivateData();
    const Session& s = m_diary.session();
    // A text longer than its box shows its start.
    for (const auto& [box, text] :
         {std::pair{txtPriData, s.UserName}, std::pair{txtSincyou, s.ThemeTitle},
          std::pair{txtMokuTai, s.ZeroComment}}) {
        box->setText(text);
        box->setCursorPosition(0);
    }
    // Nothing is chosen in the menu list, so its three commands are disabled.
    lstKoumoku->setCurrentItem(nullptr);
    lstKoumoku->clearSelection();
    lstKoumoku_Click();
    reloadRecords();
}

void EditingView::reloadRecords()
{
    setRecordButtons(false);
    INIT_HENLIST();
    DSP_HENLIST();
}

void EditingView::setRecordButtons(bool enabled)
{
    // A button that has the focus hands it to the list it works on, not to the next group.
    if (!enabled && (cmdHenkou->hasFocus() || cmdRowDel->hasFocus()))
        msgHenList->setFocus();
    cmdHenkou->setEnabled(enabled);
    cmdRowDel->setEnabled(enabled);
}

// ---- Records ----

void EditingView::INIT_HENLIST()
{
    layOutColumns(*msgHenList, 9,
                  {
                      {"回数", 570, Grid::Align::Right},
                      {"日付", 1100, Grid::Align::Centre},
                      {"時間", 830, Grid::Align::Centre},
                      {"項目", 1900, Grid::Align::Left},
                      {"回数", 580, Grid::Align::Right},
                      {"一言日記", 1050, Grid::Align::Left},
                  });
    // The headers are written cell by cell through the current cell: the last one stays current.
    msgHenList->select(0, msgHenList->cols() - 1);
}

void EditingView::DSP_HENLIST()
{
    RecordList read = m_diary.document().readRecords(m_stamp);
    m_records = std::move(read.records);
    m_badLines = std::move(read.badLines);
    // The texts are made as the rows are drawn; a diary has few distinct counts, each
    // written once.
    m_shown = std::make_shared<ShownRows>();
    m_shown->records = m_records;
    m_shown->numbers.resize(size_t(m_records.size()));
    std::iota(m_shown->numbers.begin(), m_shown->numbers.end(), 1);
    auto texts = std::make_shared<RecordTexts>();
    msgHenList->setRowSource(int(m_records.size()),
                             [shown = m_shown, texts](int row, int col) -> QString {
                                 const DiaryRecord& r = shown->records.at(row - 1);
                                 if (col == 0)
                                     return QString::number(shown->numbers[size_t(row - 1)]);
                                 return texts->cell(r, col);
                             });
    // The fill writes each row through the current cell, note last: the newest record's note
    // stays current, so that the arrow keys go on from the newest record.
    if (msgHenList->rows() > 1)
        msgHenList->select(msgHenList->rows() - 1, msgHenList->cols() - 1);
    if (msgHenList->rows() > RowsInView)
        msgHenList->setTopRow(msgHenList->rows() - 1);
}

void EditingView::msgHenList_Click()
{
    const int row = msgHenList->row();
    if (msgHenList->rows() <= 1 || row < 1)
        return;
    lblHizuke->setText(msgHenList->cellText(row, 1));
    txtJikan->setText(msgHenList->cellText(row, 2));
    txtKaisu->setText(msgHenList->cellText(row, 4));
    m_diary.session().setChosenRow(row);
    setRecordButtons(true);
}

void EditingView::cmdHenkou_Click()
{
    Dialogs& dialogs = m_diary.dialogs();
    const int row = m_diary.session().ChosenRow;
    if (row < 1 || row > m_records.size())
        return;
    QTime time;
    if (!TimeInput::parse(txtJikan->text(), time)) {
        dialogs.warning(QStringLiteral("時間入力確認"),
                        QStringLiteral("時間の形式がおかしいようです。"));
        return;
    }
    txtJikan->setText(time.toString(QStringLiteral("HH:mm:ss")));
    float count = 0.0f;
    if (!Numbers::parseCount(plainNumberText(txtKaisu->text()), count)) {
        dialogs.warning(QStringLiteral("数値以外入力"),
                        QStringLiteral("回数には数値を入力してください。"));
        return;
    }

    const QString question =
        msgHenList->cellText(row, 1) + QLatin1Char(' ') + msgHenList->cellText(row, 2) +
        QLatin1Char(' ') + msgHenList->cellText(row, 3) + QStringLiteral(" を ") +
        lblHizuke->text() + QLatin1Char(' ') + txtJikan->text() + QLatin1Char(' ') +
        txtKaisu->text() + QStringLiteral(" に変更します。よろしいですか？");
    if (!dialogs.confirm(ConfirmTitle, question))
        return;

    // The record goes back as the grid holds it (the count in its number form, the spare
    // field empty); every other line of the file keeps its bytes.
    DiaryRecord changed = m_records.at(row - 1);
    changed.time = txtJikan->text();
    changed.count = count;
    bool changedOnDisk = false;
    if (!m_diary.document().rewriteRecords(m_records, RecordEdit{row - 1, changed}, m_badLines,
                                           m_stamp, changedOnDisk)) {
        if (changedOnDisk)
            reloadRecords();
        return;
    }
    if (!readBack(m_records.size()))
        return;
    if (m_shown && msgHenList->isSourceRow(row)) {
        msgHenList->sourceCellChanged(row, 2);
        msgHenList->sourceCellChanged(row, 4);
    } else {
        msgHenList->setCellText(row, 2, txtJikan->text());
        msgHenList->setCellText(row, 4, Numbers::formatCount(count));
    }
    setRecordButtons(false);
}

bool EditingView::readBack(qsizetype expected)
{
    if (m_shown &&
        m_diary.document().readBack(expected, m_records, m_shown->records, m_badLines, m_stamp))
        return true;
    reloadRecords();
    return false;
}

void EditingView::cmdRowDel_Click()
{
    const int row = msgHenList->row();
    if (row < 1 || row > m_records.size())
        return;
    const QString question = msgHenList->cellText(row, 1) + QLatin1Char(' ') +
                             msgHenList->cellText(row, 2) + QLatin1Char(' ') +
                             msgHenList->cellText(row, 3) +
                             QStringLiteral(" を削除します。よろしいですか？");
    if (!m_diary.dialogs().confirm(ConfirmTitle, question))
        return;

    bool changedOnDisk = false;
    if (!m_diary.document().rewriteRecords(m_records, RecordEdit{row - 1, std::nullopt}, m_badLines,
                                           m_stamp, changedOnDisk)) {
        if (changedOnDisk)
            reloadRecords();
        return;
    }
    const bool fromSource = m_shown && msgHenList->isSourceRow(row);
    if (fromSource)
        m_shown->numbers.erase(m_shown->numbers.begin() + (row - 1));
    if (!readBack(m_records.size() - 1))
        return;
    if (fromSource)
        msgHenList->sourceRowRemoved(row);
    else
        msgHenList->removeRow(row);
    setRecordButtons(false);
}

// ---- Menu list ----

QStringList EditingView::menuEntries() const
{
    QStringList entries;
    entries.reserve(lstKoumoku->count());
    for (int i = 0; i < lstKoumoku->count(); ++i)
        entries.append(lstKoumoku->item(i)->text());
    return entries;
}

void EditingView::fillMenu()
{
    if (m_publishing)
        return;
    {
        const QSignalBlocker quiet(lstKoumoku);
        lstKoumoku->clear();
        lstKoumoku->addItems(m_diary.session().menuItems);
    }
    lstKoumoku_Click();
}

void EditingView::publishMenu()
{
    m_publishing = true;
    m_diary.session().setMenuItems(menuEntries());
    m_publishing = false;
}

void EditingView::READ_MENU()
{
    m_diary.session().setMenuItems(m_diary.document().readMenu());
}

bool EditingView::storable(const QString& text, const QString& what, const QString& title)
{
    const QString reason = FieldLine::storableRefusal(text);
    if (reason.isEmpty())
        return true;
    m_diary.dialogs().warning(title, what + QStringLiteral("に") + reason + QStringLiteral("。"));
    return false;
}

int EditingView::chosenEntry() const
{
    const int index = lstKoumoku->currentRow();
    return index >= 0 && lstKoumoku->item(index)->isSelected() ? index : -1;
}

void EditingView::lstKoumoku_Click()
{
    const bool chosen = chosenEntry() >= 0;
    // A command that has the focus hands it to the list it works on, not to the next button
    // (全削除); the list takes it without an entry becoming current, as Qt's lists would make
    // their first one.
    if (!chosen && (cmdSort->hasFocus() || cmdDel->hasFocus() || cmdChg->hasFocus())) {
        const int current = lstKoumoku->currentRow();
        lstKoumoku->setFocus();
        const QSignalBlocker quiet(lstKoumoku);
        lstKoumoku->setCurrentRow(current);
    }
    for (GraphicalButton* button : {cmdSort, cmdDel, cmdChg})
        button->setEnabled(chosen);
}

void EditingView::lstKoumoku_MouseDown()
{
    DragFromIndex = lstKoumoku->currentRow();
    DragText = DragFromIndex >= 0 ? lstKoumoku->item(DragFromIndex)->text() : QString();
}

void EditingView::lstKoumoku_MouseUp()
{
    const int target = lstKoumoku->currentRow();
    const int from = std::exchange(DragFromIndex, -1);
    // The dragged entry lands just before the entry it was dropped on; dropped on itself or
    // on the entry right after it, it is where it would land already.
    if (from < 0 || target < 0 || target == from || target == from + 1)
        return;
    moveEntry(from, target < from ? target : target - 1);
}

void EditingView::lstKoumoku_MoveKey(int step)
{
    const int from = chosenEntry();
    const int place = from + step;
    if (from < 0 || place < 0 || place >= lstKoumoku->count())
        return;
    moveEntry(from, place);
}

void EditingView::moveEntry(int from, int place)
{
    const QSignalBlocker quiet(lstKoumoku);
    QListWidgetItem* entry = lstKoumoku->takeItem(from);
    lstKoumoku->insertItem(place, entry);
    lstKoumoku->setCurrentRow(place);
    cmdSort->setBackColour(UnsavedOrder);
    lstKoumoku_Click();
}

void EditingView::cmdNew2_Click()
{
    const QString answer = m_diary.dialogs().input(QStringLiteral("追加したい状況を入力して下さい"),
                                                   QStringLiteral("状況追加"));
    if (answer.isEmpty())
        return;
    // What the file will hold: the look-alikes typed on this platform in their CP932 forms.
    const QString item = Cp932::normalizeLookAlikes(answer);
    if (!storable(item, QStringLiteral("項目"), QStringLiteral("状況追加")))
        return;
    if (const WriteStatus status = m_diary.document().appendMenuItem(item); !status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\n項目は追加されていません。"));
        return;
    }
    // The other lists get the item after their own (saved) order; lstKoumoku after its own,
    // which may be a dragged order not saved yet.
    QStringList items = m_diary.session().menuItems;
    items.append(item);
    m_publishing = true;
    m_diary.session().setMenuItems(items);
    m_publishing = false;
    const QSignalBlocker quiet(lstKoumoku);
    lstKoumoku->addItem(item);
}

void EditingView::cmdSort_Click()
{
    if (chosenEntry() < 0)
        return;
    const QStringList entries = menuEntries();
    const int current = lstKoumoku->currentRow();
    if (const WriteStatus status =
            m_diary.document().rewriteMenu(entries, QStringLiteral("並び順の保存"));
        !status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\n並び順は保存されていません。"));
        return;
    }
    // The list shows what was written (the context told it), the same entry current.
    if (menuEntries() == entries) {
        const QSignalBlocker quiet(lstKoumoku);
        lstKoumoku->setCurrentRow(current);
    }
    lstKoumoku_Click(); // the commands follow the entry chosen again
    cmdSort->setBackColour(QColor());
    m_diary.dialogs().information(QStringLiteral("並び替え完了"),
                                  QStringLiteral("並び替えた順番でリストを作成しました"));
}

void EditingView::cmdDel_Click()
{
    const int index = chosenEntry();
    if (index < 0)
        return;
    const QString text = lstKoumoku->item(index)->text();
    if (!m_diary.dialogs().confirm(ConfirmTitle,
                                   text + QStringLiteral("を削除します。よろしいですか？")))
        return;
    QStringList entries = menuEntries();
    entries.removeAt(index);
    if (const WriteStatus status =
            m_diary.document().rewriteMenu(entries, QStringLiteral("項目の削除 ") + text);
        !status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\n項目は削除されていません。"));
        return;
    }
    {
        // The list shows what was written (the context told it).
        const QSignalBlocker quiet(lstKoumoku);
        lstKoumoku->setCurrentRow(-1);
        lstKoumoku->clearSelection();
    }
    lstKoumoku_Click();
    // The order the list shows is the saved one now.
    cmdSort->setBackColour(QColor());
    m_diary.dialogs().information(QStringLiteral("削除完了"),
                                  QStringLiteral("選択したデータを削除しました"));
}

void EditingView::cmdDel2_Click()
{
    if (!m_diary.dialogs().confirm(ConfirmTitle,
                                   QStringLiteral("状況リストを全削除します。よろしいですか？")))
        return;
    if (const WriteStatus status = m_diary.document().clearMenu(); !status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error +
                                      QStringLiteral("\r\n\r\n状況リストは削除されていません。"));
        return;
    }
    {
        const QSignalBlocker quiet(lstKoumoku);
        lstKoumoku->clear();
    }
    lstKoumoku_Click();
    publishMenu();
    cmdSort->setBackColour(QColor());
    m_diary.dialogs().information(QStringLiteral("削除完了"),
                                  QStringLiteral("状況リストを削除しました。\n\n"
                                                 "任意の状況をあらためて登録してください。"));
}

void EditingView::cmdChg_Click()
{
    Dialogs& dialogs = m_diary.dialogs();
    // Nothing chosen, nothing to rename.
    const int index = chosenEntry();
    if (index < 0)
        return;
    if (txtChg->text().isEmpty()) {
        dialogs.warning(QStringLiteral("変更後項目未入力"),
                        QStringLiteral("変更したい項目を入力してください"));
        return;
    }
    const QString oldName = lstKoumoku->item(index)->text();
    const QString newName = Cp932::normalizeLookAlikes(txtChg->text());
    if (!storable(newName, QStringLiteral("変更後の項目"), QStringLiteral("項目変更")))
        return;
    if (!dialogs.confirm(ConfirmTitle, QStringLiteral("『") + oldName + QStringLiteral("』 を 『") +
                                           newName +
                                           QStringLiteral("』 に変更します。よろしいですか？")))
        return;

    const auto [records, menu] = m_diary.document().renameItem(oldName, newName);
    if (!records.ok()) {
        dialogs.warning(QStringLiteral("保存エラー"),
                        records.error + QStringLiteral("\r\n\r\n項目は変更されていません。"
                                                       "記録もメニューリストも以前のままです。"));
        return;
    }
    // The records were renamed in the file: the list here shows them as they now are.
    reloadRecords();
    READ_MENU();
    m_diary.session().setDisplayDate(m_diary.session().DisplayDate);
    cmdSort->setBackColour(QColor());
    if (!menu.ok()) {
        dialogs.warning(
            QStringLiteral("保存エラー"),
            QStringLiteral("「%1」の記録の項目は『%2』から『%3』に変更しましたが、\r\n")
                    .arg(DiaryFiles::Data, oldName, newName) +
                menu.error +
                QStringLiteral("\r\n\r\nメニューリストは以前のままです。"
                               "もう一度同じ変更をすると、メニューリストも変更されます。"));
        return;
    }
    dialogs.information(QStringLiteral("項目変更終了"), QStringLiteral("項目を入れ替えました。"));
}

// ---- Private data and new start ----

void EditingView::cmdPHozon1_Click()
{
    const PrivateData data{txtPriData->text(), txtSincyou->text(), txtMokuTai->text()};
    if (const WriteStatus status = m_diary.document().writePrivateData(data); !status.ok()) {
        m_diary.dialogs().warning(QStringLiteral("保存エラー"),
                                  status.error + QStringLiteral("\r\n\r\n保存されていません。"));
        if (status.conflict) {
            // The values the files hold now.
            const Session& s = m_diary.session();
            txtPriData->setText(s.UserName);
            txtSincyou->setText(s.ThemeTitle);
            txtMokuTai->setText(s.ZeroComment);
        }
        return;
    }
    m_diary.session().setPrivateData(data.userName, data.themeTitle, data.zeroComment);
    m_diary.dialogs().information(QStringLiteral("保存終了"), QStringLiteral("保存が終了しました"));
}

void EditingView::cmdNew1_Click()
{
    Dialogs& dialogs = m_diary.dialogs();
    if (!dialogs.confirm(ConfirmTitle,
                         QStringLiteral("これまでのデータを削除して新しくスタートします。"
                                        "よろしいですか？")))
        return;
    const PrivateData data{txtPriData->text(), txtSincyou->text(), txtMokuTai->text()};
    // Texts the private files cannot hold are refused before anything is emptied.
    if (!storable(data.userName, QStringLiteral("名前"), QStringLiteral("新規スタート")) ||
        !storable(data.themeTitle, QStringLiteral("テーマ"), QStringLiteral("新規スタート")) ||
        !storable(data.zeroComment, QStringLiteral("０回時のコメント"),
                  QStringLiteral("新規スタート")))
        return;

    // The store copies the records to the backup folder before it empties the file; a backup
    // that fails stops the new start with the diary untouched.
    const WriteStatus cleared = m_diary.document().clearRecords();
    if (!cleared.ok()) {
        dialogs.warning(QStringLiteral("保存エラー"),
                        cleared.error + QStringLiteral("\r\n\r\n新規スタートを中止しました。"));
        return;
    }

    const QString br = QStringLiteral("\r\n");
    QString kept;
    if (!cleared.backupPath.isEmpty())
        kept = br +
               QStringLiteral("これまでの記録は「%1」として残してあります。")
                   .arg(QDir(m_diary.document().folderPath()).relativeFilePath(cleared.backupPath));
    m_diary.session().setPrivateDataQuietly(data.userName, data.themeTitle, data.zeroComment);
    if (const WriteStatus status = m_diary.document().writePrivateData(data); !status.ok())
        dialogs.warning(
            QStringLiteral("保存エラー"),
            QStringLiteral("データは削除しましたが、名前とテーマは保存できませんでした。") + br +
                status.error + kept);
    dialogs.information(QStringLiteral("新規スタート準備完了"),
                        QStringLiteral("データを削除しました。") + kept + br + br +
                            QStringLiteral("テーマや項目、メモは必要に応じて変更してください。") +
                            br + br +
                            QStringLiteral("一旦プログラムを終了させていただきます。"
                                           "次の起動からポラリノのスタートです！"));
    m_diary.notifier().requestEnd();
}
