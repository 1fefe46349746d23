// The filter view driven through the real window: what the scenario tables cannot see (the
// focus and the messages around a pass, the layout in twips, a diary beyond 32,767 records).

#include "scenario/StartUp.h"
#include "support/ChartText.h"
#include "support/DiaryFixture.h"

#include "ui/Chart.h"
#include "ui/ColourLabel.h"
#include "ui/GraphicalButton.h"
#include "ui/Grid.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

const QColor ConditionMark(255, 255, 192);

QString record(const QString& date, const QString& time, const QString& item, int count)
{
    return DiaryFixture::record(date, time, item, QString::number(count));
}

// A diary of the given number of records of one item, one a day from 2008/01/01.
QStringList daily(int records)
{
    QStringList lines;
    for (int i = 0; i < records; ++i)
        lines.append(record(QDate(2008, 1, 1).addDays(i).toString(QStringLiteral("yyyy/MM/dd")),
                            QStringLiteral("07:00:00"), QStringLiteral("腹筋"), 1 + i % 9));
    return lines;
}

// The view's controls, by their names.
struct Filter
{
    explicit Filter(const QWidget& window) : fraTaijyu(child<QFrame>(window, "fraTaijyu")) {}
    QFrame* fraTaijyu;
    Grid* msgBunseki = child<Grid>(*fraTaijyu, "msgBunseki");
    Grid* msgBunseki2 = child<Grid>(*fraTaijyu, "msgBunseki2");
    GraphicalButton* cmdDay3 = child<GraphicalButton>(*fraTaijyu, "cmdDay3");
    GraphicalButton* cmdTotal3 = child<GraphicalButton>(*fraTaijyu, "cmdTotal3");
    GraphicalButton* cmdJikan3 = child<GraphicalButton>(*fraTaijyu, "cmdJikan3");
    Chart* mcrBunseki = child<Chart>(*fraTaijyu, "mcrBunseki");
    Chart* mcrBunseki2 = child<Chart>(*fraTaijyu, "mcrBunseki2");
    std::array<ColourLabel*, 3> Label7 = children<ColourLabel, 3>(*fraTaijyu, "Label7(%1)");
    GraphicalButton* cmdAllact = child<GraphicalButton>(*fraTaijyu, "cmdAllact");
    QListWidget* lstAct2 = child<QListWidget>(*fraTaijyu, "lstAct2");
    QLineEdit* txtKey = child<QLineEdit>(*fraTaijyu, "txtKey");
    GraphicalButton* cmdAllWeek = child<GraphicalButton>(*fraTaijyu, "cmdAllWeek");
    std::array<GraphicalButton*, 7> cmdWeek =
        children<GraphicalButton, 7>(*fraTaijyu, "cmdWeek(%1)");
    GraphicalButton* cmdAllDay = child<GraphicalButton>(*fraTaijyu, "cmdAllDay");
    std::array<GraphicalButton*, 8> cmdKikan =
        children<GraphicalButton, 8>(*fraTaijyu, "cmdKikan%1", 1);
    QComboBox* cboStdate = child<QComboBox>(*fraTaijyu, "cboStdate");
    GraphicalButton* cmdKikanF = child<GraphicalButton>(*fraTaijyu, "cmdKikanF");
    QLabel* Label4 = child<QLabel>(*fraTaijyu, "Label4");
    QComboBox* cboEddate = child<QComboBox>(*fraTaijyu, "cboEddate");
    GraphicalButton* cmdKensaku = child<GraphicalButton>(*fraTaijyu, "cmdKensaku");
};

// Remembers, for every box shown, whether the filter view's frame was on screen.
class WatchingDialogs : public ScriptedDialogs
{
public:
    void information(const QString& title, const QString& text) override
    {
        note();
        ScriptedDialogs::information(title, text);
    }
    void warning(const QString& title, const QString& text) override
    {
        note();
        ScriptedDialogs::warning(title, text);
    }
    QVector<bool> frameShown;
    QFrame* frame = nullptr;

private:
    void note() { frameShown.append(frame && frame->isVisible()); }
};

class Diary : public DiaryFixture
{
public:
    explicit Diary(const QStringList& records,
                   const QStringList& menu = {QStringLiteral("腕立て"), QStringLiteral("腹筋")})
    {
        writeDiary(menu, records);
    }

    Filter open()
    {
        if (!window)
            start();
        activate();
        QTest::mouseClick(find<GraphicalButton>(QStringLiteral("cmdTaijyu")), Qt::LeftButton);
        return Filter(*window);
    }

    // Starts the window with the watching dialogs.
    void startWatched()
    {
        window = std::make_unique<FrmMain>(AppContext{path(), &watching, &clock, &help});
        watching.frame = window->findChild<QFrame*>(QStringLiteral("fraTaijyu"));
        StartUp::run(*window);
        activate();
    }

    // As the desktop does with a newly shown window: the focus works from then on.
    void activate()
    {
        if (QApplication::activeWindow() == window.get())
            return;
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get(), 2000))
            qWarning("the window did not become active");
    }

    WatchingDialogs watching;
};

} // namespace

class TestFilterView : public QObject
{
    Q_OBJECT
private slots:
    void layoutInTwips();
    void gridsLaidOut();
    void focusStaysThroughAPass();
    void focusComingBackKeepsTheWord();
    void messagesWaitForTheFrame();
    void keysInTheListPick();
    void passesSeeTheFileAsItStands();
    void recordsBeyond32767();
    void leavingLetsTheRecordsGo();
};

void TestFilterView::layoutInTwips()
{
    Diary d({});
    const Filter v = d.open();
    struct Place
    {
        QWidget* control;
        QRect twips;
    };
    const Place places[] = {
        {v.msgBunseki, {3150, 225, 5910, 2730}},  {v.msgBunseki2, {150, 225, 2955, 2250}},
        {v.cmdDay3, {150, 2600, 990, 390}},       {v.cmdTotal3, {1125, 2600, 990, 390}},
        {v.cmdJikan3, {2100, 2600, 990, 390}},    {v.mcrBunseki, {150, 3045, 8895, 4395}},
        {v.mcrBunseki2, {150, 3045, 8895, 4395}}, {v.Label7[0], {9150, 225, 1575, 390}},
        {v.cmdAllact, {10800, 225, 765, 390}},    {v.lstAct2, {9150, 675, 2415, 2460}},
        {v.txtKey, {9150, 3150, 2415, 330}},      {v.Label7[2], {9150, 3600, 1575, 390}},
        {v.cmdAllWeek, {10800, 3600, 765, 390}},  {v.cmdWeek[0], {9150, 4050, 360, 390}},
        {v.cmdWeek[3], {10185, 4050, 360, 390}},  {v.cmdWeek[6], {11220, 4050, 350, 390}},
        {v.Label7[1], {9150, 4575, 1575, 390}},   {v.cmdAllDay, {10800, 4575, 765, 390}},
        {v.cmdKikan[0], {9150, 5025, 1215, 390}}, {v.cmdKikan[7], {10350, 5025, 1215, 390}},
        {v.cmdKikan[1], {9150, 5400, 1215, 390}}, {v.cmdKikan[6], {10350, 6150, 1215, 390}},
        {v.cboStdate, {9150, 6600, 1590, 345}},   {v.cmdKikanF, {10800, 6600, 765, 360}},
        {v.Label4, {9525, 7050, 390, 315}},       {v.cboEddate, {9975, 7005, 1590, 345}},
        {v.cmdKensaku, {8850, 8325, 915, 315}},
    };
    for (const Place& p : places) {
        QVERIFY2(p.control->parentWidget() == v.fraTaijyu, qPrintable(p.control->objectName()));
        QCOMPARE(p.control->geometry(),
                 Twips::rect(p.twips.x(), p.twips.y(), p.twips.width(), p.twips.height()));
    }
    QCOMPARE(v.cmdKikan[7]->objectName(), QStringLiteral("cmdKikan8"));
    QCOMPARE(v.cmdKikan[7]->text(), QStringLiteral("３日"));
    QCOMPARE(v.cmdWeek[6]->objectName(), QStringLiteral("cmdWeek(6)"));
    QCOMPARE(v.Label7[1]->objectName(), QStringLiteral("Label7(1)"));
    QCOMPARE(v.Label7[1]->back(), QColor(0, 0, 192));
    QCOMPARE(v.Label7[1]->fore(), QColor(255, 255, 255));
    // The search button lies below the frame's visible part.
    QVERIFY(v.cmdKensaku->geometry().top() >= v.fraTaijyu->height());
    QVERIFY(v.cboStdate->isEditable() && v.cboEddate->isEditable());
    QCOMPARE(v.cboStdate->insertPolicy(), QComboBox::NoInsert);
}

void TestFilterView::gridsLaidOut()
{
    Diary d({record("2008/01/05", "07:00:00", "腹筋", 3)});
    const Filter v = d.open();
    const int L = int(Grid::Align::Left), C = int(Grid::Align::Centre), R = int(Grid::Align::Right);
    struct Layout
    {
        Grid* grid;
        int fixedCols;
        QStringList headers;
        QList<int> widths;
        QList<int> align;
    };
    const Layout layouts[] = {
        {v.msgBunseki,
         1,
         {"", "日付", "時間", "曜", "項目", "回"},
         {600, 1200, 900, 365, 2000, 500},
         {R, C, C, C, L, R}},
        {v.msgBunseki2, 0, {"項目", "合計"}, {1900, 690}, {L, R}},
    };
    for (const Layout& l : layouts) {
        QCOMPARE(l.grid->fontSize(), 10.0);
        QCOMPARE(l.grid->fixedRows(), 1);
        QCOMPARE(l.grid->fixedCols(), l.fixedCols);
        QCOMPARE(l.grid->cols(), l.headers.size());
        for (int c = 0; c < l.grid->cols(); ++c) {
            QCOMPARE(l.grid->cellText(0, c), l.headers[c]);
            QCOMPARE(l.grid->colWidth(c), l.widths[c]);
            QCOMPARE(l.grid->colAlignment(c), l.align[c]);
            QCOMPARE(l.grid->fixedAlignment(c), C);
        }
    }
    QCOMPARE(v.msgBunseki->cellText(1, 3), QStringLiteral("土"));
}

void TestFilterView::focusStaysThroughAPass()
{
    Diary d({record("2008/01/05", "07:00:00", "腹筋", 3),
             record("2008/01/06", "07:00:00", "腕立て", 4)});
    const Filter v = d.open();

    // Enter runs the search; the box keeps the focus and its word, so the word can be
    // changed and searched again.
    QTest::mouseClick(v.txtKey, Qt::LeftButton);
    v.txtKey->insert(QStringLiteral("腹"));
    QTest::keyClick(v.txtKey, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), v.txtKey);
    QCOMPARE(v.txtKey->text(), QStringLiteral("腹"));
    QCOMPARE(v.msgBunseki->rows(), 2);
    QVERIFY(v.fraTaijyu->isVisible());

    // A condition button keeps the focus it took with the click.
    QTest::mouseClick(v.cmdWeek[6], Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), v.cmdWeek[6]);
    QCOMPARE(v.cmdWeek[6]->backColour(), ConditionMark);
    QVERIFY(v.cmdAllWeek->isFace());
    QCOMPARE(v.msgBunseki->rows(), 2);

    // Clicking into the box empties it and runs nothing.
    QTest::mouseClick(v.txtKey, Qt::LeftButton);
    QCOMPARE(v.txtKey->text(), QString());
    QCOMPARE(v.msgBunseki->rows(), 2);
    QCOMPARE(v.msgBunseki->cellText(1, 4), QStringLiteral("腹筋"));
}

void TestFilterView::focusComingBackKeepsTheWord()
{
    Diary d({record("2008/01/05", "07:00:00", "腹筋", 3)});
    const Filter v = d.open();
    v.txtKey->setText(QStringLiteral("腹"));
    // The focus coming back with the window, or from a drop-down, is no move into the box.
    for (const Qt::FocusReason reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        QFocusEvent in(QEvent::FocusIn, reason);
        QApplication::sendEvent(v.txtKey, &in);
        QCOMPARE(v.txtKey->text(), QStringLiteral("腹"));
    }
    QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(v.txtKey, &tab);
    QCOMPARE(v.txtKey->text(), QString());
}

void TestFilterView::messagesWaitForTheFrame()
{
    Diary d({record("2008/01/05", "07:00:00", "腹筋", 3)});
    d.write(DiaryFiles::Settings, {QStringLiteral("\"ヘルプツアー\",1")});
    d.startWatched();
    d.watching.clearLog();
    d.watching.frameShown.clear();
    // The file cannot be read any more: every pass warns of it.
    QVERIFY(QFile::remove(d.filePath(DiaryFiles::Data)));
    QVERIFY(QDir(d.path()).mkdir(DiaryFiles::Data));

    QTest::mouseClick(d.find<GraphicalButton>(QStringLiteral("cmdTaijyu")), Qt::LeftButton);
    const Filter v(*d.window);
    QStringList titles;
    for (const auto& e : d.watching.log())
        titles.append(e.title);
    QCOMPARE(titles,
             (QStringList{QStringLiteral("読み込みエラー"), QStringLiteral("ヘルプツアー")}));
    QCOMPARE(d.watching.frameShown, (QVector<bool>{true, true}));
    QCOMPARE(v.msgBunseki->rows(), 1);

    d.watching.clearLog();
    d.watching.frameShown.clear();
    QTest::mouseClick(v.cmdWeek[1], Qt::LeftButton);
    QCOMPARE(d.watching.log().size(), 1);
    QCOMPARE(d.watching.log()[0].title, QStringLiteral("読み込みエラー"));
    QCOMPARE(d.watching.frameShown, QVector<bool>{true});
    QCOMPARE(d.window->visibleFrame(), v.fraTaijyu);
}

void TestFilterView::keysInTheListPick()
{
    Diary d({record("2008/01/05", "07:00:00", "腹筋", 3),
             record("2008/01/06", "07:00:00", "腕立て", 4)});
    const Filter v = d.open();
    QTest::mouseClick(v.lstAct2->viewport(), Qt::LeftButton, {},
                      v.lstAct2->visualItemRect(v.lstAct2->item(0)).center());
    QCOMPARE(v.txtKey->text(), QStringLiteral("腕立て"));
    QCOMPARE(v.msgBunseki->rows(), 2);
    QCOMPARE(v.msgBunseki->cellText(1, 4), QStringLiteral("腕立て"));
    QVERIFY(v.cmdAllact->isFace());

    QTest::keyClick(v.lstAct2, Qt::Key_Down);
    QCOMPARE(v.txtKey->text(), QStringLiteral("腕立て"));
    QTest::keyClick(v.lstAct2, Qt::Key_Space);
    QCOMPARE(v.txtKey->text(), QStringLiteral("腹筋"));
    QCOMPARE(v.msgBunseki->cellText(1, 4), QStringLiteral("腹筋"));
    QCOMPARE(QApplication::focusWidget(), v.lstAct2);
}

void TestFilterView::recordsBeyond32767()
{
    // The old 16-bit row counter is not ours: every record is listed and counted.
    Diary d(daily(32800));
    d.clock.setToday(QDate(2100, 1, 1));
    const Filter v = d.open();
    QCOMPARE(v.msgBunseki->rows(), 32801);
    QCOMPARE(v.msgBunseki->cellText(32800, 0), QStringLiteral("32800"));
    QCOMPARE(v.mcrBunseki->rowCount(), 32800);
    QCOMPARE(v.msgBunseki2->cellText(2, 1), QStringLiteral("163990"));
    QVERIFY(v.msgBunseki2->colWidth(1) > 690);
    QCOMPARE(v.cboEddate->currentText(), v.msgBunseki->cellText(32800, 1));
}

void TestFilterView::passesSeeTheFileAsItStands()
{
    // 2008/01/05 is a Saturday.
    const QString a = record("2008/01/05", "07:00:00", "腹筋", 20);
    const QString b = record("2008/01/05", "07:00:00", "腹筋", 25);
    Diary d({a});
    const Filter v = d.open();
    QCOMPARE(v.msgBunseki->cellText(1, 5), QStringLiteral("20"));

    // Another program changes the file while the view shows: same size, other bytes.
    d.write(DiaryFiles::Data, {b});
    QTest::mouseClick(v.cmdWeek[6], Qt::LeftButton);
    QCOMPARE(v.msgBunseki->cellText(1, 5), QStringLiteral("25"));
    d.write(DiaryFiles::Data, {a});
    QTest::mouseClick(v.cmdAllWeek, Qt::LeftButton);
    QCOMPARE(v.msgBunseki->cellText(1, 5), QStringLiteral("20"));
    QCOMPARE(v.msgBunseki2->cellText(2, 1), QStringLiteral("20"));

    // A record added, then the file gone: the view follows both.
    d.write(DiaryFiles::Data, {a, record("2008/01/06", "08:00:00", "腕立て", 4)});
    QTest::mouseClick(v.cmdKikanF, Qt::LeftButton);
    QCOMPARE(v.msgBunseki->rows(), 2); // the period still ends on 2008/01/05
    QTest::mouseClick(d.find<GraphicalButton>(QStringLiteral("cmdMain")), Qt::LeftButton);
    d.open();
    QCOMPARE(v.msgBunseki->rows(), 3);
    QVERIFY(QFile::remove(d.filePath(DiaryFiles::Data)));
    QTest::mouseClick(v.cmdWeek[6], Qt::LeftButton);
    QCOMPARE(v.msgBunseki->rows(), 1);
}

// Left for another view, the list lets its records go, and so does the record chart shown
// beside it; the next opening lists and draws the file as it then is.
void TestFilterView::leavingLetsTheRecordsGo()
{
    const QString a = record("2008/01/05", "07:00:00", "腹筋", 20);
    Diary d({a, record("2008/01/06", "08:00:00", "腕立て", 4)});
    const Filter v = d.open();
    QCOMPARE(v.msgBunseki->rows(), 3);
    QCOMPARE(chartValues(v.mcrBunseki), (QStringList{"20", "4"}));
    const QString header = v.msgBunseki->cellText(0, 5);
    QTest::mouseClick(d.find<GraphicalButton>(QStringLiteral("cmdMain")), Qt::LeftButton);
    QCOMPARE(v.msgBunseki->rows(), 1);
    QCOMPARE(v.msgBunseki->cellText(0, 5), header);
    QCOMPARE(v.mcrBunseki->rowCount(), 0);
    d.write(DiaryFiles::Data, {a});
    d.open();
    QCOMPARE(v.msgBunseki->rows(), 2);
    QCOMPARE(v.msgBunseki->cellText(1, 5), QStringLiteral("20"));
    QVERIFY(v.mcrBunseki->isVisible());
    QCOMPARE(chartValues(v.mcrBunseki), QStringList{"20"});
}

QTEST_MAIN(TestFilterView)
#include "tst_filterview.moc"
