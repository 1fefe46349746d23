// The views without the window: this test links the views' library and the context alone, so
// a view that used anything of the window would not build. Each view is built on a bare frame
// from a diary context and goes through start-up and its rebuild as the window would take it.
#include "document/Clock.h"
#include "document/DiaryContext.h"
#include "document/ScriptedDialogs.h"
#include "document/View.h"
#include "store/Cp932.h"
#include "store/DiaryFiles.h"
#include "views/calendar/CalendarView.h"
#include "views/daily/DailyView.h"
#include "views/editing/EditingView.h"
#include "views/filter/FilterView.h"
#include "views/history/HistoryView.h"
#include "views/notes/NotesView.h"
#include "views/sorted/SortedView.h"
#include "views/tally/TallyView.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

template <class V> View* build(DiaryContext& diary, QFrame* frame)
{
    return new V(diary, frame);
}

struct NamedView
{
    const char* name;
    View* (*make)(DiaryContext&, QFrame*);
};

const NamedView Views[] = {
    {"daily", &build<DailyView>},   {"history", &build<HistoryView>},
    {"filter", &build<FilterView>}, {"tally", &build<TallyView>},
    {"sorted", &build<SortedView>}, {"calendar", &build<CalendarView>},
    {"notes", &build<NotesView>},   {"editing", &build<EditingView>},
};

} // namespace

class TestViewsWithoutWindow : public QObject
{
    Q_OBJECT
private slots:
    void builtOnABareFrame_data();
    void builtOnABareFrame();

private:
    // Writes a file from lines in CP932, each ended by CR LF.
    static void write(const QString& folder, const QString& name, const QStringList& lines);
};

void TestViewsWithoutWindow::write(const QString& folder, const QString& name,
                                   const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        QByteArray encoded;
        QVERIFY2(Cp932::encode(line, encoded), qPrintable(line));
        bytes += encoded + "\r\n";
    }
    QFile file(QDir(folder).filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void TestViewsWithoutWindow::builtOnABareFrame_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(Views)); ++i)
        QTest::newRow(Views[i].name) << i;
}

void TestViewsWithoutWindow::builtOnABareFrame()
{
    QFETCH(int, index);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    write(dir.path(), DiaryFiles::Menu, {"腕立て", "腹筋"});
    write(dir.path(), DiaryFiles::Data,
          {"\"2008/03/01\",\"07:00:00\",\"腹筋\",10,\"\",\"\"",
           "\"2008/03/02\",\"07:00:00\",\"腹筋\",5,\"\",\"\""});
    write(dir.path(), DiaryFiles::Private, {"\"氏名\",\"テスト\""});
    write(dir.path(), DiaryFiles::Theme, {"\"テーマ\",\"\"", "\"ゼロ回時\",\"休みの日\""});
    write(dir.path(), DiaryFiles::Memo, {});
    write(dir.path(), DiaryFiles::Settings, {"\"ヘルプツアー\",0"});

    ScriptedDialogs dialogs;
    ScriptedClock clock;
    clock.setToday(QDate(2008, 3, 2));
    DiaryContext diary(AppContext{dir.path(), &dialogs, &clock, nullptr});
    auto frame = std::make_unique<QFrame>();
    QPointer<View> view = Views[index].make(diary, frame.get());
    QCOMPARE(view->frame(), frame.get());

    // Start-up as the window takes it: the private data and the menu read, the view started,
    // then shown; then the view opened by its button.
    diary.session().setDisplayDateQuietly(clock.today());
    diary.session().setPrivateData("テスト", "", "休みの日");
    diary.session().setMenuItems({"腕立て", "腹筋"});
    view->startUp();
    frame->show();
    view->windowShown();
    view->rebuild();
    QVERIFY(QTest::qWaitForWindowExposed(frame.get()));
    QVERIFY2(dialogs.log().isEmpty(), qPrintable(dialogs.log().value(0).title));

    // The frame owns its view.
    frame.reset();
    QVERIFY(view.isNull());
}

QTEST_MAIN(TestViewsWithoutWindow)
#include "tst_withoutwindow.moc"
